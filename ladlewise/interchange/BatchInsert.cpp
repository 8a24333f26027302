/*
 * Gathers rows as one flat list of values and binds them to a multi-row INSERT with one question
 * mark per value. The text for a full batch is built once, and a shorter last batch gets its own
 * at flush().
 */
#include "interchange/BatchInsert.h"

#include <QStringList>

#include "dao/Database.h"

namespace ladlewise {
namespace {

// Stays below the smallest parameter limit any engine build has (999).
constexpr int kParametersPerStatement = 900;

}  // namespace

// Nine fields give 900 / 9 = 100 rows per statement, five give 180. fieldCount must not be 0.
// statementFor() reads table_ and fieldCount_, so both must stay declared before fullStatement_.
BatchInsert::BatchInsert(platform::dao::Database& db, const QString& table, int fieldCount)
    : db_(db),
      table_(table),
      fieldCount_(fieldCount),
      rowsPerStatement_(qMax(1, kParametersPerStatement / fieldCount)),
      fullStatement_(statementFor(rowsPerStatement_)) {
    pending_.reserve(rowsPerStatement_ * fieldCount_);
}

QString BatchInsert::statementFor(int rows) const {
    QStringList marks;
    for (int i = 0; i < fieldCount_; ++i) {
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList allRows;
    for (int i = 0; i < rows; ++i) {
        allRows << row;
    }
    return QStringLiteral("INSERT INTO [%1] VALUES %2").arg(table_, allRows.join(QLatin1Char(',')));
}

void BatchInsert::add(const QVariantList& values) {
    for (int i = 0; i < fieldCount_; ++i) {
        // Surplus values are dropped, since each row must add exactly fieldCount_ entries to match
        // the question marks.
        pending_ << (i < values.size() ? values[i] : QVariant());
    }
    if (++pendingRows_ == rowsPerStatement_) {
        flush();
    }
}

void BatchInsert::flush() {
    if (pendingRows_ == 0) {
        return;
    }
    db_.execute(pendingRows_ == rowsPerStatement_ ? fullStatement_ : statementFor(pendingRows_), pending_);
    // Reached only when execute() did not throw; after a failure the rows are still pending.
    pending_.clear();
    pendingRows_ = 0;
}

}  // namespace ladlewise
