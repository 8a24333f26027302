/*
 * Moves through, reads and writes a set of rows held in a state that copies of a Recordset share.
 * All methods here but isOpen and close pass through state(), which raises an error if the set
 * cannot be used. Moves only change an index into the row list and drop a pending edit; values are
 * fetched later, when currentRow() is asked for them. Writes collect in a buffer between addNew()
 * or edit() and update(), which turns the changed fields into one SQL statement. Deleted rows stay
 * in the list, flagged, so indexes and the bookmarks made from them keep their meaning.
 */
#include "Recordset.h"

#include <sqlcipher/sqlite3.h>

#include <cmath>

#include "Connection.h"
#include "DaoError.h"
#include "RecordsetState.h"

namespace platform::dao {

namespace {

using Row = RecordsetState::Row;

[[noreturn]] void noCurrentRecord() {
    err::raise(err::NoCurrentRecord, QStringLiteral("No current record."));
}

[[noreturn]] void readOnly() {
    err::raise(err::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
}

// False before the first row and after the last, but true on a deleted row, since the position
// stays there until a move.
bool onRow(const RecordsetState& s) {
    return s.position >= 0 && s.position < static_cast<int>(s.rows.size());
}

// The value converted to what the field's type stores; text that is no number cannot go into a Long.
QVariant forField(FieldType type, const QVariant& v, const QString& name) {
    // An invalid QVariant is Null and is stored as such, whatever the field's type.
    if (!v.isValid()) {
        return v;
    }
    if (type != FieldType::Long) {
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString());
    }
    // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3. Text takes the path below instead, where "2.5" is a conversion error.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        return QVariant(static_cast<qlonglong>(std::llround(v.toDouble())));
    }
    // Spaces around the number are accepted, so " 42 " gives 42; empty text is no number and
    // raises the error. The limits are those of a 32-bit integer, although the value travels as 64
    // bits.
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX) {
        err::raise(err::TypeConversion,
                   QStringLiteral("Data type conversion error in field '%1'.").arg(name));
    }
    return QVariant(n);
}

}  // namespace

