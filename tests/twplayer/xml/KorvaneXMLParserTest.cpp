/*
 * Runs the XML parser on real files in a temporary folder that lives as long as one test. Load
 * tests compare the returned code, the error text and the tree below the Parser, which is itself
 * the top node. Save tests compare the file's bytes, and the round trips load them again with a
 * second Parser. The last test checks that copied trees share nothing with their source.
 */
#include <gtest/gtest.h>

#include <expat.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "engine/xml/KorvaneXMLParser.h"

using KorvaneXML::Attribute;
using KorvaneXML::Node;
using KorvaneXML::Parser;

namespace {

class XmlFiles : public ::testing::Test {
protected:
    // The QFile closes as it goes out of scope, so the content is written out before the caller
    // uses the returned path. Bytes go out unchanged, line ends included.
    std::string Write(const char* name, const std::string& content) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
        return path.toStdString();
    }
    std::string Read(const std::string& path) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }
    std::string PathOf(const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    QTemporaryDir dir;
};

// Load returns 0 on success, a small system code when the path cannot be read as a file, or 60000
// plus expat's code for bad XML: a tag mismatch is 7 in expat, so 60007.
TEST_F(XmlFiles, LoadReportsSystemAndParserErrors) {
    Parser parser;
    EXPECT_EQ(parser.Load(""), 161);
    EXPECT_EQ(parser.GetErrorString(), "The path of the file is not valid.");
    EXPECT_EQ(parser.Load(nullptr), 161);

    EXPECT_EQ(parser.Load(PathOf("missing.xml").c_str()), 2);
    EXPECT_EQ(parser.GetError(), 2u);
    EXPECT_EQ(parser.GetErrorString(), "The file cannot be found.");

    EXPECT_EQ(parser.Load(dir.path().toStdString().c_str()), 5);
    // Nothing writes to this pipe, so a parser that opened it in the usual blocking way would hang
    // the test.
    ASSERT_EQ(mkfifo(PathOf("pipe.xml").c_str(), 0600), 0);
    EXPECT_EQ(parser.Load(PathOf("pipe.xml").c_str()), 5) << "a pipe is refused, not waited on";

    const std::string broken = Write("broken.xml", "<a>\n<b>text</b>\n<c></b>\n</a>\n");
    EXPECT_EQ(parser.Load(broken.c_str()), static_cast<int32_t>(60000 + XML_ERROR_TAG_MISMATCH));
    EXPECT_EQ(parser.GetErrorString(), std::string(XML_ErrorString(XML_ERROR_TAG_MISMATCH)) + " at line 3");
    EXPECT_TRUE(parser.GetNodes().empty()) << "a failed load leaves no half tree behind";
}

TEST_F(XmlFiles, LoadBuildsTheTreeUnderTheParser) {
    const std::string path = Write("guitar.xml",
                                   "<?xml version=\"1.0\"?>\n"
                                   "<GuitarDef kind=\"six &amp; more\">\n"
                                   "  <NumFrets>22</NumFrets>\n"
                                   "  <Name>a b\t\n</Name>\n"
                                   "  <Notes>first line\r\nsecond – \xC3\xA9t\xC3\xA9</Notes>\n"
                                   "  <Empty/>\n"
                                   "</GuitarDef>\n");
    Parser parser;
    ASSERT_EQ(parser.Load(path.c_str()), 0);
    EXPECT_EQ(parser.GetError(), 0u);
    EXPECT_EQ(parser.GetName(), "NOT VALID");
    ASSERT_EQ(parser.GetNodes().size(), 1u);
    const Node& root = *parser.GetNodes()[0];
    EXPECT_EQ(root.GetName(), "GuitarDef");
    EXPECT_EQ(root.GetValue(), "") << "layout between child elements is not text";
    EXPECT_EQ(root.GetParent(), &parser);
    ASSERT_NE(root.FindAttribute("kind"), nullptr);
    EXPECT_EQ(root.FindAttribute("kind")->value, "six & more");

    // Trailing white space is trimmed and inner spaces stay, while a carriage return with line
    // feed comes back as one line feed.
    const struct {
        const char* element;
        std::string value;
    } cases[] = {
        {"NumFrets", "22"},
        {"Name", "a b"},
        {"Notes", "first line\nsecond – \xC3\xA9t\xC3\xA9"},
        {"Empty", ""},
    };
    for (const auto& c : cases) {
        const Node* child = root.FindChild(c.element);
        ASSERT_NE(child, nullptr) << c.element;
        EXPECT_EQ(child->GetValue(), c.value) << c.element;
        EXPECT_EQ(child->GetParent(), &root);
    }
}

