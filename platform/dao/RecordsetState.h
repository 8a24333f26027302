#pragma once

// The shared state behind Recordset handles (internal to the database layer).

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "Recordset.h"
#include "Schema.h"
#include "Statement.h"

namespace platform::dao {

class Connection;

struct RecordsetState {
    // One row of the set. Rows of a table are known by their row id and read in batches when the
    // position lands on them; values read before the last write through the connection are read again.
    // Rows of a snapshot carry their values.
    struct Row {
        qint64 rowid = 0;
        bool deleted = false;
        quint64 generation = 0;  // the connection's generation when the values were read
        QVariantList values;
    };

    std::shared_ptr<Connection> connection;
    bool closed = false;
    bool isTable = false;
    bool updatable = false;
    bool snapshot = false;
    bool keysLoaded = true;        // a table reads its row ids at the first use that needs them
    QString table;                 // the table written to, when updatable
    QStringList names;             // field names as the set shows them
    QStringList columns;           // the table columns behind them, when updatable
    std::vector<FieldType> types;  // their declared types, when updatable
    std::vector<Row> rows;
    int position = -1;  // -1 before the first row, rows.size() after the last
    int live = 0;       // rows not deleted
    Recordset::EditMode mode = Recordset::EditMode::None;
    QVariantList buffer;
    std::vector<bool> changed;
    qint64 lastModifiedRowid = 0;
    bool hasLastModified = false;
    QString indexName;
    QStringList indexFields;
    bool noMatch = false;
    std::unique_ptr<Statement> fetch;  // reads a batch of rows by row id

    // Reads the row ids of a table in stored order (or index order) when not yet done.
    void ensureKeys();
    // Reads the stale rows from `position` on, a batch at once; rows gone from the table become deleted.
    void load(int position);

    // Creates the state for a table, or for a SELECT (updatable when it reads the columns of one table).
    static std::shared_ptr<RecordsetState> forTable(std::shared_ptr<Connection> connection,
                                                    const QString& table);
    static std::shared_ptr<RecordsetState> forQuery(std::shared_ptr<Connection> connection,
                                                    const QString& sql, const QVariantList& params);
};

}  // namespace platform::dao
