#pragma once

#include <QString>
#include <QVariantList>

namespace platform::dao {
class Database;
}

namespace ladlewise {

// Appends rows to one table by field position, many rows per statement. Rows reach the table when the
// batch fills and at flush(); the caller flushes before it commits or reads the table.
class BatchInsert {
public:
    BatchInsert(platform::dao::Database& db, const QString& table, int fieldCount);
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // `values` holds one value per field, in field order; a missing value is Null.
    void add(const QVariantList& values);
    void flush();

private:
    QString statementFor(int rows) const;

    platform::dao::Database& db_;
    QString table_;
    int fieldCount_;
    int rowsPerStatement_;
    int pendingRows_ = 0;
    QVariantList pending_;
    QString fullStatement_;
};

}  // namespace ladlewise
