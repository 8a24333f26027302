#include <gtest/gtest.h>

#include <QString>

#include "MealMasterTestSupport.h"
#include "interchange/MealMasterReader.h"

using ladlewise::IngredientLine;
using ladlewise::MealMasterReader;
using ladlewise::parseMealMasterLine;
using ladlewise::test::describe;

namespace {

struct ReaderCase {
    const char* name;
    const char* text;      // lines end in LF here; each case also runs with CR LF and with CR
    const char* expected;  // describe() of the recipes read, recipes separated by "----"
};

const ReaderCase kReaderCases[] = {
    {"two 8.05 blocks back to back",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Pancakes\n Categories: Breakfast\n"
     "      Yield: 4\n \n      1 C. flour\n    1/2 Tsp. salt\n \n  Mix well.\nFry.\n \nMMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Tea\n Categories: Beverages\n"
     "      Yield: 1 cup\n \n      1    tea bag\n \n  Steep.\n \nMMMMM\n",
     "title=Pancakes\ncategory=Breakfast\nservings=4\nline=[1|C.|flour]\nline=[1/2|Tsp.|salt]\n"
     "directions=  Mix well.\\nFry.\\n\n----\n"
     "title=Tea\ncategory=Beverages\nservings=1 cup\nline=[1||tea bag]\ndirections=  Steep.\\n"},
    {"8.02 form with two-letter units, keys in any case and a five-hyphen end line",
     "---------- Recipe via Meal-Master (tm) v8.02\n \n      TITLE: Onion Soup\n categories: Soups\n"
     "      yield: 6 servings\n \n      2 lg onions, sliced\n      6 c  beef broth\n  1 1/2 ts salt\n"
     "\n  Brown the onions.\n  Add the broth and simmer.\n\n-----\n",
     "title=Onion Soup\ncategory=Soups\nservings=6 servings\nline=[2|lg|onions, sliced]\n"
     "line=[6|c|beef broth]\nline=[1 1/2|ts|salt]\ndirections=  Brown the onions.\\n  Add the broth and "
     "simmer.\\n"},
    {"a recipe without ingredient lines goes straight to its directions",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Ice\n Categories: Misc\n      Yield: 1\n \n "
     "\n"
     "  Freeze water.\n \nMMMMM\n",
     "title=Ice\ncategory=Misc\nservings=1\ndirections=  Freeze water.\\n"},
    {"blank lines inside the directions are dropped",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n      1    egg\n\n"
     "  Boil.\n\n\n  Peel.\n \nMMMMM\n",
     "title=A\ncategory=\nservings=1\nline=[1||egg]\ndirections=  Boil.\\n  Peel.\\n"},
    {"ten hyphens do not end a recipe, five do",
     "---------- Recipe via Meal-Master (tm) v8.02\n      Title: A\n      Yield: 1\n\n\n  Step "
     "one.\n----------\n"
     "  Step two.\n-----   \n",
     "title=A\ncategory=\nservings=1\ndirections=  Step one.\\n----------\\n  Step two.\\n"},
    {"five M's inside a directions line neither end the recipe nor cut its directions",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n\n  Taste it. Mmmmmm, "
     "good!\n"
     "  Serve.\n \nMMMMM\n",
     "title=A\ncategory=\nservings=1\ndirections=  Taste it. Mmmmmm, good!\\n  Serve.\\n"},
    {"text in front of the end marker stays in the directions",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n\n  Chill.\nServe. "
     "mmmmm\n",
     "title=A\ncategory=\nservings=1\ndirections=  Chill.\\nServe. \\n"},
    {"an ingredient section rule is an ingredient line and does not end the recipe",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Pie\n      Yield: 8\n\n"
     "-----------------------------FILLING-----------------------------\n      2 c  apples\n"
     "           -----\n\n  Bake.\n \nMMMMM\n",
     "title=Pie\ncategory=\nservings=8\nline=[||-----------------------------FILLING-------------------------"
     "----]\n"
     "line=[2|c|apples]\nline=[||-----]\ndirections=  Bake.\\n"},
    {"an end line among the ingredients is not stored as an ingredient",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n \n      1    "
     "egg\nMMMMM\n",
     "title=A\ncategory=\nservings=1\nline=[1||egg]\ndirections="},
    {"text between an end line and the next header is skipped, as is text before the first header",
     "From: a friend\nSubject: soup\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: A\n      Yield: 1\n\n\n  One.\nMMMMM\n"
     "Here is another one:\n      Title: stray\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: B\n      Yield: 2\n\n\n  Two.\nMMMMM\n",
     "title=A\ncategory=\nservings=1\ndirections=  "
     "One.\\n\n----\ntitle=B\ncategory=\nservings=2\ndirections=  Two.\\n"},
    {"a recipe cut short by the next header is dropped whole",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Broken\n      Yield: 1\n\n      9    lost\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Whole\n      Yield: 2\n\n      1    egg\n\n"
     "  Cook.\nMMMMM\n",
     "title=Whole\ncategory=\nservings=2\nline=[1||egg]\ndirections=  Cook.\\n"},
    {"a recipe unfinished at the end of the text is dropped",
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Done\n      Yield: 1\n\n\n  Ok.\nMMMMM\n"
     "MMMMM----- Recipe via Meal-Master (tm) v8.05\n      Title: Open\n      Yield: 1\n\n      1    egg\n\n  "
     "Cook.\n",
     "title=Done\ncategory=\nservings=1\ndirections=  Ok.\\n"},
    {"text without any header holds no recipe", "      Title: A\n      Yield: 1\n\n\n  Hi.\nMMMMM\n", ""},
    {"an empty text holds no recipe", "", ""},
};

QByteArray withLineEnds(const char* text, const char* lineEnd) {
    return QByteArray(text).replace("\n", lineEnd);
}

TEST(MealMasterReader, ReadsEveryCaseInEveryLineEndStyle) {
    for (const ReaderCase& c : kReaderCases) {
        for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " / line end " << QByteArray(lineEnd).toHex().constData());
            EXPECT_EQ(describe(MealMasterReader::read(withLineEnds(c.text, lineEnd))),
                      QString::fromUtf8(c.expected));
        }
    }
}

