#pragma once

// One prepared SQL statement with bound parameters (internal to the database layer).

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::dao {

class Connection;

class Statement {
public:
    // Throws the mapped engine error when the text does not compile.
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to the parameters 1..n: an invalid QVariant is Null.
    void bind(const QVariantList& values);
    // True when a row is available; false when the statement is done.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    // The table and column a result column comes from; empty for expressions.
    QString columnTable(int i) const;
    QString columnOrigin(int i) const;
    QVariant value(int i) const;
    // The value as text without passing through a QVariant; Null gives "".
    QString text(int i) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace platform::dao