// The order matters: a failure comes first so that the next load has an old error to clear, and
// the third load then has an old tree to drop.
TEST_F(XmlFiles, EachLoadStartsFromAnEmptyTree) {
    const std::string good = Write("good.xml", "<one><two>2</two></one>");
    const std::string other = Write("other.xml", "<three/>");
    const std::string bad = Write("bad.xml", "<one><two></one>");
    Parser parser;
    EXPECT_NE(parser.Load(bad.c_str()), 0);
    EXPECT_EQ(parser.Load(good.c_str()), 0);
    EXPECT_EQ(parser.GetErrorString(), "The operation completed successfully.");
    EXPECT_EQ(parser.Load(other.c_str()), 0);
    ASSERT_EQ(parser.GetNodes().size(), 1u);
    EXPECT_EQ(parser.GetNodes()[0]->GetName(), "three");
}

TEST_F(XmlFiles, DeeplyNestedDocumentsAreRefused) {
    std::string deep;
    // This makes one tag more than kMaxDepth. The tags are also left open, so the exact message
    // below shows that depth stopped the load and not the missing end tags.
    for (int i = 0; i <= Parser::kMaxDepth; ++i) {
        deep += "<a>";
    }
    Parser parser;
    const std::string path = Write("deep.xml", deep);
    EXPECT_GE(parser.Load(path.c_str()), 60000);
    EXPECT_EQ(parser.GetErrorString(), "elements nested too deeply at line 1");
    EXPECT_TRUE(parser.GetNodes().empty());
}

// In these cases white space or a non-ASCII letter in the content leads to CDATA, and bare ASCII
// text stays plain. A value holding ]]> cannot use CDATA, as that would end it early. Nor can a
// carriage return: XML readers turn a raw one into a line feed, and CDATA has no references to
// write it with.
TEST_F(XmlFiles, SaveWritesEachValueSoItReadsBack) {
    const struct {
        std::string value;
        std::string content;
        // XML readers turn raw line feeds and tabs in an attribute into spaces, so they are
        // written as references here although the content keeps them raw.
        std::string attribute;
        // Differs from value only in the last case: XML cannot hold the bell or the invalid byte,
        // so saving drops both and leaves two spaces behind.
        std::string readBack;
    } cases[] = {
        {"letters", "letters", "letters", "letters"},
        {"", "", "", ""},
        {"two words", "<![CDATA[two words]]>", "two words", "two words"},
        {"a&b", "a&amp;b", "a&amp;b", "a&b"},
        {"<tag> & \"quote\"", "<![CDATA[<tag> & \"quote\"]]>", "&lt;tag&gt; &amp; &quot;quote&quot;",
         "<tag> & \"quote\""},
        {"ends ]]> here", "ends ]]&gt; here", "ends ]]&gt; here", "ends ]]> here"},
        {"line\nbreak\ttab", "<![CDATA[line\nbreak\ttab]]>", "line&#10;break&#9;tab", "line\nbreak\ttab"},
        {"carriage\rreturn", "carriage&#13;return", "carriage&#13;return", "carriage\rreturn"},
        {"\xC3\xA9t\xC3\xA9", "<![CDATA[\xC3\xA9t\xC3\xA9]]>", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"bell\x07, bad \xFF byte", "<![CDATA[bell, bad  byte]]>", "bell, bad  byte", "bell, bad  byte"},
    };
    const std::string path = PathOf("value.xml");
    for (const auto& c : cases) {
        Parser tree;
        Node* element = tree.AddChild("v");
        element->SetValue(c.value);
        element->GetAttributes().push_back(std::make_unique<Attribute>("a", c.value));
        // The path is the same for each case, so going on after a failed save would check the
        // previous case's file.
        ASSERT_EQ(tree.Save(path.c_str()), 0) << c.value;
        EXPECT_EQ(Read(path), "<v a=\"" + c.attribute + "\" >" + c.content + "</v>");

        Parser loaded;
        ASSERT_EQ(loaded.Load(path.c_str()), 0) << c.value << ": " << loaded.GetErrorString();
        const Node& back = *loaded.GetNodes().at(0);
        EXPECT_EQ(back.GetValue(), c.readBack);
        EXPECT_EQ(back.FindAttribute("a")->value, c.readBack);
    }
}

