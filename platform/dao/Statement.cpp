/*
 * Runs one prepared SQLite statement from compilation to finalizing. The constructor compiles the
 * text, bind rewinds the statement and loads its parameters, and step advances it row by row. The
 * column readers look at the row the last step produced, so values may be read only after step
 * returned true. Failures in compiling, binding and stepping go to the connection's fail, and a
 * step of a writing statement is also announced through noteWrite.
 */
#include "Statement.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>

#include "Connection.h"

namespace platform::dao {

Statement::Statement(Connection& connection, const QString& sql) : connection_(connection) {
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(connection.handle(), text.constData(), text.size(), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the handle is released here
        // before the error is raised. Finalizing a null handle does nothing.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        connection.fail(rc);
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// Values beyond the statement's parameters are ignored, and parameters beyond the values stay Null
// because the old bindings are cleared first.
void Statement::bind(const QVariantList& values) {
    // SQLite refuses to bind while a statement is in the middle of its rows. The reset keeps the
    // old bindings, hence the separate clearing.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    const int count = sqlite3_bind_parameter_count(stmt_);
    for (int i = 0; i < values.size() && i < count; ++i) {
        const QVariant& v = values[i];
        int rc = SQLITE_OK;
        switch (v.typeId()) {
            case QMetaType::UnknownType:
                rc = sqlite3_bind_null(stmt_, i + 1);
                break;
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy, as the local bytes are gone at
                // the end of this case.
                rc = sqlite3_bind_blob(stmt_, i + 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
                break;
            }
        }
        if (rc != SQLITE_OK) {
            connection_.fail(rc);
        }
    }
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    // Noted before the result is examined, so a write that fails counts too.
    if (!sqlite3_stmt_readonly(stmt_)) {
        connection_.noteWrite();
    }
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // The step's own code is generic after a failure; reset returns the specific one.
    const int specific = sqlite3_reset(stmt_);
    // fail has to leave by an exception, since no result is returned after it.
    connection_.fail(specific != SQLITE_OK ? specific : rc);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Statement::columnTable(int i) const {
    // SQLite gives a null pointer for an expression, and fromUtf8 turns that into an empty string.
    return QString::fromUtf8(sqlite3_column_table_name(stmt_, i));
}

QString Statement::columnOrigin(int i) const {
    return QString::fromUtf8(sqlite3_column_origin_name(stmt_, i));
}

// The type stored in this row decides, not the declared column type, so one column can give
// different QVariant types from row to row. An integer comes back as qlonglong whatever type was
// bound.
QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, i));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(stmt_, i);
            return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, i)));
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
            // The byte count is read after the text has been fetched as UTF-8, so it fits that
            // form. An explicit length also keeps embedded zero characters.
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i)));
        }
    }
}

// Values stored as something other than text go through value, so the integer 42 gives "42".
QString Statement::text(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                     sqlite3_column_bytes(stmt_, i));
        default:
            return value(i).toString();
    }
}

}  // namespace platform::dao
