/*
 * Builds database files and their tables, runs SQL and hands out recordsets, all over one shared
 * Connection. Operations reach it through connection(), which throws for an unset or closed handle
 * before any work starts. A new file is filled under a temporary name in one transaction, closed,
 * moved to its final name and opened again. Transactions share the depth counter kept in the
 * Connection, so copies of a handle nest correctly, and each begin needs one commit or rollback.
 */
#include "Database.h"

#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "Connection.h"
#include "DaoError.h"
#include "RecordsetState.h"
#include "Statement.h"

namespace platform::dao {

namespace {

// Connection::tableDef reads these declarations back, so type names must change in both places.
// Text of size 50 named Title becomes "Title" VARCHAR(50) COLLATE GENERAL; the collation makes
// comparisons and indexes on the column ignore letter case.
QString columnSql(const FieldDef& f) {
    const QString name = quoteIdentifier(f.name);
    switch (f.type) {
        case FieldType::Long:
            // INTEGER PRIMARY KEY makes the column the row id itself, and AUTOINCREMENT keeps ids
            // of deleted rows from being given out again.
            return name + (f.autoIncrement ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")
                                           : QStringLiteral(" INTEGER"));
        case FieldType::Text:
            return name +
                   (f.size > 0 ? QStringLiteral(" VARCHAR(%1)").arg(f.size) : QStringLiteral(" VARCHAR")) +
                   QStringLiteral(" COLLATE GENERAL");
        case FieldType::Memo:
            break;
    }
    return name + QStringLiteral(" LONGTEXT COLLATE GENERAL");
}

// Removes the database with the side files the engine may leave beside it; a name that does not
// exist is passed over.
void removeQuietly(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        QFile::remove(path + QLatin1String(suffix));
    }
}

// Moves the finished file to its name unless something is there already (another program may have
// created the database meanwhile): the existing file wins.
void publish(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The check for an existing target and the rename are one step, so no other program can create
    // the file between them.
    int rc = renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // File systems without an exclusive rename: a hard link fails the same way on an existing name.
        rc = link(source.constData(), target.constData());
        // After the link the file has both names; removing the temporary one completes the move.
        if (rc == 0) {
            unlink(source.constData());
        }
    }
    if (rc != 0) {
        // Saved first, because the removals below may overwrite errno.
        const int error = errno;
        removeQuietly(from);
        if (error == EEXIST) {
            err::raise(err::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(to));
        }
        err::raise(err::CannotOpenFile, QStringLiteral("Cannot create the file '%1'.").arg(to));
    }
}

}  // namespace

Database Database::create(const QString& path, const QString& key,
                          const std::function<void(Database&)>& build) {
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is missing, so a link is tested
    // separately.
    if (info.exists() || info.isSymLink()) {
        err::raise(err::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(path));
    }
    // The same folder keeps the later rename within one file system. A random value of 255 for
    // book.db gives ".book.db.new-00000000000000ff".
    const QString temporary =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() +
        QStringLiteral(".new-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    {
        auto connection = std::make_shared<Connection>(temporary, key, true, false);
        Database db(connection);
        try {
            db.beginTrans();
            // Writes the header page, so even an empty database is a real file.
            db.connection().exec(QStringLiteral("PRAGMA user_version = 1"));
            if (build) {
                build(db);
            }
            db.commitTrans();
            // Closed before publish(), so that the file is complete and no connection still works
            // under the temporary name. Handles that `build` copied share this connection and are
            // closed with it.
            connection->close();
        } catch (...) {
            // Closing with the transaction still open discards it, and the files can then be
            // removed.
            connection->close();
            removeQuietly(temporary);
            throw;
        }
    }
    publish(temporary, info.absoluteFilePath());
    return open(path, key);
}

Database Database::open(const QString& path, const QString& key, bool readOnly) {
    return Database(std::make_shared<Connection>(path, key, false, readOnly));
}

QString Database::cipherVersion() {
    sqlite3* db = nullptr;
    QString version;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return version;
}

// Tells the two unusable states apart: a handle that was never set raises 91, one whose connection
// was closed 3420.
Connection& Database::connection() const {
    if (!connection_) {
        err::raise(err::ObjectNotSet, QStringLiteral("Object variable not set."));
    }
    connection_->ensureOpen();
    return *connection_;
}

bool Database::isOpen() const {
    return connection_ && connection_->isOpen();
}

void Database::close() {
    if (connection_) {
        connection_->close();
    }
}

QString Database::path() const {
    return connection_ ? connection_->path() : QString();
}

void Database::createTable(const TableDef& table) {
    Connection& c = connection();
    // Table names differing just in letter case are the same to SQLite; testing here gives
    // TableExists instead of the engine's general error.
    if (tableNames().contains(table.name, Qt::CaseInsensitive)) {
        err::raise(err::TableExists, QStringLiteral("Table '%1' already exists.").arg(table.name));
    }
    QStringList parts;
    for (const FieldDef& f : table.fields) {
        parts << columnSql(f);
    }
    // A second loop, since SQL wants table constraints after all the columns. Null passes the
    // check, because a comparison with Null is not false; just "" is refused.
    for (const FieldDef& f : table.fields) {
        if (f.type != FieldType::Long && !f.allowZeroLength) {
            parts << QStringLiteral("CONSTRAINT %1 CHECK (%2 <> '')")
                         .arg(quoteIdentifier(zeroLengthCheckName(f.name)), quoteIdentifier(f.name));
        }
    }
    c.exec(QStringLiteral("CREATE TABLE %1 (%2)")
               .arg(quoteIdentifier(table.name), parts.join(QLatin1String(", "))));
}