TEST_F(XmlFiles, LoadedTreeSavesAndLoadsUnchanged) {
    const std::string source =
        Write("source.xml",
              "<GuitarDef>\n <View id=\"front\">\n  <Zoom>2</Zoom>\n"
              "  <DescriptiveName>Front view</DescriptiveName>\n </View>\n</GuitarDef>\n");
    Parser first;
    ASSERT_EQ(first.Load(source.c_str()), 0);
    const std::string copy = PathOf("copy.xml");
    ASSERT_EQ(first.Save(copy.c_str()), 0);
    // The source's indentation is gone, since white space between elements is not kept as text.
    // "Front view" has a space and so becomes CDATA, while 2 stays plain.
    EXPECT_EQ(Read(copy),
              "<GuitarDef ><View id=\"front\" ><Zoom >2</Zoom><DescriptiveName ><![CDATA[Front view]]>"
              "</DescriptiveName></View></GuitarDef>");
    Parser second;
    ASSERT_EQ(second.Load(copy.c_str()), 0);
    const Node& view = *second.GetNodes().at(0)->GetNodes().at(0);
    EXPECT_EQ(view.FindAttribute("id")->value, "front");
    EXPECT_EQ(view.FindChild("DescriptiveName")->GetValue(), "Front view");
}

TEST_F(XmlFiles, SaveRefusesUnwritableTreesAndKeepsTheOldFile) {
    const std::string path = Write("keep.xml", "<old/>");
    const auto unwritable = [](const char* elementName, const char* attributeName, bool repeatAttribute) {
        auto tree = std::make_unique<Parser>();
        // The bad element sits one level below a good one, so the check has to reach nested
        // elements.
        Node* child = tree->AddChild("ok")->AddChild(elementName);
        child->GetAttributes().push_back(std::make_unique<Attribute>(attributeName, "1"));
        if (repeatAttribute) {
            child->GetAttributes().push_back(std::make_unique<Attribute>(attributeName, "2"));
        }
        return tree;
    };
    auto unnamed = std::make_unique<Parser>();
    unnamed->GetNodes().push_back(std::make_unique<Node>(unnamed.get()));
    // Four reasons to refuse: an element given no name, a name starting with a digit, an attribute
    // name with a space, and an attribute given twice.
    std::unique_ptr<Parser> trees[] = {std::move(unnamed), unwritable("1st", "a", false),
                                       unwritable("b", "with space", false), unwritable("b", "a", true)};
    for (auto& tree : trees) {
        EXPECT_EQ(tree->Save(path.c_str()), 13);
        EXPECT_EQ(tree->GetErrorString(), "The file is of a format this player cannot read.");
    }
    EXPECT_EQ(Read(path), "<old/>");

    Parser empty;
    EXPECT_EQ(empty.Save(""), 161);
    EXPECT_EQ(empty.Save(PathOf("no/such/folder.xml").c_str()), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.xml"})
        << "no temporary file is left";
}

TEST_F(XmlFiles, CopiesOwnTheirOwnTree) {
    const std::string path = Write("tree.xml", "<root><child n=\"1\">text<leaf/></child></root>");
    auto source = std::make_unique<Parser>();
    ASSERT_EQ(source->Load(path.c_str()), 0);

    Parser constructed(*source);
    Parser assigned;
    assigned.AddChild("replaced");
    assigned = *source;
    Node nodeCopy(*source->GetNodes()[0]);
    // With the source destroyed before the checks, a node still shared with it would be dangling.
    source.reset();

    for (const Node* root :
         {constructed.GetNodes().at(0).get(), assigned.GetNodes().at(0).get(), &nodeCopy}) {
        EXPECT_EQ(root->GetName(), "root");
        const Node& child = *root->GetNodes().at(0);
        // Parent pointers must lead into the copy; copied as they were, they would point at the
        // destroyed source.
        EXPECT_EQ(child.GetParent(), root);
        EXPECT_EQ(child.GetValue(), "text");
        EXPECT_EQ(child.FindAttribute("n")->value, "1");
        EXPECT_EQ(child.GetNodes().at(0)->GetParent(), &child);
    }
    EXPECT_EQ(constructed.GetNodes()[0]->GetParent(), &constructed);

    Node& child = *assigned.GetNodes()[0]->GetNodes()[0];
    // The right side owns the left. Clearing child first would also empty part of the tree being
    // copied, so the copy has to be complete before old content is freed.
    child = *assigned.GetNodes()[0];
    EXPECT_EQ(child.GetName(), "root") << "assigning an ancestor copies it before the old content goes";
}

}  // namespace
