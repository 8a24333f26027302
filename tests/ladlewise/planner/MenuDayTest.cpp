/*
 * Checks how planned dishes are added, read, removed and purged in rec_Menus, for one day and for
 * a range of days, and how meal words map to Meal values. The tests work on a real menu file
 * opened anew for each of them. Rows that need unusual spelling or unknown meal words are inserted
 * by plain SQL, the others through MenuDay::add, and the results are read back through MenuDay and
 * MenuRange.
 */
#include "PlannerFixture.h"
#include "planner/MenuRange.h"

using platform::dao::Database;

namespace {

// The connection opens after the base set-up and closes before the base tear-down, so it never
// outlives the surroundings the base provides.
struct MenuDayTest : ProgramFixture {
    Database db;
    void SetUp() override {
        ProgramFixture::SetUp();
        db = MenuFile::createOrOpen(MenuFile::defaultPath());
    }
    void TearDown() override {
        db.close();
        ProgramFixture::TearDown();
    }
    qint64 count() {
        qint64 n = 0;
        db.readRows("SELECT COUNT(*) FROM rec_Menus", {}, [&](const platform::dao::RowReader& row) {
            n = row.value(0).toLongLong();
            return true;
        });
        return n;
    }
};

}  // namespace

TEST_F(MenuDayTest, ADayListsItsDishesInStoredOrderWithMealWordsInAnyCase) {
    const MenuDay::Dish toast{"1", "Breads", "Toast"};
    // Of the five rows, Tea is dropped for its unknown meal word and Stew belongs to the next day.
    // Toast, Fudge and Broth remain in the order of insertion, so Snacks comes before Lunch: the
    // result is not sorted by meal.
    db.execute("INSERT INTO rec_Menus VALUES (20240101, '1', 'Breads', 'Toast', 'BREAKFAST')");
    db.execute("INSERT INTO rec_Menus VALUES (20240101, '2', 'Misc', 'Tea', 'elevenses')");
    db.execute("INSERT INTO rec_Menus VALUES (20240102, '3', 'Misc', 'Stew', 'dinner')");
    MenuDay::add(db, 20240101, Meal::Snacks, {"4", "Sweets", "Fudge"});
    db.execute("INSERT INTO rec_Menus VALUES (20240101, '5', 'Soups', 'Broth', 'Lunch')");

    const auto dishes = MenuDay::read(db, 20240101);
    ASSERT_EQ(dishes.size(), 3u);
    EXPECT_EQ(dishes[0].meal, Meal::Breakfast);
    EXPECT_EQ(dishes[0].dish, toast);
    EXPECT_EQ(dishes[1].meal, Meal::Snacks);
    EXPECT_EQ(dishes[2].meal, Meal::Lunch);
    EXPECT_TRUE(MenuDay::read(db, 20240103).empty());
}

TEST_F(MenuDayTest, RemovingTakesOneOfEqualRowsAndMatchesTextAsTheDatabaseDoes) {
    const MenuDay::Dish quoted{"9", "Mom's \"best\"", "Pie 'n' \"cream\""};
    MenuDay::add(db, 20240101, Meal::Lunch, quoted);
    MenuDay::add(db, 20240101, Meal::Lunch, quoted);
    MenuDay::add(db, 20240101, Meal::Dinner, quoted);
    // The same dish and meal in other letter case, which removeOne must treat as equal to the
    // quoted one.
    db.execute(
        "INSERT INTO rec_Menus VALUES (20240101, '9', 'MOM''S \"BEST\"', 'pie ''n'' \"cream\"', "
        "'LUNCH')");

    // Four rows are stored, three of them matching this lunch. Each call takes a single row, so
    // the count falls to 3, two more calls succeed and the fourth finds nothing. The dinner row
    // stays because the meal has to match too.
    EXPECT_TRUE(MenuDay::removeOne(db, 20240101, Meal::Lunch, quoted));
    EXPECT_EQ(count(), 3);
    EXPECT_TRUE(MenuDay::removeOne(db, 20240101, Meal::Lunch, quoted));
    EXPECT_TRUE(MenuDay::removeOne(db, 20240101, Meal::Lunch, quoted));
    EXPECT_FALSE(MenuDay::removeOne(db, 20240101, Meal::Lunch, quoted));
    // The dish and meal exist, but on the day before, so nothing is removed.
    EXPECT_FALSE(MenuDay::removeOne(db, 20240102, Meal::Dinner, quoted));
    const auto left = MenuDay::read(db, 20240101);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].meal, Meal::Dinner);
    EXPECT_EQ(left[0].dish, quoted);
}

TEST(Meals, WordsAndHeadings) {
    EXPECT_EQ(Meals::storedWord(Meal::Breakfast), "breakfast");
    EXPECT_EQ(Meals::heading(Meal::Snacks), "Snacks");
    EXPECT_EQ(Meals::fromWord(u"DiNnEr"), Meal::Dinner);
    EXPECT_EQ(Meals::fromWord(u"brunch"), std::nullopt);
    EXPECT_EQ(Meals::fromWord(u""), std::nullopt);
}

TEST_F(MenuDayTest, ARangeIsReadDayByDayInCalendarOrderWithEachDaysRowsInStoredOrder) {
    // The days are stored out of calendar order on purpose. 20241229 and 20250102 lie just outside
    // the range read below, which includes both of its ends.
    const struct {
        qint32 day;
        const char* title;
        const char* meal;
    } rows[] = {{20250101, "New year", "lunch"}, {20241231, "", "breakfast"},  {20241231, "Stew", "dinner"},
                {20241230, "Tea", "brunch"},     {20241231, "Soup", "Dinner"}, {20241229, "Early", "lunch"},
                {20250102, "Late", "snacks"}};
    for (const auto& r : rows) {
        db.execute("INSERT INTO rec_Menus VALUES (?, '1', 'Misc', ?, ?)", {r.day, r.title, r.meal});
    }
    const auto days = MenuRange::read(db, 20241230, 20250101);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].day, 20241230);
    EXPECT_FALSE(days[0].hasMeals()) << "planned, but with no dish of the four meals";
    EXPECT_EQ(days[1].day, 20241231);
    EXPECT_TRUE(days[1].hasMeals());
    // An empty title still counts as a dish and keeps its place in the list.
    EXPECT_EQ(days[1].titles[size_t(Meal::Breakfast)], QStringList{""});
    EXPECT_EQ(days[1].titles[size_t(Meal::Dinner)], (QStringList{"Stew", "Soup"}));
    EXPECT_EQ(days[2].day, 20250101);
    EXPECT_EQ(days[2].titles[size_t(Meal::Lunch)], QStringList{"New year"});
    // A range whose start lies after its end gives no days and is not turned round.
    EXPECT_TRUE(MenuRange::read(db, 20250101, 20241230).empty());

    // One row of 20241230 and three of 20241231 make 4, including the brunch row that reading
    // leaves out of the meals. Of seven rows, 3 remain.
    EXPECT_EQ(MenuRange::purge(db, 20241230, 20241231), 4);
    EXPECT_EQ(count(), 3);
}