TEST(MealMasterReader, DecodesWindows1252AndUtf8) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252", QByteArray("      Title: Cr\xe8me br\xfbl\xe9"
                                    "e \x96 \x93"
                                    "best\x94")},
        {"UTF-8", QByteArray("      Title: Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                             "e \xe2\x80\x93 \xe2\x80\x9c"
                             "best\xe2\x80\x9d")},
        {"UTF-8 with byte order mark", QByteArray("\xef\xbb\xbf      Title: Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                                                  "e \xe2\x80\x93 \xe2\x80\x9c"
                                                  "best\xe2\x80\x9d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text =
            "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n" + c.bytes + "\r\n      Yield: 1\r\nMMMMM\r\n";
        const auto recipes = MealMasterReader::read(text);
        ASSERT_EQ(recipes.size(), 1u);
        EXPECT_EQ(recipes[0].title, QString::fromUtf8("Crème brûlée – “best”"));
    }
}

TEST(MealMasterReader, SplitsIngredientColumns) {
    const struct {
        const char* line;
        IngredientLine expected;
    } cases[] = {
        {"      1 C. flour", {"1", "C.", "flour"}},
        {"      1 c  flour", {"1", "c", "flour"}},
        {"    1/2 Tsp. salt", {"1/2", "Tsp.", "salt"}},
        {"  1 1/2 lb ground beef", {"1 1/2", "lb", "ground beef"}},
        {"      2    eggs", {"2", "", "eggs"}},
        {"           Salt to taste", {"", "", "Salt to taste"}},
        {"12345678 c  milk", {"12345678", "c", "milk"}},
        {"      3", {"3", "", ""}},
        {"      1 c", {"1", "c", ""}},
        {"------- TOPPING -------", {"", "", "------- TOPPING -------"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseMealMasterLine(QString::fromUtf8(c.line)), c.expected);
    }
}

}  // namespace