void Database::createIndex(const IndexDef& index) {
    Connection& c = connection();
    // Index names are unique in the whole database, not per table, so the search is not limited to
    // index.table.
    Statement existing(
        c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"));
    existing.bind({index.name});
    if (existing.step()) {
        err::raise(err::IndexExists, QStringLiteral("Index '%1' already exists.").arg(index.name));
    }
    QStringList fields;
    for (const QString& f : index.fields) {
        fields << quoteIdentifier(f);
    }
    // The index takes each column's declared collation, so a unique index on a Text column made by
    // createTable refuses "soup" beside "Soup".
    c.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
               .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(index.name),
                    quoteIdentifier(index.table), fields.join(QLatin1String(", "))));
}

QStringList Database::tableNames() const {
    // Leaves out the engine's own tables, such as sqlite_sequence, which AUTOINCREMENT creates.
    // substr is used where LIKE would follow the program's own wildcards.
    Statement s(connection(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                             "substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid"));
    QStringList names;
    while (s.step()) {
        names << s.value(0).toString();
    }
    return names;
}

TableDef Database::tableDef(const QString& table) const {
    return connection().tableDef(table);
}

std::vector<IndexDef> Database::indexes(const QString& table) const {
    Connection& c = connection();
    // Indexes the engine makes itself for constraints have no SQL text and are left out.
    Statement list(c, QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND "
                                     "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"));
    list.bind({table});
    std::vector<IndexDef> result;
    while (list.step()) {
        IndexDef def;
        def.name = list.value(0).toString();
        def.table = list.value(1).toString();
        // The stored SQL is the source for uniqueness; it begins as createIndex wrote it.
        def.unique = list.value(2).toString().startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive);
        Statement info(c, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(def.name)));
        while (info.step()) {
            def.fields << info.value(2).toString();
        }
        result.push_back(def);
    }
    return result;
}

qint64 Database::execute(const QString& sql, const QVariantList& params) {
    Connection& c = connection();
    Statement& s = c.reusable(sql);
    s.bind(params);
    while (s.step()) {
    }
    // The statement stays in the collection, so it is reset to end its run and be ready for the
    // next use of the same text.
    s.reset();
    // Counts the latest INSERT, UPDATE or DELETE on the connection, so it must be read before
    // another write runs.
    return sqlite3_changes(c.handle());
}

Recordset Database::openTable(const QString& table) {
    // Called for its checks: an unset or closed handle throws before a recordset is built.
    connection();
    return Recordset(RecordsetState::forTable(connection_, table));
}

Recordset Database::openRecordset(const QString& sql, const QVariantList& params) {
    connection();
    return Recordset(RecordsetState::forQuery(connection_, sql, params));
}

bool Database::readRows(const QString& sql, const QVariantList& params,
                        const std::function<bool(const RowReader& row)>& row) {
    Connection& c = connection();
    // A statement of its own, not a kept one, so `row` may run the same SQL again without
    // disturbing this reading.
    Statement s(c, sql);
    // Tested before the first step, so a writing statement is refused before it changes anything.
    if (!sqlite3_stmt_readonly(s.handle())) {
        err::raise(err::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    }
    s.bind(params);
    // The reader refers to this statement and shows whichever row it stands on, so `row` must not
    // keep it.
    const RowReader reader(s);
    while (s.step()) {
        if (!row(reader)) {
            return false;
        }
    }
    return true;
}

// With three columns, 0 to 2 pass and 3 or -1 raises ItemNotFound before the statement is asked.
int RowReader::checked(int ordinal) const {
    if (ordinal < 0 || ordinal >= statement_.columnCount()) {
        err::raise(err::ItemNotFound, QStringLiteral("Item not found in this collection: %1.").arg(ordinal));
    }
    return ordinal;
}

QVariant RowReader::value(int ordinal) const {
    return statement_.value(checked(ordinal));
}

QString RowReader::text(int ordinal) const {
    return statement_.text(checked(ordinal));
}

void Database::beginTrans() {
    Connection& c = connection();
    int& depth = c.transactionDepth();
    // Depth 0 opens the real transaction, depth 1 sets savepoint level1, depth 2 level2. The
    // counter grows after the SQL succeeded, so a refused lock leaves it unchanged.
    c.exec(depth == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT level%1").arg(depth));
    ++depth;
}

void Database::commitTrans() {
    Connection& c = connection();
    int& depth = c.transactionDepth();
    if (depth == 0) {
        err::raise(err::NoTransaction, QStringLiteral("Commit without a transaction."));
    }
    // The innermost savepoint is numbered one below the depth: at depth 3 this releases level2.
    // Its changes become permanent with the outermost COMMIT.
    c.exec(depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE level%1").arg(depth - 1));
    --depth;
}

void Database::rollback() {
    Connection& c = connection();
    int& depth = c.transactionDepth();
    if (depth == 0) {
        err::raise(err::NoTransaction, QStringLiteral("Rollback without a transaction."));
    }
    if (depth == 1) {
        c.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE then removes
        // it, so the engine's nesting matches the counter.
        c.exec(QStringLiteral("ROLLBACK TO level%1").arg(depth - 1));
        c.exec(QStringLiteral("RELEASE level%1").arg(depth - 1));
    }
    --depth;
}

Transaction::Transaction(Database& db) : db_(db) {
    // If this throws, the object was never built and its destructor does not run, so nothing is
    // rolled back that was not begun.
    db_.beginTrans();
}

Transaction::~Transaction() {
    if (!done_) {
        // An exception leaving a destructor would end the program, so the error is caught here.
        try {
            db_.rollback();
        } catch (const VbError&) {
            // The connection was closed meanwhile: nothing is left to undo.
        }
    }
}

void Transaction::commit() {
    db_.commitTrans();
    // Set after the commit succeeded: when commitTrans() throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace platform::dao
