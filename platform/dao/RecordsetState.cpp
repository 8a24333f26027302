/*
 * Builds the state behind a recordset and fills its rows on demand. A table starts with no keys
 * read; ensureKeys() lists its rowids later, in index order if one is set. A query runs at once
 * and becomes either a list of rowids in one table, which can be written back, or a snapshot
 * holding all values. For sets with rowids, load() fetches values in batches and uses the
 * connection's generation number to tell which rows are stale.
 */
#include "RecordsetState.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "Connection.h"
#include "DaoError.h"

namespace platform::dao {

namespace {

// Rows read by one statement: each statement takes and drops the file's read lock, which costs more than
// reading a row.
constexpr int batchSize = 128;

QString fetchSql(const QString& table, const QStringList& columns) {
    // The rowid comes first, so field values start at column 1 of the result.
    QStringList quoted{QStringLiteral("rowid")};
    for (const QString& c : columns) {
        quoted << quoteIdentifier(c);
    }
    // The number of placeholders is fixed, so one prepared statement serves every batch; load()
    // must bind exactly batchSize values.
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
        .arg(quoted.join(QLatin1String(", ")), quoteIdentifier(table),
             QStringList(batchSize, QStringLiteral("?")).join(QLatin1String(", ")));
}

FieldType typeOf(const TableDef& def, const QString& column) {
    for (const FieldDef& f : def.fields) {
        if (f.name.compare(column, Qt::CaseInsensitive) == 0) {
            return f.type;
        }
    }
    // A column without a definition counts as text, so setValue() will not demand a number for it.
    return FieldType::Memo;
}

// A SELECT whose rows each stand for one row of one table: only then can writes go back to that table.
bool mayBeUpdatable(const QString& sql) {
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    // This looks at the words alone, so JOIN inside a quoted string also rules a query out; it
    // then merely becomes a snapshot.
    static const QRegularExpression grouped(
        QStringLiteral(
            "^\\s*SELECT\\s+(DISTINCT|ALL)\\b|\\b(GROUP\\s+BY|HAVING|UNION|INTERSECT|EXCEPT|JOIN)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch() && !grouped.match(sql).hasMatch();
}

}  // namespace

std::shared_ptr<RecordsetState> RecordsetState::forTable(std::shared_ptr<Connection> connection,
                                                         const QString& table) {
    const TableDef def = connection->tableDef(table);
    auto state = std::make_shared<RecordsetState>();
    state->connection = std::move(connection);
    state->isTable = true;
    state->updatable = !state->connection->isReadOnly();
    state->table = def.name;
    for (const FieldDef& f : def.fields) {
        state->names << f.name;
        state->columns << f.name;
        state->types.push_back(f.type);
    }
    // Reading the keys waits for first use, so a setIndex() right after opening reads them once,
    // in index order, and not first by rowid.
    state->keysLoaded = false;
    state->fetch = std::make_unique<Statement>(*state->connection, fetchSql(def.name, state->columns));
    return state;
}

std::shared_ptr<RecordsetState> RecordsetState::forQuery(std::shared_ptr<Connection> connection,
                                                         const QString& sql, const QVariantList& params) {
    auto state = std::make_shared<RecordsetState>();
    state->connection = std::move(connection);
    Connection& c = *state->connection;

    std::unique_ptr<Statement> keyed;
    if (mayBeUpdatable(sql) && !c.isReadOnly()) {
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString withRowid = sql;
        // The pattern is anchored to the start, so only the outer SELECT gets the extra column and
        // a subquery stays as it is.
        withRowid.replace(select, QStringLiteral("SELECT _ROWID_, "));
        try {
            keyed = std::make_unique<Statement>(c, withRowid);
        } catch (const VbError&) {
            keyed.reset();  // an ambiguous row id (several tables): a snapshot then
        }
        if (keyed) {
            const QString table = keyed->columnTable(0);
            bool oneTable = !table.isEmpty();
            for (int i = 1; i < keyed->columnCount() && oneTable; ++i) {
                // Each column must come straight from the rowid's table. One computed column, such
                // as a + 1, has no origin and makes the whole set a snapshot.
                oneTable = keyed->columnTable(i) == table && !keyed->columnOrigin(i).isEmpty();
            }
            if (!oneTable) {
                keyed.reset();
            }
        }
    }

    if (keyed) {
        const TableDef def = c.tableDef(keyed->columnTable(0));
        state->updatable = true;
        state->table = def.name;
        // Column 0 is the added rowid and is hidden from the caller. Names may be aliases, so the
        // real column names are kept beside them for the SQL that fetches and writes.
        for (int i = 1; i < keyed->columnCount(); ++i) {
            state->names << keyed->columnName(i);
            state->columns << keyed->columnOrigin(i);
            state->types.push_back(typeOf(def, keyed->columnOrigin(i)));
        }
        keyed->bind(params);
        while (keyed->step()) {
            // Only the rowid is kept; values stay empty until load() reaches the row.
            state->rows.push_back(Row{keyed->value(0).toLongLong(), false, 0, {}});
        }
        state->fetch = std::make_unique<Statement>(c, fetchSql(def.name, state->columns));
    } else {
        state->snapshot = true;
        Statement plain(c, sql);
        for (int i = 0; i < plain.columnCount(); ++i) {
            state->names << plain.columnName(i);
        }
        plain.bind(params);
        while (plain.step()) {
            // A snapshot row has no rowid to go back to, so its values are copied now and are not
            // refreshed later.
            Row row{0, false, 0, {}};
            for (int i = 0; i < plain.columnCount(); ++i) {
                row.values << plain.value(i);
            }
            state->rows.push_back(std::move(row));
        }
    }
    state->live = static_cast<int>(state->rows.size());
    state->position = state->rows.empty() ? -1 : 0;
    return state;
}

void RecordsetState::ensureKeys() {
    if (keysLoaded) {
        return;
    }
    keysLoaded = true;
    QStringList order;
    for (const QString& f : indexFields) {
        order << quoteIdentifier(f);
    }
    // The rowid settles the order of rows with equal keys, and is the whole order when no index is
    // set.
    order << QStringLiteral("rowid");
    Statement keys(*connection, QStringLiteral("SELECT rowid FROM %1 ORDER BY %2")
                                    .arg(quoteIdentifier(table), order.join(QLatin1String(", "))));
    rows.clear();
    while (keys.step()) {
        rows.push_back(Row{keys.value(0).toLongLong(), false, 0, {}});
    }
    live = static_cast<int>(rows.size());
    // Reading the keys also resets the position, to the first row or to -1 for an empty table.
    position = rows.empty() ? -1 : 0;
}

void RecordsetState::load(int from) {
    const quint64 now = connection->generation();
    if (rows[from].deleted || rows[from].generation == now) {
        return;
    }
    std::vector<int> batch;
    // Reads ahead only, and skips rows that are still fresh. Walking forward from row 0 fetches 0
    // to 127, then the next batch at 128; walking back from a freshly loaded row 500 fetches row
    // 499 alone.
    const int end = std::min(static_cast<int>(rows.size()), from + batchSize);
    for (int i = from; i < end; ++i) {
        if (!rows[i].deleted && rows[i].generation != now) {
            batch.push_back(i);
        }
    }
    if (batch.empty()) {
        return;
    }
    QVariantList ids;
    for (int i : batch) {
        ids << rows[i].rowid;
    }
    // Unused placeholders repeat the first rowid, since a repeated value in an IN list does not
    // return the row twice. A batch of 50 rows gets 78 repeats.
    while (ids.size() < batchSize) {
        ids << ids.first();
    }
    fetch->bind(ids);
    // IN returns rows in no promised order and leaves out missing ones, so the results are matched
    // to the batch by rowid.
    QHash<qint64, QVariantList> found;
    while (fetch->step()) {
        QVariantList values;
        for (int c = 1; c <= columns.size(); ++c) {
            values << fetch->value(c);
        }
        found.insert(fetch->value(0).toLongLong(), values);
    }
    // Ends the read, so the file's read lock is not held until the next batch.
    fetch->reset();
    for (int i : batch) {
        Row& row = rows[i];
        const auto it = found.constFind(row.rowid);
        if (it == found.constEnd()) {
            // Affects every row of the batch, so recordCount() can drop for rows the position has
            // not reached yet.
            row.deleted = true;  // deleted through another recordset or connection
            --live;
        } else {
            row.values = *it;
            row.generation = now;
        }
    }
}

}  // namespace platform::dao
