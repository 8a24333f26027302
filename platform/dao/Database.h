#pragma once

// The recipe program's database engine: a small DAO-like layer over SQLCipher.
//
// Files are SQLite databases, encrypted with a key when one is given (the database password) and plain
// without one (exchange files). Handles are cheap values that share the open connection, like object
// references: copying a Database or Recordset copies the reference; a default-constructed one is "Nothing"
// and any use of it throws error 91. Closing the database makes every recordset on it throw 3420.
// A handle, its copies and its recordsets serve one thread at a time (the engine takes no lock per call);
// another thread opens the file again for its own handle.
//
// Text rules (GeneralText.h): every text comparison ignores letter case, non-ASCII letters too; LIKE uses
// the classic wildcards * ? # [..]. Values that come from the user or from stored text are always bound
// parameters ("?" in the SQL text, values in the list), never spliced into SQL.
//
// Stored order is insertion order (the row id). Every failure throws platform::VbError with a classic
// number (DaoError.h): 3204 creating a file that exists, 3024 opening one that does not, 3031 a wrong
// key, 3021 no current record, 3078 no such table, ...

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "Recordset.h"
#include "Schema.h"

namespace platform::dao {

class Connection;
class Statement;

// The current row of Database::readRows: fields by ordinal, in the order the SELECT lists them.
// An ordinal out of range throws 3265.
class RowReader {
public:
    QVariant value(int ordinal) const;
    // The value as text; Null gives "".
    QString text(int ordinal) const;

private:
    friend class Database;
    explicit RowReader(const Statement& statement) : statement_(statement) {}
    int checked(int ordinal) const;

    const Statement& statement_;
};

class Database {
public:
    Database() = default;

    // Creates a new database file at path, whole or not at all: `build` (tables, indexes, first rows)
    // runs inside one transaction on a private file in the same folder, which is renamed to path only when
    // everything succeeded. A failure leaves no file behind and is thrown. An existing path throws 3204
    // (also when another program created it meanwhile); a missing folder 3044; an unwritable one 3051.
    // The key encrypts the file; an empty key makes a plain file. Returns the new file opened read-write.
    static Database create(const QString& path, const QString& key,
                           const std::function<void(Database&)>& build = {});
    // Opens an existing file, shared with other connections. A missing file throws 3024; a key that does
    // not open it 3031 (found by a probe read here, not at the first query); a non-database 3343.
    static Database open(const QString& path, const QString& key = QString(), bool readOnly = false);
    // The SQLCipher version the program runs on; empty if the library were plain SQLite.
    static QString cipherVersion();

    bool isSet() const { return connection_ != nullptr; }
    bool isOpen() const;
    // Closes the file; every recordset on it becomes unusable. Closing twice is harmless.
    void close();
    QString path() const;

    // Definitions. Fields keep their order; an existing table or index throws 3010.
    void createTable(const TableDef& table);
    void createIndex(const IndexDef& index);
    // Tables in creation order (internal tables left out).
    QStringList tableNames() const;
    TableDef tableDef(const QString& table) const;
    std::vector<IndexDef> indexes(const QString& table) const;

    // Runs one SQL statement with "?" parameters bound from `params`; returns the rows it changed.
    qint64 execute(const QString& sql, const QVariantList& params = {});

    // A table recordset: every row of the table in stored order (or in the order of its index, see
    // Recordset::setIndex); updatable; offers Seek.
    Recordset openTable(const QString& table);
    // A query recordset on a SELECT. A SELECT of the columns of one table (no DISTINCT, GROUP BY,
    // JOIN or UNION) is updatable like a dynaset: AddNew, Edit, Update and Delete write to that table,
    // and rows added through it join the set whatever the WHERE clause says. Any other SELECT is a
    // read-only snapshot (writes throw 3027).
    Recordset openRecordset(const QString& sql, const QVariantList& params = {});
    // Reads the rows of a SELECT once, front to back, handing each to `row` as it is read: no recordset
    // is built, which makes this the quick way through many rows that are only looked at. `row` returns
    // whether to go on; readRows returns false when it stopped the reading. A statement that would
    // write throws 3027.
    bool readRows(const QString& sql, const QVariantList& params,
                  const std::function<bool(const RowReader& row)>& row);

    // Transactions nest; the outermost takes the write lock at once, so two programs cannot both read a
    // value and then write it. rollback() undoes the innermost level.
    void beginTrans();
    void commitTrans();
    void rollback();

private:
    explicit Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
    Connection& connection() const;

    std::shared_ptr<Connection> connection_;
};

// Scope guard for one transaction: rolled back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace platform::dao
