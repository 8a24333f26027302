#pragma once

// One open SQLCipher connection, shared by a Database handle and every recordset opened on it
// (internal to the database layer). Closing it makes every handle on it report "closed".

#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Schema.h"
#include "Statement.h"

struct sqlite3;

namespace platform::dao {

class Connection {
public:
    // Opens the file at path (created only when `create` is set) with the key (empty: no encryption),
    // registers the text rules and runs a probe read, so a wrong key fails here and not at the first query.
    Connection(const QString& path, const QString& key, bool create, bool readOnly);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return readOnly_; }
    void close();
    // Throws ObjectClosed when the connection was closed.
    void ensureOpen() const;

    // Throws the error the engine's code stands for, with its message.
    [[noreturn]] void fail(int rc) const;
    void exec(const QString& sql);

    int& transactionDepth() { return transactionDepth_; }

    // Grows with every write made through this connection: rows read before it may be stale.
    quint64 generation() const { return generation_; }
    void noteWrite() { ++generation_; }
    // A statement prepared once for its text and kept for the next use while the connection is open, so
    // statements run many times (inserts of a long import) are not compiled again each time.
    Statement& reusable(const QString& sql);

    // The declared fields of a table, in their order; throws TableNotFound.
    TableDef tableDef(const QString& table);

private:
    sqlite3* db_ = nullptr;
    QString path_;
    QString key_;
    bool readOnly_ = false;
    int transactionDepth_ = 0;
    quint64 generation_ = 1;
    std::unordered_map<QString, std::unique_ptr<Statement>> reusable_;
};

// An identifier quoted for SQL whatever characters it holds.
QString quoteIdentifier(const QString& name);
// The name of the check that refuses "" in a field.
QString zeroLengthCheckName(const QString& field);

}  // namespace platform::dao