// The order of the checks matters: the pointer is tested before it is followed, and a closed
// recordset reports its own error before the connection gets to report one.
RecordsetState& Recordset::state() const {
    if (!state_) {
        err::raise(err::ObjectNotSet, QStringLiteral("Object variable not set."));
    }
    if (state_->closed) {
        err::raise(err::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    }
    state_->connection->ensureOpen();
    return *state_;
}

bool Recordset::isOpen() const {
    return state_ && !state_->closed && state_->connection->isOpen();
}

void Recordset::close() {
    if (state_ && !state_->closed) {
        // The state itself lives on for the other handles, which find this flag and raise
        // ObjectClosed. Statement and rows are freed now, not when the last handle goes.
        state_->closed = true;
        state_->fetch.reset();
        state_->rows.clear();
    }
}

bool Recordset::bof() const {
    RecordsetState& s = state();
    s.ensureKeys();
    // With no live row left the set is both bof and eof, but only once the position is off the
    // rows: after the last remaining row is deleted, both stay false until a move.
    return s.position < 0 || (s.live == 0 && !onRow(s));
}

bool Recordset::eof() const {
    RecordsetState& s = state();
    s.ensureKeys();
    return s.position >= static_cast<int>(s.rows.size()) || (s.live == 0 && !onRow(s));
}

int Recordset::recordCount() const {
    RecordsetState& s = state();
    s.ensureKeys();
    return s.live;
}

namespace {

// Lands on row i (or before/after the set); the row is read again from the file when next used.
void land(RecordsetState& s, int i) {
    // Each move ends here, so this one line is what drops a pending addNew() or edit().
    s.mode = Recordset::EditMode::None;
    s.position = i;
}

// Steps over deleted rows in either direction. The result can be -1 or rows.size(), which are the
// bof and eof positions; with rows 0 to 3 and row 2 deleted, stepping forward from 1 gives 3, and
// from 3 gives 4.
int nextLive(const RecordsetState& s, int from, int step) {
    int i = from + step;
    while (i >= 0 && i < static_cast<int>(s.rows.size()) && s.rows[i].deleted) {
        i += step;
    }
    return i;
}

// The current row with its values, or the error a read off a row raises.
Row& currentRow(RecordsetState& s) {
    s.ensureKeys();
    if (!onRow(s)) {
        noCurrentRecord();
    }
    // A snapshot already holds its values; other sets fetch them here, or again if a write has
    // made them stale.
    if (!s.snapshot) {
        s.load(s.position);
    }
    Row& row = s.rows[s.position];
    // Tested after load(), because load() may be what discovers that the row is gone from the
    // file.
    if (row.deleted) {
        err::raise(err::RecordDeleted, QStringLiteral("Record is deleted."));
    }
    return row;
}

int ordinalOf(const RecordsetState& s, const QString& name) {
    // If a query returns the same name twice, the leftmost field wins; the others can be reached
    // only by ordinal.
    for (int i = 0; i < s.names.size(); ++i) {
        if (s.names[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    err::raise(err::ItemNotFound, QStringLiteral("Item not found in this collection: '%1'.").arg(name));
}

void checkOrdinal(const RecordsetState& s, int ordinal) {
    if (ordinal < 0 || ordinal >= s.names.size()) {
        err::raise(err::ItemNotFound, QStringLiteral("Item not found in this collection: %1.").arg(ordinal));
    }
}

}  // namespace

void Recordset::moveFirst() {
    RecordsetState& s = state();
    s.ensureKeys();
    if (s.live == 0) {
        noCurrentRecord();
    }
    // Starting one place outside the list lets nextLive() test the first row too, which may itself
    // be deleted. moveLast() does the same from the other end.
    land(s, nextLive(s, -1, 1));
}

void Recordset::moveLast() {
    RecordsetState& s = state();
    s.ensureKeys();
    if (s.live == 0) {
        noCurrentRecord();
    }
    land(s, nextLive(s, static_cast<int>(s.rows.size()), -1));
}

void Recordset::moveNext() {
    // Raises only when already at eof. From the last live row the move succeeds and lands on
    // rows.size(), which makes eof true; from bof it lands on the first live row.
    if (eof()) {
        noCurrentRecord();
    }
    RecordsetState& s = state();
    land(s, std::min(nextLive(s, s.position, 1), static_cast<int>(s.rows.size())));
}

void Recordset::movePrevious() {
    if (bof()) {
        noCurrentRecord();
    }
    RecordsetState& s = state();
    land(s, std::max(nextLive(s, s.position, -1), -1));
}

int Recordset::fieldCount() const {
    return static_cast<int>(state().names.size());
}

QString Recordset::fieldName(int ordinal) const {
    const RecordsetState& s = state();
    checkOrdinal(s, ordinal);
    return s.names[ordinal];
}

QStringList Recordset::fieldNames() const {
    return state().names;
}

QVariant Recordset::value(int ordinal) const {
    RecordsetState& s = state();
    checkOrdinal(s, ordinal);
    // While an edit is pending, reads see the buffer: the values set so far, and for a new row
    // Null in fields not yet set. No current row is needed then, so this also works after addNew()
    // on an empty set.
    if (s.mode != EditMode::None) {
        return s.buffer[ordinal];
    }
    return currentRow(s).values[ordinal];
}

QVariant Recordset::value(const QString& name) const {
    return value(ordinalOf(state(), name));
}

QString Recordset::text(int ordinal) const {
    const QVariant v = value(ordinal);
    return v.isValid() ? v.toString() : QString();
}

QString Recordset::text(const QString& name) const {
    return text(ordinalOf(state(), name));
}

bool Recordset::updatable() const {
    return state().updatable;
}

Recordset::EditMode Recordset::editMode() const {
    return state().mode;
}

void Recordset::addNew() {
    RecordsetState& s = state();
    if (!s.updatable) {
        readOnly();
    }
    s.mode = EditMode::AddNew;
    // One invalid QVariant per field, so the new row starts as all Null. The position is left
    // alone.
    s.buffer = QVariantList(s.names.size());
    s.changed.assign(s.names.size(), false);
}

void Recordset::edit() {
    RecordsetState& s = state();
    if (!s.updatable) {
        readOnly();
    }
    // Any earlier edit is dropped first and the mode becomes Edit only at the end, so if
    // currentRow() raises, no half-started edit remains.
    s.mode = EditMode::None;
    s.buffer = currentRow(s).values;
    s.changed.assign(s.names.size(), false);
    s.mode = EditMode::Edit;
}

void Recordset::setValue(int ordinal, const QVariant& v) {
    RecordsetState& s = state();
    checkOrdinal(s, ordinal);
    if (s.mode == EditMode::None) {
        err::raise(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    // Converted before the field is marked: if the conversion raises, the buffer and the flag keep
    // their earlier state and the edit goes on.
    s.buffer[ordinal] = forField(s.types[ordinal], v, s.names[ordinal]);
    s.changed[ordinal] = true;
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    setValue(ordinalOf(state(), name), v);
}

void Recordset::update() {
    RecordsetState& s = state();
    Connection& c = *s.connection;
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < s.names.size(); ++i) {
        // Only fields given to setValue() are written, so the others get their table defaults on
        // insert and keep what the file holds on update. The mode is tested first because changed
        // is filled only by addNew() and edit().
        if (s.mode != EditMode::None && s.changed[i]) {
            columns << quoteIdentifier(s.columns[i]);
            values << s.buffer[i];
        }
    }
    if (s.mode == EditMode::AddNew) {
        QString sql;
        // SQL has no INSERT with an empty column list, so a new row without any set field needs
        // this form.
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(s.table));
        } else {
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(s.table), columns.join(QLatin1String(", ")),
                           QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        }
        Statement insert(c, sql);
        insert.bind(values);
        insert.step();
        s.lastModifiedRowid = sqlite3_last_insert_rowid(c.handle());
        s.hasLastModified = true;
        // The new row goes to the end of the list whatever the index order, which leaves existing
        // bookmarks valid. If the keys are not read yet, ensureKeys() will find the row in the
        // table, and adding it here would be pointless.
        if (s.keysLoaded) {
            s.rows.push_back(Row{s.lastModifiedRowid, false, 0, {}});
            ++s.live;
        }
    } else if (s.mode == EditMode::Edit) {
        Row& row = s.rows[s.position];
        if (!columns.isEmpty()) {
            QStringList assignments;
            for (const QString& column : columns) {
                assignments << column + QStringLiteral(" = ?");
            }
            Statement change(c, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(quoteIdentifier(s.table), assignments.join(QLatin1String(", "))));
            // The rowid must come last, to match the final placeholder after those of the
            // assignments.
            values << row.rowid;
            change.bind(values);
            change.step();
            // No row changed means the rowid no longer exists. The row is flagged and the edit
            // ended before the error is raised, so the recordset can be used on.
            if (sqlite3_changes(c.handle()) == 0) {
                row.deleted = true;
                --s.live;
                s.mode = EditMode::None;
                err::raise(err::RecordDeleted, QStringLiteral("Record is deleted."));
            }
        }
        s.lastModifiedRowid = row.rowid;
        s.hasLastModified = true;
    } else {
        err::raise(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    s.mode = EditMode::None;
}

void Recordset::cancelUpdate() {
    RecordsetState& s = state();
    if (s.mode == EditMode::None) {
        err::raise(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    s.mode = EditMode::None;
}

void Recordset::deleteRecord() {
    RecordsetState& s = state();
    if (!s.updatable) {
        readOnly();
    }
    s.mode = EditMode::None;
    Row& row = currentRow(s);
    Statement remove(*s.connection,
                     QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(s.table)));
    remove.bind({row.rowid});
    remove.step();
    // Flagged, not erased: erasing would shift the later rows and every bookmark to them.
    row.deleted = true;
    --s.live;
}

Recordset::Bookmark Recordset::bookmark() const {
    RecordsetState& s = state();
    // Called for its errors alone: a position off the rows or on a deleted row gives no bookmark.
    currentRow(s);
    return s.position;
}

void Recordset::setBookmark(Bookmark b) {
    RecordsetState& s = state();
    s.ensureKeys();
    if (b < 0 || b >= static_cast<int>(s.rows.size()) || s.rows[b].deleted) {
        err::raise(err::NotValidBookmark, QStringLiteral("Not a valid bookmark."));
    }
    land(s, b);
}

Recordset::Bookmark Recordset::lastModified() const {
    RecordsetState& s = state();
    s.ensureKeys();
    // Searches from the end, where update() puts new rows. Without an earlier update() the loop
    // does not run and the error below is raised.
    for (int i = static_cast<int>(s.rows.size()) - 1; i >= 0 && s.hasLastModified; --i) {
        if (s.rows[i].rowid == s.lastModifiedRowid && !s.rows[i].deleted) {
            return i;
        }
    }
    err::raise(err::NotValidBookmark, QStringLiteral("Not a valid bookmark."));
}

void Recordset::setIndex(const QString& indexName) {
    RecordsetState& s = state();
    if (!s.isTable) {
        err::raise(err::NotSupported, QStringLiteral("Operation is not supported for this type of object."));
    }
    Connection& c = *s.connection;
    Statement find(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                     "AND name = ? COLLATE NOCASE"));
    find.bind({s.table, indexName});
    if (!find.step()) {
        err::raise(err::NotAnIndex, QStringLiteral("'%1' is not an index in this table.").arg(indexName));
    }
    // From here on the name is used as the database spells it, not as the caller typed it.
    const QString name = find.value(0).toString();
    QStringList fields;
    Statement info(c, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdentifier(name)));
    while (info.step()) {
        fields << info.value(2).toString();
    }
    s.indexName = name;
    s.indexFields = fields;
    // Forces the rows to be read again in index order, which also puts the position on the first
    // row. Bookmarks taken earlier are indexes into the old order and must not be used afterwards.
    s.keysLoaded = false;
    s.ensureKeys();
    land(s, s.position);
}

QString Recordset::index() const {
    return state().indexName;
}

void Recordset::seek(const QString& comparison, const QVariantList& keys) {
    RecordsetState& s = state();
    if (!s.isTable) {
        err::raise(err::NotSupported, QStringLiteral("Operation is not supported for this type of object."));
    }
    if (s.indexName.isEmpty()) {
        err::raise(err::NoCurrentIndex, QStringLiteral("Operation invalid without a current index."));
    }
    const QString op = comparison.trimmed();
    if (op != QLatin1String("=") && op != QLatin1String(">=") && op != QLatin1String(">") &&
        op != QLatin1String("<=") && op != QLatin1String("<")) {
        err::raise(err::NotSupported, QStringLiteral("Invalid comparison '%1' for Seek.").arg(comparison));
    }
    // Fewer keys than index fields compare only the leading fields; surplus keys are ignored.
    const int n = static_cast<int>(std::min<qsizetype>(keys.size(), s.indexFields.size()));
    if (n == 0) {
        err::raise(err::NotSupported, QStringLiteral("Seek needs a key value."));
    }
    // Forward from the start of the index for = >= >, backward from its end for <= <.
    const bool backward = op.startsWith(QLatin1Char('<'));
    QStringList left, marks, order;
    for (int i = 0; i < n; ++i) {
        left << quoteIdentifier(s.indexFields[i]);
        marks << QStringLiteral("?");
    }
    // Ordering uses all index fields, not just those compared, so among equal keys the hit is the
    // first in index order. For < and <= each term is reversed, rowid included. With keys 10, 20
    // and 30, seeking 25 finds 30 for >= and 20 for <=.
    for (const QString& f : s.indexFields) {
        order << quoteIdentifier(f) + (backward ? QStringLiteral(" DESC") : QString());
    }
    order << (backward ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    // Several fields are compared as a row value, left to right: (2, 1) > (1, 9) holds because the
    // first fields decide.
    const QString lhs =
        n == 1 ? left[0] : QLatin1Char('(') + left.join(QLatin1String(", ")) + QLatin1Char(')');
    const QString rhs =
        n == 1 ? marks[0] : QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')');
    Statement find(*s.connection,
                   QStringLiteral("SELECT rowid FROM %1 WHERE %2 %3 %4 ORDER BY %5 LIMIT 1")
                       .arg(quoteIdentifier(s.table), lhs, op, rhs, order.join(QLatin1String(", "))));
    find.bind(keys.mid(0, n));
    s.ensureKeys();
    s.noMatch = true;
    if (find.step()) {
        const qint64 rowid = find.value(0).toLongLong();
        // The query looks in the file, but the position is an index into the loaded list. A row
        // added elsewhere since the keys were read is not in that list, so it counts as no match.
        for (int i = 0; i < static_cast<int>(s.rows.size()); ++i) {
            if (s.rows[i].rowid == rowid && !s.rows[i].deleted) {
                s.noMatch = false;
                land(s, i);
                break;
            }
        }
    }
}

bool Recordset::noMatch() const {
    return state().noMatch;
}

}  // namespace platform::dao
