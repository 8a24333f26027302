/*
 * Feeds small XML definitions and pictures from a temporary folder to TwXMLParser and checks the
 * guitar definition that comes out. The fixture's Load writes the text to a file and parses that,
 * so reading from disk is covered too. The tests separate two kinds of trouble: a bad picture or
 * point only cuts a view's candidate list short and the load succeeds, while bad numbers or broken
 * XML refuse the definition and show one message.
 */
#include <gtest/gtest.h>

#include <expat.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "GuitarFixtures.h"
#include "engine/base/BitmapImage.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"
#include "engine/guitars/TwXMLParser.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

class Definitions : public ::testing::Test {
protected:
    // The folder is declared before the parser and so exists when its path is passed on. The
    // pictures must be there before a load, because the parser reads them while loading.
    Definitions() : parser(folder.Path()) {
        folder.Picture("back.bmp", 640, 120);
        folder.Picture("neck-small.bmp", 320, 60);
        folder.Picture("neck-large.bmp", 640, 120);
    }

    // Reuses the name guitar.xml, so a later call overwrites the earlier definition; the test of
    // the messages looks for this name.
    long Load(const std::string& xml, TwGuitarDef& def) {
        return parser.Load(FilePath(folder.File("guitar.xml", xml)), def);
    }

    static std::string Small() {
        return CandidateXml("neck-small.bmp", {5, 10}, {5, 50}, {200, 12}, {200, 48});
    }
    static std::string Large() {
        return CandidateXml("neck-large.bmp", {10, 20}, {10, 100}, {400, 24}, {400, 96});
    }

    GuitarFolder folder;
    TwXMLParser parser;
    platform::ScriptedDialogs dialogs;
};

// Order matters in this definition. A view takes the fret values read before it, and a second
// FretMods replaces the list instead of adding to it: Front gets 1.0, 0.99 and 1.01, while Mirror
// and the guitar end with 0.5. The Point outside a Bitmap does not fail the load. Large comes
// before Small, so the first candidate is the one 640 wide.
TEST_F(Definitions, ReadsAGuitarWithItsViews) {
    TwGuitarDef def;
    ASSERT_EQ(Load("<GuitarDef>\n"
                   "  <DescriptiveName>Maple Six</DescriptiveName>\n"
                   "  <NumFrets>21</NumFrets>\n"
                   "  <SuggestedPick>Thin Pick</SuggestedPick>\n"
                   "  <FretMods>1.0 0.99\n 1.01</FretMods>\n"
                   "  <BridgeMod>1.05</BridgeMod>\n"
                   "  <Point id=\"PegHigh\"><x>1</x><y>1</y></Point>\n"
                   "  <View>\n"
                   "    <DescriptiveName>Front</DescriptiveName><Zoom>1</Zoom>\n"
                   "    <BackBitmap>back.bmp</BackBitmap>\n"
                   "    <ForgBitmaps>" +
                       Large() + Small() +
                       "</ForgBitmaps>\n"
                       "  </View>\n"
                       "  <FretMods>0.5</FretMods>\n"
                       "  <View><DescriptiveName>Mirror</DescriptiveName></View>\n"
                       "</GuitarDef>\n",
                   def),
              twerr::Success);
    EXPECT_EQ(def.descriptiveName, "Maple Six");
    EXPECT_EQ(def.numFrets, 21);
    EXPECT_EQ(def.suggestedPick, "Thin Pick");
    EXPECT_EQ(def.pickGuitar, 0);
    EXPECT_EQ(def.fretPositions, std::vector<double>{0.5});
    EXPECT_DOUBLE_EQ(def.bridgeValue, 1.05);
    ASSERT_EQ(def.views.size(), 2u);

    const TwGuitarView& front = *def.views[0];
    EXPECT_EQ(front.descriptiveName, "Front");
    EXPECT_EQ(front.zoom, 1);
    EXPECT_EQ(front.fretPositions, (std::vector<double>{1.0, 0.99, 1.01}))
        << "only FretMods read before the view";
    EXPECT_DOUBLE_EQ(front.bridgeValue, 1.05);
    EXPECT_TRUE(front.background.IsLoaded());
    EXPECT_EQ(front.background.Width(), 640);
    ASSERT_EQ(front.candidates.size(), 2u);
    EXPECT_FALSE(front.candidates[0]->IsLoaded()) << "candidates keep only their size";
    EXPECT_EQ(front.candidates[0]->Width(), 640);
    EXPECT_EQ(front.candidates[1]->Height(), 60);
    EXPECT_EQ(front.candidates[1]->fret12Low, IntPoint(200, 48));
    EXPECT_TRUE(front.foreground.IsLoaded()) << "the first candidate is loaded at once";
    EXPECT_EQ(front.foreground.path.name, "neck-large.bmp");
    EXPECT_EQ(front.foreground.pegLow, IntPoint(10, 100));

    const TwGuitarView& mirror = *def.views[1];
    EXPECT_EQ(mirror.zoom, -1);
    EXPECT_EQ(mirror.fretPositions, std::vector<double>{0.5});
    // A view with nothing but a name is accepted and brings up no dialog.
    EXPECT_TRUE(mirror.candidates.empty());
    EXPECT_TRUE(dialogs.records().empty());
}

