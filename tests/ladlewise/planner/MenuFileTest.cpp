/*
 * Checks how the planner's menu file is made, reopened and refused, and how dates become the
 * integer keys its rows use. createOrOpen builds the encrypted file with both tables when it is
 * missing and otherwise opens the existing one with its rows. A file with another password or
 * without the tables raises an error. The DayKey cases need no file.
 */
#include <QFile>

#include "PlannerFixture.h"
#include "core/LadlewiseSettings.h"
#include "dao/DaoError.h"
#include "planner/DayKey.h"

using platform::dao::Database;
using platform::dao::FieldDef;
using platform::dao::FieldType;
namespace err = platform::dao::err;

namespace {

using MenuFileTest = ProgramFixture;

// Gives an empty array when the file cannot be opened, the same as for an empty file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FieldDef memo(const char* name) {
    return FieldDef{QString::fromLatin1(name), FieldType::Memo, true, false, 0};
}

}  // namespace

TEST_F(MenuFileTest, FirstOpenMakesTheEncryptedFileWithBothTablesInOrder) {
    const QString path = MenuFile::defaultPath();
    Database db = MenuFile::createOrOpen(path);
    EXPECT_FALSE(Database::cipherVersion().isEmpty());
    // An unencrypted SQLite file begins with this readable header.
    EXPECT_FALSE(contents(path).startsWith("SQLite format 3"));
    EXPECT_EQ(db.tableNames(), (QStringList{"rec_Menus", "Fav_Menus"}));
    // Whole field definitions are compared in order, because the INSERT statements name no columns
    // and rely on their positions.
    const std::vector<FieldDef> menus{FieldDef{"rec_date", FieldType::Long, true, false, 0},
                                      memo("rec_Number"), memo("rec_Category"), memo("rec_Title"),
                                      memo("rec_Meal")};
    const std::vector<FieldDef> favorites{memo("fav_name"), memo("rec_Number"), memo("rec_Category"),
                                          memo("rec_Title"), memo("rec_Meal")};
    EXPECT_EQ(db.tableDef("rec_Menus").fields, menus);
    EXPECT_EQ(db.tableDef("Fav_Menus").fields, favorites);
    // "" is a value like any other.
    db.execute("INSERT INTO rec_Menus VALUES (20240101, '', '', '', '')");
    db.execute("INSERT INTO Fav_Menus VALUES ('', '', '', '', '')");
    db.close();
    EXPECT_THROW(Database::open(path, QString()), platform::VbError);
}

TEST_F(MenuFileTest, ASecondOpenKeepsTheFileAndItsRows) {
    const QString path = MenuFile::defaultPath();
    Database first = MenuFile::createOrOpen(path);
    MenuDay::add(first, 20240229, Meal::Dinner, {"7", "Soups", "Leek soup"});
    first.close();
    Database second = MenuFile::createOrOpen(path);
    const auto dishes = MenuDay::read(second, 20240229);
    ASSERT_EQ(dishes.size(), 1u);
    EXPECT_EQ(dishes[0].dish.title, "Leek soup");
    second.close();
}

TEST_F(MenuFileTest, AFileItCannotOpenIsReportedAndLeftAsItIs) {
    const QString path = MenuFile::defaultPath();
    // The tables are right and only the password differs, so the error can come from the password
    // alone. The file is closed before its bytes are read, and they must be the same after the
    // failed open.
    Database::create(path, "another password", MenuFile::createTables).close();
    const QByteArray before = contents(path);
    EXPECT_EQ(errorOf([&] { MenuFile::createOrOpen(path); }), err::NotValidPassword);
    EXPECT_EQ(contents(path), before);

    // A file without its tables is not taken for the planner's.
    QFile::remove(path);
    // Here the password is right and the tables are missing. An existing file is not filled in
    // with new tables; the open fails instead.
    Database::create(path, LadlewiseSettings::databasePassword()).close();
    EXPECT_EQ(errorOf([&] { MenuFile::createOrOpen(path); }), err::TableNotFound);

    // No file can be made in this folder, whoever runs the test.
    EXPECT_NE(errorOf([] { MenuFile::createOrOpen("/proc/menu.dat"); }), 0);
    EXPECT_FALSE(QFile::exists("/proc/menu.dat"));
}

TEST(DayKey, IsTheDateAsYyyymmdd) {
    // The key is year times 10000 plus month times 100 plus day, so 2024-12-31 gives 20240000 +
    // 1200 + 31 = 20241231. The cases cover a turn of the year, a leap day and the first and last
    // four-digit years.
    const struct {
        QDate date;
        qint32 key;
    } cases[] = {{QDate(2024, 12, 31), 20241231}, {QDate(2025, 1, 1), 20250101},
                 {QDate(2024, 2, 29), 20240229},  {QDate(2023, 3, 1), 20230301},
                 {QDate(1000, 1, 1), 10000101},   {QDate(9999, 12, 31), 99991231}};
    for (const auto& c : cases) {
        EXPECT_EQ(DayKey::of(c.date), c.key) << c.key;
        EXPECT_EQ(DayKey::toDate(c.key), c.date) << c.key;
    }
    // With the year in the highest digits, keys compare as numbers in calendar order, even across
    // a new year.
    EXPECT_LT(DayKey::of(QDate(2024, 12, 31)), DayKey::of(QDate(2025, 1, 1)));
    // An invalid date has the key 0. In the other direction, a key for a day that does not exist,
    // such as 29 February 2023, gives an invalid date and does not roll over to 1 March.
    EXPECT_EQ(DayKey::of(QDate()), 0);
    EXPECT_FALSE(DayKey::toDate(20230229).isValid());
}
