#pragma once

// Table, field and index definitions of the database layer. Field order is part of a file's format:
// readers address fields by ordinal, so a table keeps its fields in the order they were defined.

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::dao {

enum class FieldType {
    Long,  // signed 32-bit integer
    Text,  // short text
    Memo,  // long text
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Memo;
    bool allowZeroLength = true;  // text fields only: false refuses "" (error 3315)
    bool autoIncrement = false;   // Long only, at most one per table: the engine numbers new rows
    int size = 0;                 // Text only: 0 means the engine's default size, which has no limit

    bool operator==(const FieldDef& o) const {
        return name == o.name && type == o.type && allowZeroLength == o.allowZeroLength &&
               autoIncrement == o.autoIncrement && size == o.size;
    }
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
};

struct IndexDef {
    QString name;
    QString table;
    QStringList fields;
    bool unique = false;
};

}  // namespace platform::dao