// One fret is the lowest count accepted. An empty DescriptiveName falls back to a fixed text, an
// empty SuggestedPick stays empty, and PickGuitar counts by its presence, since it has no text
// here.
TEST_F(Definitions, DefaultsAndPickGuitars) {
    TwGuitarDef def;
    ASSERT_EQ(Load("<GuitarDef><NumFrets>1</NumFrets><PickGuitar/><DescriptiveName></DescriptiveName>"
                   "<SuggestedPick/></GuitarDef>",
                   def),
              twerr::Success);
    EXPECT_EQ(def.descriptiveName, "<No Name>");
    EXPECT_EQ(def.suggestedPick, "");
    EXPECT_EQ(def.pickGuitar, 1);
    EXPECT_TRUE(def.fretPositions.empty());
    EXPECT_DOUBLE_EQ(def.bridgeValue, 1.0);
    EXPECT_TRUE(def.views.empty());
}

TEST_F(Definitions, ABadCandidateEndsTheListButNotTheView) {
    // Leads back to the existing back.bmp, so a refusal comes from the name leaving the folder and
    // not from a missing file.
    const std::string outside =
        "../" + QDir(QString::fromStdString(folder.Path())).dirName().toStdString() + "/back.bmp";
    folder.Picture("huge.bmp", BitmapImage::kMaxSide + 1, 1);
    folder.Picture("sub/inside.bmp", 32, 8);
    // This picture is readable and the link's own name lies inside the folder, so only following
    // the link shows that it leads out.
    QTemporaryDir elsewhere;
    QImage(8, 8, QImage::Format_RGB32).save(elsewhere.filePath("outside.bmp"), "BMP");
    ASSERT_TRUE(
        QFile::link(elsewhere.filePath("outside.bmp"), QString::fromStdString(folder.Path() + "/link.bmp")));
    const auto point = [](const char* id) {
        return std::string("<Point id=\"") + id + "\"><x>1</x><y>2</y></Point>";
    };
    // The rows that pair back.bmp with a point have a readable picture, so the point alone spoils
    // them: an unknown or absent id, a lone x, an empty x, or 1e3, which is 1000 only to a
    // floating-point reader.
    const struct {
        std::string candidate;
        const char* why;
    } cases[] = {
        {"<Bitmap><fileName>missing.bmp</fileName></Bitmap>", "missing picture"},
        {"<Bitmap><fileName>huge.bmp</fileName></Bitmap>", "oversized picture"},
        {"<Bitmap><fileName>" + outside + "</fileName></Bitmap>", "name leaving the folder"},
        {"<Bitmap><fileName>" + folder.Path() + "/back.bmp</fileName></Bitmap>", "absolute name"},
        {"<Bitmap><fileName>link.bmp</fileName></Bitmap>", "link leaving the folder"},
        {"<Bitmap/>", "no children"},
        {"<Bitmap>" + point("PegHigh") + "</Bitmap>", "no picture"},
        {"<Bitmap><fileName>back.bmp</fileName>" + point("Nut") + "</Bitmap>", "unknown point"},
        {"<Bitmap><fileName>back.bmp</fileName><Point><x>1</x><y>2</y></Point></Bitmap>", "point without id"},
        {"<Bitmap><fileName>back.bmp</fileName><Point id=\"PegLow\"><x>1</x></Point></Bitmap>",
         "one coordinate"},
        {"<Bitmap><fileName>back.bmp</fileName><Point id=\"PegLow\"><x></x><y>1</y></Point></Bitmap>",
         "empty first coordinate"},
        {"<Bitmap><fileName>back.bmp</fileName><Point id=\"PegLow\"><x>1e3</x><y>1</y></Point></Bitmap>",
         "coordinate not a whole number"},
    };
    for (const auto& c : cases) {
        // The bad candidate sits between two good ones. Small, read before it, is kept, and Large
        // after it is not taken, so one candidate remains. The foreground stays empty, unlike
        // after a complete list, where the first candidate is loaded.
        TwGuitarDef def;
        ASSERT_EQ(Load("<GuitarDef><NumFrets>20</NumFrets><View><ForgBitmaps>" + Small() + c.candidate +
                           Large() + "</ForgBitmaps></View></GuitarDef>",
                       def),
                  twerr::Success)
            << c.why;
        ASSERT_EQ(def.views.size(), 1u) << c.why;
        ASSERT_EQ(def.views[0]->candidates.size(), 1u) << c.why;
        EXPECT_EQ(def.views[0]->candidates[0]->path.name, "neck-small.bmp") << c.why;
        EXPECT_FALSE(def.views[0]->foreground.IsLoaded()) << c.why;
    }

    TwGuitarDef def;
    // A refused background leaves the view and its candidates alone. The doubled backslash is a
    // single one in the XML, so both separators lead to the same picture. An empty y is accepted
    // and keeps 0, while an empty x was refused above.
    ASSERT_EQ(
        Load("<GuitarDef><NumFrets>20</NumFrets><View><BackBitmap>" + outside + "</BackBitmap><ForgBitmaps>" +
                 CandidateXml("sub\\inside.bmp", {1, 1}, {1, 7}, {20, 1}, {20, 7}) +
                 "<Bitmap><fileName>sub/inside.bmp</fileName><Point id=\"PegHigh\"><x>3</x><y></y></Point>"
                 "</Bitmap></ForgBitmaps></View></GuitarDef>",
             def),
        twerr::Success);
    const TwGuitarView& view = *def.views[0];
    EXPECT_FALSE(view.background.IsLoaded()) << "a background outside the folder is not read";
    ASSERT_EQ(view.candidates.size(), 2u);
    EXPECT_TRUE(view.foreground.IsLoaded()) << "pictures in subfolders, written with either separator";
    EXPECT_EQ(view.candidates[1]->pegHigh, IntPoint(3, 0)) << "an empty second coordinate stays as it was";
}

