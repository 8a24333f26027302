/*
 * Builds a four-row table in a temporary database for each test and checks what recordsets opened
 * on it do. A recordset keeps a current position; reads, edits and deletes act on it, and
 * additions leave it alone, so a test reaches a new row through the bookmark of the last change.
 * Several tests open two recordsets on the same table, or change it with plain SQL, to see how
 * changes made in one place appear in another. Failures are compared by error number.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "dao/DaoError.h"
#include "dao/Database.h"

using namespace platform::dao;
using platform::VbError;

namespace {

// Gives the number of the VbError that f throws, or 0 when f returns normally. An exception of
// another type passes through and fails the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

// A small recipe table: number, category, title; rows in this stored order.
struct RecordsetTest : ::testing::Test {
    // Declared before the database so that it is destroyed after it: the folder holding r.db goes
    // only once db is gone.
    QTemporaryDir dir;
    Database db;

    void SetUp() override {
        db = Database::create(dir.filePath("r.db"), QStringLiteral("k"), [](Database& d) {
            d.createTable(TableDef{QStringLiteral("Dir"),
                                   {FieldDef{QStringLiteral("ID_Number"), FieldType::Memo, true, false, 0},
                                    FieldDef{QStringLiteral("Category"), FieldType::Memo, true, false, 0},
                                    FieldDef{QStringLiteral("Title"), FieldType::Memo, true, false, 0}}});
            d.createIndex(
                IndexDef{QStringLiteral("byTitle"), QStringLiteral("Dir"), {QStringLiteral("Title")}, false});
            // "Soups" and "soups" differ in case on purpose, so one query has to find three rows.
            // Titles are out of alphabetical order, so index order (3, 4, 2, 1) can be told from
            // stored order (1, 2, 3, 4).
            const char* rows[][3] = {{"1", "Soups", "Zucchini soup"},
                                     {"2", "Meats", "Roast"},
                                     {"3", "soups", "Apple soup"},
                                     {"4", "Soups", "Miso"}};
            for (const auto& r : rows) {
                d.execute(QStringLiteral("INSERT INTO Dir VALUES (?, ?, ?)"),
                          {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
            }
        });
    }

    // Collects one field, by zero-based ordinal, from the first record to the end, and leaves rs
    // past its last record. The set must have rows, because moveFirst raises an error on an empty
    // one.
    static QStringList column(Recordset& rs, int field) {
        QStringList values;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            values << rs.text(field);
        }
        return values;
    }
};

}  // namespace

TEST_F(RecordsetTest, MovesWalkTheSetAndStopAtBothEnds) {
    // The key in capitals matches both spellings, so the set is rows 1, 3 and 4.
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM Dir WHERE Category = ?"), {QStringLiteral("SOUPS")});
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.text(0), QStringLiteral("1"));
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("title")), QStringLiteral("Miso"));
    // Stepping off the last record is allowed and sets eof; only a further step in that direction
    // is an error.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.value(0); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), err::NoCurrentRecord);
    // From past the end, one step back lands on the last record.
    rs.movePrevious();
    EXPECT_EQ(rs.text(0), QStringLiteral("4"));
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    // Before the first record only bof is true; both flags together mean an empty set.
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), err::NoCurrentRecord);
    rs.moveLast();
    EXPECT_EQ(rs.text(2), QStringLiteral("Miso"));
}

TEST_F(RecordsetTest, AnEmptySetIsBothEndsAndHasNoCurrentRecord) {
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM Dir WHERE Category = ?"), {QStringLiteral("None")});
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    // Even moveFirst and moveLast fail here instead of doing nothing, so code that walks a set
    // which may be empty has to test eof first.
    for (const auto& move : std::vector<std::function<void()>>{
             [&] { rs.moveFirst(); }, [&] { rs.moveLast(); }, [&] { rs.moveNext(); }, [&] { rs.edit(); },
             [&] { rs.deleteRecord(); }, [&] { rs.text(0); }}) {
        EXPECT_EQ(errorOf(move), err::NoCurrentRecord);
    }
}

TEST_F(RecordsetTest, FieldsAreReachedByOrdinalOrAnyCaseOfTheirName) {
    Recordset rs = db.openTable(QStringLiteral("Dir"));
    EXPECT_EQ(rs.fieldNames(), (QStringList{"ID_Number", "Category", "Title"}));
    EXPECT_EQ(rs.value(QStringLiteral("CATEGORY")), rs.value(1));
    // Three fields have the ordinals 0 to 2, so 3 is the first one out of range. It gives the same
    // error as an unknown name.
    EXPECT_EQ(errorOf([&] { rs.value(3); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("Servings")); }), err::ItemNotFound);
}

TEST_F(RecordsetTest, NullStaysApartFromEmptyText) {
    Recordset rs = db.openTable(QStringLiteral("Dir"));
    rs.addNew();
    rs.setValue(0, QStringLiteral("5"));
    // This text is empty but not null, while field 2 is never set and so is stored as null.
    rs.setValue(1, QString(""));
    rs.update();
    rs.setBookmark(rs.lastModified());
    // Qt treats QString() and QString("") as equal, so comparing texts can't separate the two
    // fields; isNull on the value can.
    EXPECT_FALSE(Recordset::isNull(rs.value(1)));
    EXPECT_EQ(rs.value(1).toString(), QString(""));
    EXPECT_TRUE(Recordset::isNull(rs.value(2)));
    EXPECT_EQ(rs.text(2), QString());
}

TEST_F(RecordsetTest, ARowAddedThroughAQueryJoinsItsSetAndTheTable) {
    Recordset soups =
        db.openRecordset(QStringLiteral("SELECT * FROM Dir WHERE Category = ?"), {QStringLiteral("Soups")});
    soups.moveNext();
    soups.addNew();
    soups.setValue(0, 5);
    // The new row doesn't meet the query's WHERE clause, yet it stays in this set: the condition
    // isn't applied again to rows added through it.
    soups.setValue(1, QStringLiteral("Desserts"));
    soups.setValue(2, QStringLiteral("Pie"));
    soups.update();
    EXPECT_EQ(soups.text(0), QStringLiteral("3"));  // the position stays where it was
    EXPECT_EQ(soups.recordCount(), 4);
    soups.setBookmark(soups.lastModified());
    EXPECT_EQ(soups.text(2), QStringLiteral("Pie"));
    EXPECT_EQ(soups.value(0), QVariant(QStringLiteral("5")));  // a number stored in a text field is text
    EXPECT_EQ(column(soups, 0), (QStringList{"1", "3", "4", "5"}));
    Recordset table = db.openTable(QStringLiteral("Dir"));
    EXPECT_EQ(column(table, 2), (QStringList{"Zucchini soup", "Roast", "Apple soup", "Miso", "Pie"}));
}

TEST_F(RecordsetTest, EditsAndDeletesWriteThroughAndShowInOtherRecordsets) {
    Recordset soups =
        db.openRecordset(QStringLiteral("SELECT * FROM Dir WHERE Category = ?"), {QStringLiteral("soups")});
    Recordset table = db.openTable(QStringLiteral("Dir"));
    EXPECT_EQ(table.text(2), QStringLiteral("Zucchini soup"));  // read before the change
    soups.edit();
    soups.setValue(QStringLiteral("Title"), QStringLiteral("Leek soup"));
    soups.update();
    EXPECT_EQ(soups.text(2), QStringLiteral("Leek soup"));
    // The new title is expected after a move, which has to give the row as it now stands and not
    // the text read earlier.
    table.moveFirst();
    EXPECT_EQ(table.text(2), QStringLiteral("Leek soup"));

    soups.moveNext();
    soups.deleteRecord();
    // The position stays on the deleted record. Reading it fails, but moves go on from there: next
    // gives row 4, and back from row 4 skips the gap to row 1.
    EXPECT_EQ(errorOf([&] { soups.text(0); }), err::RecordDeleted);
    EXPECT_EQ(soups.recordCount(), 2);
    soups.moveNext();
    EXPECT_EQ(soups.text(0), QStringLiteral("4"));
    soups.movePrevious();
    EXPECT_EQ(soups.text(0), QStringLiteral("1"));

    table.moveNext();
    table.moveNext();  // the row deleted through the other recordset
    EXPECT_EQ(errorOf([&] { table.text(0); }), err::RecordDeleted);
    // An update needs a preceding edit or addNew, and that is what gets reported even though the
    // current record is deleted too.
    EXPECT_EQ(errorOf([&] { table.update(); }), err::UpdateWithoutEdit);
    EXPECT_EQ(column(table, 0), (QStringList{"1", "2", "4"}));
}

// Choosing, reordering or filtering plain columns keeps each result row tied to one stored row.
// DISTINCT, grouping, a computed column and a join each break that tie, so addNew is refused.
TEST_F(RecordsetTest, OnlyASelectOfOneTablesRowsIsUpdatable) {
    const struct {
        const char* sql;
        bool updatable;
    } cases[] = {
        {"SELECT * FROM [Dir]", true},
        {"SELECT Title, ID_Number FROM Dir WHERE Title LIKE '*soup*'", true},
        {"SELECT DISTINCT Category FROM Dir", false},
        {"SELECT Category, count(*) FROM Dir GROUP BY Category", false},
        {"SELECT upper(Title) FROM Dir", false},
        {"SELECT a.Title FROM Dir a, Dir b WHERE a.ID_Number = b.ID_Number", false},
    };
    for (const auto& c : cases) {
        Recordset rs = db.openRecordset(QString::fromLatin1(c.sql));
        EXPECT_EQ(rs.updatable(), c.updatable) << c.sql;
        if (!c.updatable) {
            EXPECT_EQ(errorOf([&] { rs.addNew(); }), err::ReadOnly) << c.sql;
        }
    }
    Recordset distinct = db.openRecordset(QStringLiteral("SELECT DISTINCT Category FROM Dir"));
    // "Soups" and "soups" count as one value, which leaves two with "Meats".
    EXPECT_EQ(distinct.recordCount(), 2);
}

TEST_F(RecordsetTest, SeekFindsKeysInIndexOrderIgnoringCase) {
    Recordset rs = db.openTable(QStringLiteral("Dir"));
    EXPECT_EQ(errorOf([&] { rs.seek(QStringLiteral("="), {QStringLiteral("Roast")}); }), err::NoCurrentIndex);
    EXPECT_EQ(errorOf([&] { rs.setIndex(QStringLiteral("nope")); }), err::NotAnIndex);
    // Besides enabling seek, the index changes the order in which the moves walk the table.
    rs.setIndex(QStringLiteral("byTitle"));
    EXPECT_EQ(column(rs, 2), (QStringList{"Apple soup", "Miso", "Roast", "Zucchini soup"}));
    // The key need not exist for the inequalities: "N" falls between "Miso" and "Roast", so ">="
    // stops at "Roast". "a" sorts before "Apple soup", so "<=" finds nothing.
    const struct {
        const char* op;
        const char* key;
        bool found;
        const char* title;
    } cases[] = {
        {"=", "ROAST", true, "Roast"}, {"=", "Pie", false, nullptr},      {">=", "N", true, "Roast"},
        {">", "Miso", true, "Roast"},  {"<", "Miso", true, "Apple soup"}, {"<=", "a", false, nullptr},
    };
    for (const auto& c : cases) {
        rs.seek(QString::fromLatin1(c.op), {QString::fromLatin1(c.key)});
        EXPECT_EQ(rs.noMatch(), !c.found) << c.op << c.key;
        if (c.found) {
            EXPECT_EQ(rs.text(2), QString::fromLatin1(c.title)) << c.op << c.key;
        }
    }
    const Recordset query = db.openRecordset(QStringLiteral("SELECT * FROM Dir"));
    // The index is tried on a temporary copy because query is const. A recordset opened from SQL
    // text takes no index, even when it selects a whole table.
    EXPECT_EQ(errorOf([&] { Recordset(query).setIndex(QStringLiteral("byTitle")); }), err::NotSupported);
}

TEST_F(RecordsetTest, ATableTakesItsRowsAtItsFirstUseAndKeepsWhatItAdds) {
    Recordset table = db.openTable(QStringLiteral("Dir"));
    table.addNew();
    table.setValue(0, QStringLiteral("5"));
    table.update();
    // Opening the table and adding row 5 doesn't fix its row list yet. The first walk below must
    // find this row as well, and must show row 5 once, not both as an addition and as a stored
    // row.
    db.execute(QStringLiteral("INSERT INTO Dir (ID_Number) VALUES ('6')"));
    EXPECT_EQ(column(table, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    table.setBookmark(table.lastModified());
    EXPECT_EQ(table.text(0), QStringLiteral("5"));
    table.addNew();
    table.setValue(0, QStringLiteral("7"));
    table.update();
    EXPECT_EQ(table.recordCount(), 7);
    table.setBookmark(table.lastModified());
    EXPECT_EQ(table.text(0), QStringLiteral("7"));
}

TEST_F(RecordsetTest, LongSetsAreReadCompletelyAndInOrder) {
    QStringList expected;
    // One transaction holds all the inserts, so they are committed together and not one by one.
    Transaction t(db);
    // Rows 5 to 1000 make 996 records.
    for (int i = 5; i <= 1000; ++i) {
        db.execute(QStringLiteral("INSERT INTO Dir (ID_Number, Category) VALUES (?, 'Bulk')"), {i});
        expected << QString::number(i);
    }
    t.commit();
    Recordset bulk = db.openRecordset(QStringLiteral("SELECT ID_Number FROM Dir WHERE Category = 'bulk'"));
    EXPECT_EQ(column(bulk, 0), expected);
    // The set has already been read, so row 500 keeps its place in it and the walk below meets it
    // as a deleted record.
    db.execute(QStringLiteral("DELETE FROM Dir WHERE ID_Number = '500'"));
    expected.removeOne(QStringLiteral("500"));
    QStringList backwards;
    for (bulk.moveLast(); !bulk.bof(); bulk.movePrevious()) {
        try {
            // Walking backwards and prepending gives ascending order again, ready to compare with
            // expected. The failed read at row 500 adds nothing, and movePrevious still carries on
            // from there.
            backwards.prepend(bulk.text(0));
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), err::RecordDeleted);
        }
    }
    EXPECT_EQ(backwards, expected);
    // 996 records less the deleted one.
    EXPECT_EQ(bulk.recordCount(), 995);
}
