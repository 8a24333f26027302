/*
 * Exercises the database layer against real files: encryption, creation, table definitions, text
 * comparison, field rules, transactions, closed handles and row reading. Most tests build a Notes
 * table through the fixture, act on it through Database and Recordset, then read it back through a
 * fresh recordset or from the file's raw bytes. Failures are compared by number, with errorOf
 * turning a thrown VbError into a value. Each test has its own temporary folder, so file names can
 * repeat between tests and a folder listing shows just what that test left.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/GeneralText.h"

using namespace platform::dao;
using platform::VbError;

namespace {

// The key makeNotes uses unless a test passes another; a null string there asks for an unencrypted
// file.
const QString key = QStringLiteral("s3cret key$");

// Returns 0 when the action finishes without throwing, so an expected 0 in a table of cases means
// success. Exceptions of other types are not caught and fail the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

// The order of the fields matters: tests read Body by position as text(1). Number is left out of
// the inserts. Tag differs from Body and Short in its first flag, and it is the field that the
// tests expect to refuse an empty string.
TableDef notesTable() {
    return TableDef{QStringLiteral("Notes"),
                    {FieldDef{QStringLiteral("Number"), FieldType::Long, true, true, 0},
                     FieldDef{QStringLiteral("Body"), FieldType::Memo, true, false, 0},
                     FieldDef{QStringLiteral("Tag"), FieldType::Text, false, false, 0},
                     FieldDef{QStringLiteral("Count"), FieldType::Long, true, false, 0},
                     FieldDef{QStringLiteral("Short"), FieldType::Text, true, false, 20}}};
}

// The folder is made anew for each test and deleted with the fixture. Databases are locals of the
// test bodies, so they are gone before the folder is removed.
struct DatabaseTest : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
    // The tables are made inside the callback, as part of the creation itself, and the database
    // comes back open. Callers that need the file at rest must close it.
    Database makeNotes(const QString& path, const QString& k = key) {
        return Database::create(path, k, [](Database& db) { db.createTable(notesTable()); });
    }
};

}  // namespace

TEST_F(DatabaseTest, AFileMadeWithAKeyIsEncryptedAndOnlyThatKeyOpensIt) {
    Database db = makeNotes(file("a.db"));
    db.execute(QStringLiteral("INSERT INTO Notes (Body, Tag) VALUES (?, ?)"),
               {QStringLiteral("secret stew"), QStringLiteral("x")});
    // Closed before the raw bytes are read, so that the file is examined at rest and not while a
    // connection holds it.
    db.close();

    QFile raw(file("a.db"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // An unencrypted SQLite file starts with this text and keeps table names and row text
    // readable. Looking for all three shows that header, schema and data are covered.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("secret stew"));
    EXPECT_FALSE(bytes.contains("Notes"));

    Database again = Database::open(file("a.db"), key);
    EXPECT_EQ(again.openTable(QStringLiteral("Notes")).text(1), QStringLiteral("secret stew"));
    // A wrong key and no key at all are told apart: the first is a bad password, the second a file
    // whose format is not recognised.
    EXPECT_EQ(errorOf([&] { Database::open(file("a.db"), QStringLiteral("wrong")); }), err::NotValidPassword);
    EXPECT_EQ(errorOf([&] { Database::open(file("a.db")); }), err::UnrecognizedFormat);
}

TEST_F(DatabaseTest, AFileMadeWithoutAKeyIsPlainSqlite) {
    makeNotes(file("plain.db"), QString()).close();
    QFile raw(file("plain.db"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The header is 16 bytes long: these 15 characters and a closing zero byte.
    EXPECT_TRUE(raw.read(16).startsWith("SQLite format 3"));
    EXPECT_EQ(Database::open(file("plain.db")).tableNames(), QStringList{QStringLiteral("Notes")});
}

TEST_F(DatabaseTest, TheProgramRunsOnSqlCipherAndNoPlainSqlite) {
    EXPECT_FALSE(Database::cipherVersion().isEmpty());
    // Linux lists the libraries mapped into the running process here, so this test depends on that
    // platform. Both libraries export the same function names, so having the two loaded could bind
    // calls to the one without encryption.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    EXPECT_TRUE(loaded.contains("libsqlcipher"));
    EXPECT_FALSE(loaded.contains("libsqlite3"));
}

TEST_F(DatabaseTest, CreateAndOpenReportTheClassicErrors) {
    makeNotes(file("exists.db")).close();
    // Remembered so that the refused creation can be shown to have left the existing file's size
    // unchanged.
    const qint64 size = QFileInfo(file("exists.db")).size();
    const struct {
        const char* what;
        std::function<void()> action;
        int error;
    } cases[] = {
        {"create over an existing file", [&] { makeNotes(file("exists.db")); }, err::DatabaseExists},
        {"create in a missing folder", [&] { makeNotes(file("no/such/folder/x.db")); }, err::InvalidPath},
        {"open a missing file", [&] { Database::open(file("missing.db"), key); }, err::FileNotFound},
        {"open a text file",
         [&] {
             QFile f(file("text.db"));
             f.open(QIODevice::WriteOnly);
             // The file needs content: SQLite accepts an empty file as a new, empty database,
             // which would not give the error wanted here.
             f.write(QByteArray(4096, 'x'));
             f.close();
             Database::open(file("text.db"));
         },
         err::UnrecognizedFormat},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.action), c.error) << c.what;
    }
    EXPECT_EQ(QFileInfo(file("exists.db")).size(), size);
    // SQLite by default creates a missing file when opening it, so a failed open must also be seen
    // to leave none behind.
    EXPECT_FALSE(QFileInfo::exists(file("missing.db")));
}

TEST_F(DatabaseTest, ACreationThatFailsPartWayLeavesNothingBehind) {
    const int error = errorOf([&] {
        // The first table succeeds and the second throws out of the callback, so the creation
        // fails with work already done.
        Database::create(file("half.db"), key, [](Database& db) {
            db.createTable(notesTable());
            db.createTable(notesTable());  // refused: the table exists
        });
    });
    EXPECT_EQ(error, err::TableExists);
    // Hidden files are listed too, so a leftover temporary or journal file would also fail the
    // test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DatabaseTest, AFileCreatedMeanwhileByAnotherProgramWins) {
    const int error = errorOf([&] {
        // The callback makes a complete database at the same path while the outer creation is
        // still under way. The inner one succeeds, so the path must still be free at that point,
        // and the outer one then ends with DatabaseExists.
        Database::create(file("race.db"), key, [&](Database& db) {
            db.createTable(notesTable());
            makeNotes(file("race.db"), QStringLiteral("other")).close();
        });
    });
    EXPECT_EQ(error, err::DatabaseExists);
    // Opening with the other key proves which of the two databases survived; the error alone would
    // not.
    EXPECT_EQ(Database::open(file("race.db"), QStringLiteral("other")).tableNames(), QStringList{"Notes"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"race.db"});
}

TEST_F(DatabaseTest, TablesAndIndexesKeepTheirDefinitionsAndOrder) {
    Database db = Database::create(file("defs.db"), key, [](Database& d) {
        d.createTable(notesTable());
        // Alpha is made after Notes, and its field Z stands before A, so an alphabetical listing
        // of tables or fields would fail the checks below.
        d.createTable(TableDef{QStringLiteral("Alpha"),
                               {FieldDef{QStringLiteral("Z"), FieldType::Memo, true, false, 0},
                                FieldDef{QStringLiteral("A"), FieldType::Memo, true, false, 0}}});
        d.createIndex(
            IndexDef{QStringLiteral("byTag"), QStringLiteral("Notes"), {QStringLiteral("Tag")}, false});
        d.createIndex(IndexDef{QStringLiteral("byShort"),
                               QStringLiteral("Notes"),
                               {QStringLiteral("Short"), QStringLiteral("Count")},
                               true});
    });
    EXPECT_EQ(db.tableNames(), (QStringList{"Notes", "Alpha"}));
    const TableDef notes = db.tableDef(QStringLiteral("Notes"));
    // Stops here on a mismatch, because the loop indexes both lists by the same position.
    ASSERT_EQ(notes.fields.size(), notesTable().fields.size());
    for (size_t i = 0; i < notes.fields.size(); ++i) {
        EXPECT_EQ(notes.fields[i], notesTable().fields[i]) << notes.fields[i].name.toStdString();
    }
    const TableDef alpha = db.tableDef(QStringLiteral("Alpha"));
    EXPECT_EQ(alpha.fields[0].name, QStringLiteral("Z"));
    const std::vector<IndexDef> indexes = db.indexes(QStringLiteral("Notes"));
    ASSERT_EQ(indexes.size(), 2u);
    EXPECT_EQ(indexes[0].name, QStringLiteral("byTag"));
    EXPECT_FALSE(indexes[0].unique);
    EXPECT_EQ(indexes[1].fields, (QStringList{"Short", "Count"}));
    EXPECT_TRUE(indexes[1].unique);
    EXPECT_EQ(errorOf([&] { db.createTable(notesTable()); }), err::TableExists);
    EXPECT_EQ(errorOf([&] { db.tableDef(QStringLiteral("Nope")); }), err::TableNotFound);
}

// Case is ignored for accented letters too, but accents count: CRÊPES finds crêpes while crepes
// finds nothing. In LIKE the wildcard is *, and % stands for itself, so *%* finds just the rye.
// Quotes in a value are matched as text because values are bound, never joined into the statement.
TEST_F(DatabaseTest, TextComparesIgnoringCaseOfAnyLetterAndUsersTextIsOnlyAParameter) {
    Database db = makeNotes(file("text.db"));
    const QStringList bodies = {QStringLiteral("crêpes"), QStringLiteral("Chicken SOUP"),
                                QStringLiteral("100% rye"), QStringLiteral("O'Brien's \"stew\" [x]"),
                                QStringLiteral("Äpfel")};
    for (const QString& body : bodies) {
        db.execute(QStringLiteral("INSERT INTO Notes (Body, Tag) VALUES (?, 't')"), {body});
    }
    const struct {
        const char* where;
        const char* value;
        QStringList found;
    } cases[] = {
        {"Body = ?", "CRÊPES", {"crêpes"}},
        {"Body = ?", "crepes", {}},
        {"Body = ?", "o'brien's \"STEW\" [X]", {"O'Brien's \"stew\" [x]"}},
        {"Body LIKE ?", "*soup*", {"Chicken SOUP"}},
        {"Body LIKE ?", "*%*", {"100% rye"}},
        {"Body LIKE ?", "äPFEL", {"Äpfel"}},
        {"Body LIKE ?", "*", {"crêpes", "Chicken SOUP", "100% rye", "O'Brien's \"stew\" [x]", "Äpfel"}},
        {"Body = ?", "x' OR '1'='1", {}},
    };
    for (const auto& c : cases) {
        Recordset rs =
            db.openRecordset(QStringLiteral("SELECT Body FROM Notes WHERE ") + QLatin1String(c.where),
                             {QString::fromUtf8(c.value)});
        QStringList found;
        // Rows are collected in the order they arrive, so the case that finds every body also
        // expects them in the order of insertion.
        for (; !rs.eof(); rs.moveNext()) {
            found << rs.text(0);
        }
        QStringList expected;
        for (const QString& s : c.found) {
            expected << s;
        }
        EXPECT_EQ(found, expected) << c.where << " " << c.value;
    }
    Recordset sorted = db.openRecordset(QStringLiteral(
        "SELECT Body FROM Notes WHERE Body IN ('crêpes', 'Chicken SOUP', 'Äpfel') ORDER BY Body"));
    QStringList order;
    for (; !sorted.eof(); sorted.moveNext()) {
        order << sorted.text(0);
    }
    // Ä sorts after the plain letters instead of beside A, which puts Äpfel last.
    EXPECT_EQ(order, (QStringList{"Chicken SOUP", "crêpes", "Äpfel"}));
}

// Holds the SQL collation to compareGeneral, so that a list sorted by a query and one sorted in
// code agree. All 18 words are paired with each other in both directions and with themselves, 324
// pairs. The signs _ and [ lie between the capital and small letters in ASCII, so their place
// depends on which way case is folded; ǅ is a title-case letter with separate capital and small
// forms.
TEST_F(DatabaseTest, SqlOrdersTextTheWayTheProgramDoes) {
    Database db = makeNotes(file("order.db"));
    const char* words[] = {"apple", "Apple", "APPLES", "appl",  "Äpfel", "äpfel", "zebra", "Zürich", "_under",
                           "[x",    "crêpe", "CRÊPES", "crepe", "",      "a b",   "A_B",   "42",     "ǅ"};
    for (const char* left : words) {
        for (const char* right : words) {
            const QString l = QString::fromUtf8(left);
            const QString r = QString::fromUtf8(right);
            // Each comparison binds its own pair, hence l and r twice. The collation named on the
            // left operand governs the whole comparison.
            Recordset rs = db.openRecordset(
                QStringLiteral("SELECT (? COLLATE GENERAL) < ?, (? COLLATE GENERAL) = ?"), {l, r, l, r});
            const int expected = compareGeneral(l, r);
            EXPECT_EQ(rs.value(0).toInt(), expected < 0 ? 1 : 0) << left << " < " << right;
            EXPECT_EQ(rs.value(1).toInt(), expected == 0 ? 1 : 0) << left << " = " << right;
        }
    }
}

TEST_F(DatabaseTest, FieldRulesRefuseWhatDoesNotFit) {
    Database db = makeNotes(file("rules.db"));
    Recordset rs = db.openTable(QStringLiteral("Notes"));
    // An error of 0 marks a value that must be accepted. Tag takes a null but not an empty string,
    // while Body takes an empty string.
    const struct {
        const char* field;
        QVariant value;
        int error;
    } cases[] = {
        {"Tag", QString(""), err::ZeroLengthString},
        {"Count", QStringLiteral("twelve"), err::TypeConversion},
        {"Count", QStringLiteral(" 12 "), 0},
        {"Tag", QVariant(), 0},
        {"Body", QString(""), 0},
    };
    for (const auto& c : cases) {
        // The three steps share one errorOf, so a rule may refuse the value either when it is set
        // or when the row is saved.
        const int error = errorOf([&] {
            rs.addNew();
            rs.setValue(QString::fromLatin1(c.field), c.value);
            rs.update();
        });
        EXPECT_EQ(error, c.error) << c.field;
        // A refused row can still be in edit; it is dropped here so that the next case starts with
        // a clean addNew.
        if (rs.editMode() != Recordset::EditMode::None) {
            rs.cancelUpdate();
        }
    }
    // Finding the row by number shows that " 12 " was converted and stored as 12, and that the
    // refused "twelve" left no such row.
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT Count FROM Notes WHERE Count = 12")).recordCount(), 1);
}

TEST_F(DatabaseTest, TransactionsLandWholeOrNotAtAll) {
    Database db = makeNotes(file("tx.db"));
    // Opens the table anew on each call, so the count reflects what is stored at that moment.
    const auto count = [&] { return db.openTable(QStringLiteral("Notes")).recordCount(); };
    {
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO Notes (Body) VALUES ('kept')"));
        {
            // Leaves its scope without a commit, which undoes its own insert but not the outer
            // one. The outer commit then keeps one row of the two.
            Transaction inner(db);
            db.execute(QStringLiteral("INSERT INTO Notes (Body) VALUES ('dropped')"));
        }
        t.commit();
    }
    EXPECT_EQ(count(), 1);
    {
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO Notes (Body) VALUES ('never')"));
    }
    EXPECT_EQ(count(), 1);
    // Committing with no transaction open is an error, which also shows that the scopes above left
    // none open.
    EXPECT_EQ(errorOf([&] { db.commitTrans(); }), err::NoTransaction);
}

// The first connection holds its write open while a thread tries to write through the second. The
// second must wait without failing, then finish once the first commits.
TEST_F(DatabaseTest, AWriteTransactionMakesAnotherConnectionWait) {
    makeNotes(file("lock.db")).close();
    Database first = Database::open(file("lock.db"), key);
    Database second = Database::open(file("lock.db"), key);
    std::atomic<bool> secondDone{false};
    first.beginTrans();
    first.execute(QStringLiteral("INSERT INTO Notes (Body) VALUES ('first')"));
    // An exception leaving this function would end the whole program, so the second connection's
    // wait must outlast the pause below.
    std::thread other([&] {
        Transaction t(second);
        second.execute(QStringLiteral("INSERT INTO Notes (Body) VALUES ('second')"));
        t.commit();
        secondDone = true;
    });
    // Gives the thread time to reach the lock; without the pause, the flag could be false merely
    // because the thread had not started its work.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(secondDone);
    first.commitTrans();
    // Joined before the final checks, so the second write is finished when the flag and the rows
    // are read.
    other.join();
    EXPECT_TRUE(secondDone);
    Recordset rs = first.openTable(QStringLiteral("Notes"));
    EXPECT_EQ(rs.text(1), QStringLiteral("first"));
}

TEST_F(DatabaseTest, HandlesOfAClosedOrMissingDatabaseRefuseWork) {
    Database db = makeNotes(file("closed.db"));
    Recordset rs = db.openTable(QStringLiteral("Notes"));
    // A copy refers to the same open database, so closing it also closes the original handle and
    // the recordset opened from it.
    Database copy = db;
    copy.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("SELECT 1")); }), err::ObjectClosed);
    // A handle that never had a database reports ObjectNotSet, distinct from ObjectClosed for one
    // that was closed.
    EXPECT_EQ(errorOf([] { Database().openTable(QStringLiteral("Notes")); }), err::ObjectNotSet);
    EXPECT_EQ(errorOf([] { Recordset().moveNext(); }), err::ObjectNotSet);
    // Closing again through the other handle must not throw; an exception here would fail the
    // test.
    db.close();
}

// Runs the same statement text repeatedly with new values, then drops and recreates the table
// beneath it. The text must work again on the new table, and after the database is closed it must
// be refused.
TEST_F(DatabaseTest, ExecuteRunsOneTextAgainWithNewValuesAlsoAfterTheTableChanged) {
    Database db = makeNotes(file("again.db"), QString());
    const QString insert = QStringLiteral("INSERT INTO Notes (Body, Tag) VALUES (?, ?)");
    for (const char* body : {"one", "two"}) {
        EXPECT_EQ(db.execute(insert, {QString::fromLatin1(body), QStringLiteral("t")}), 1);
    }
    // A null Tag is stored, whereas the empty string in the next call is refused.
    EXPECT_EQ(errorOf([&] { db.execute(insert, {QStringLiteral("three"), QVariant()}); }), 0);
    EXPECT_EQ(errorOf([&] {
                  db.execute(insert, {QStringLiteral("four"), QStringLiteral("")});
              }),
              platform::dao::err::ZeroLengthString);
    db.execute(QStringLiteral("DROP TABLE Notes"));
    db.createTable(notesTable());
    EXPECT_EQ(db.execute(insert, {QStringLiteral("five"), QStringLiteral("t")}), 1);
    Recordset notes = db.openTable(QStringLiteral("Notes"));
    // The earlier rows went with the dropped table, leaving just the insert made after it.
    EXPECT_EQ(notes.recordCount(), 1);
    EXPECT_EQ(notes.text(1), QStringLiteral("five"));
    notes.close();
    db.close();
    EXPECT_EQ(errorOf([&] {
                  db.execute(insert, {QStringLiteral("six"), QStringLiteral("t")});
              }),
              platform::dao::err::ObjectClosed);
}

TEST_F(DatabaseTest, ReadRowsHandsEachRowOnceWithTheRecordsetsValues) {
    Database db = makeNotes(file("read.db"));
    const QString insert = QStringLiteral("INSERT INTO Notes (Body, Tag, Count) VALUES (?, ?, ?)");
    db.execute(insert, {QStringLiteral("crêpes"), QVariant(), 3});
    db.execute(insert, {QStringLiteral("tea"), QStringLiteral("hot"), 12});
    const QString select =
        QStringLiteral("SELECT Body, Tag, Count, 2.5 FROM Notes WHERE Count > ? ORDER BY Count");

    QStringList seen;
    QList<bool> tagIsNull;
    // Returning true asks for the next row, and readRows itself returns true when it was not
    // stopped. Both counts, 3 and 12, exceed the bound 0, so two rows arrive.
    EXPECT_TRUE(db.readRows(select, {0}, [&](const RowReader& row) {
        seen << QStringList{row.text(0), row.text(1), row.text(2), row.text(3)}.join(QLatin1Char('|'));
        // A null shows as empty text, as in crêpes||3|2.5, so it has to be recognised from the
        // value being invalid.
        tagIsNull << !row.value(1).isValid();
        // The query has four columns, 0 to 3, so 4 is the first index out of range.
        EXPECT_EQ(errorOf([&] { row.value(4); }), err::ItemNotFound);
        return true;
    }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("crêpes||3|2.5"), QStringLiteral("tea|hot|12|2.5")}));
    EXPECT_EQ(tagIsNull, (QList<bool>{true, false}));

    // The same texts as a recordset shows for the same rows.
    Recordset rs = db.openRecordset(select, {0});
    EXPECT_EQ(QStringList({rs.text(0), rs.text(1), rs.text(2), rs.text(3)}).join(QLatin1Char('|')),
              seen.first());
    rs.close();

    int rows = 0;
    // No count exceeds 100: the callback is not called, and running out of rows still returns
    // true.
    EXPECT_TRUE(db.readRows(select, {100}, [&](const RowReader&) { return ++rows > 0; }));
    EXPECT_EQ(rows, 0);
    // Stopped at the first row.
    EXPECT_FALSE(db.readRows(select, {0}, [&](const RowReader&) { return ++rows > 1; }));
    // The first call raises rows to 1, and 1 > 1 is false, so reading stops there and the second
    // row is not visited.
    EXPECT_EQ(rows, 1);
    // A statement that writes is refused, and the count of 2 below shows that nothing was deleted
    // before the refusal.
    EXPECT_EQ(errorOf([&] {
                  db.readRows(QStringLiteral("DELETE FROM Notes"), {}, [](const RowReader&) { return true; });
              }),
              err::ReadOnly);
    EXPECT_EQ(db.openTable(QStringLiteral("Notes")).recordCount(), 2);
    db.close();
    EXPECT_EQ(errorOf([&] { db.readRows(select, {0}, [](const RowReader&) { return true; }); }),
              err::ObjectClosed);
}