TEST_F(Definitions, UnusableDefinitionsAreRefusedAndReported) {
    const struct {
        std::string xml;
        long result;
        std::string message;
    } cases[] = {
        {"<GuitarDef><DescriptiveName>No frets</DescriptiveName></GuitarDef>", twerr::Fail,
         "its number of frets (NumFrets) must lie between 1 and 38"},
        {"<Other><NumFrets>20</NumFrets></Other>", twerr::Fail, "it holds no GuitarDef element"},
        {"<GuitarDef><NumFrets>0</NumFrets></GuitarDef>", twerr::Fail, "must lie between 1 and 38"},
        {"<GuitarDef><NumFrets>39</NumFrets></GuitarDef>", twerr::Fail, "must lie between 1 and 38"},
        {"<GuitarDef><NumFrets>-5</NumFrets></GuitarDef>", twerr::Fail, "must lie between 1 and 38"},
        {"<GuitarDef><NumFrets>twenty</NumFrets></GuitarDef>", twerr::Fail, "(NumFrets) is not a number"},
        {"<GuitarDef><NumFrets>99999999999</NumFrets></GuitarDef>", twerr::Fail,
         "(NumFrets) is not a number"},
        {"<GuitarDef><NumFrets>20</NumFrets><FretMods>1 nan</FretMods></GuitarDef>", twerr::Fail,
         "(FretMods) must be numbers above 0"},
        {"<GuitarDef><NumFrets>20</NumFrets><FretMods>1 -1</FretMods></GuitarDef>", twerr::Fail,
         "(FretMods) must be numbers above 0"},
        {"<GuitarDef><NumFrets>20</NumFrets><BridgeMod>1,1</BridgeMod></GuitarDef>", twerr::Fail,
         "(BridgeMod) must be a number above 0"},
        {"<GuitarDef>\n<NumFrets>20</NumFrets>\n<View></GuitarDef>",
         static_cast<long>(twerr::XmlErrorBase + XML_ERROR_TAG_MISMATCH),
         std::string(XML_ErrorString(XML_ERROR_TAG_MISMATCH)) + " at line 3"},
    };
    for (const auto& c : cases) {
        // Messages add up across loads, so without this the count of one would hold for the first
        // row only.
        dialogs.clear();
        TwGuitarDef def;
        EXPECT_EQ(Load(c.xml, def), c.result) << c.xml;
        ASSERT_EQ(dialogs.messages().size(), 1u) << c.xml;
        EXPECT_EQ(dialogs.messages()[0].title, "Twangscope Player");
        EXPECT_NE(dialogs.lastMessageText().indexOf(QString::fromStdString(c.message)), -1)
            << dialogs.lastMessageText().toStdString();
        EXPECT_NE(dialogs.lastMessageText().indexOf("guitar.xml"), -1) << "the message names the file";
    }

    TwGuitarDef def;
    // An empty path gets its own result code, apart from those of a file that was read and
    // refused.
    EXPECT_EQ(parser.Load(FilePath(), def), twerr::InvalidName);
}

// One parser reads the three files, so a failed load must leave no open elements or half-read
// guitar behind for the next. The text of b.xml stops with View and GuitarDef open and accounts
// for the single message.
TEST_F(Definitions, ABrokenFileIsSkippedAmongGoodOnes) {
    const std::vector<std::string> files = {
        folder.File("a.xml",
                    "<GuitarDef><DescriptiveName>First</DescriptiveName><NumFrets>19</NumFrets></GuitarDef>"),
        folder.File("b.xml", "<GuitarDef><NumFrets>20</NumFrets><View>"),
        folder.File("c.xml",
                    "<GuitarDef><DescriptiveName>Third</DescriptiveName><NumFrets>22</NumFrets></GuitarDef>"),
    };
    std::vector<std::string> loaded;
    for (const std::string& file : files) {
        TwGuitarDef def;
        if (parser.Load(FilePath(file), def) == twerr::Success) {
            loaded.push_back(def.descriptiveName + "/" + std::to_string(def.numFrets));
        }
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"First/19", "Third/22"}));
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

}  // namespace
