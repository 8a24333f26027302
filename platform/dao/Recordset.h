#pragma once

// A recordset: an ordered set of rows with a current position, opened by Database::openTable or
// Database::openRecordset.
//
// Position: before the first row (bof), on a row, or after the last row (eof); an empty set is both bof
// and eof. A new recordset stands on its first row. Moving past either end sets bof/eof; moving further,
// or MoveFirst/MoveLast on an empty set, throws 3021, as does reading fields off a row.
//
// Fields by ordinal (0..fieldCount()-1, in the table's field order) or by name (any case). A field that
// holds no value is Null: an invalid QVariant, distinct from "" (use text() for "Null shows as empty").
//
// Writing: addNew() or edit(), then setValue(), then update(); cancelUpdate() or any move drops the edit.
// After update() of a new row the position stays where it was; lastModified() is the new row's bookmark.
// deleteRecord() deletes the current row; the position stays on it (reading it throws 3167) until a move.
// Rows of a table or updatable query are read from the file when the position reaches them (a batch of the
// following rows at once) and read again after any write through the same database handle, so changes
// made through other recordsets show. A table recordset reads which rows it holds at its first use.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace platform::dao {

class Connection;
struct RecordsetState;

class Recordset {
public:
    using Bookmark = int;
    enum class EditMode { None, Edit, AddNew };

    Recordset() = default;

    bool isSet() const { return state_ != nullptr; }
    bool isOpen() const;
    // Closes this recordset (all handles sharing it); closing twice is harmless.
    void close();

    bool bof() const;
    bool eof() const;
    // Rows in the set now (rows deleted through it no longer count).
    int recordCount() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    int fieldCount() const;
    QString fieldName(int ordinal) const;
    QStringList fieldNames() const;
    // Throws 3265 for an unknown name or ordinal.
    QVariant value(int ordinal) const;
    QVariant value(const QString& name) const;
    // The value as text; Null gives "".
    QString text(int ordinal) const;
    QString text(const QString& name) const;
    static bool isNull(const QVariant& v) { return !v.isValid(); }

    bool updatable() const;
    EditMode editMode() const;
    void addNew();
    void edit();
    void setValue(int ordinal, const QVariant& v);
    void setValue(const QString& name, const QVariant& v);
    void update();
    void cancelUpdate();
    void deleteRecord();

    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    Bookmark lastModified() const;

    // Table recordsets only: order the rows by an index of the table (the position goes to the first
    // row), then find the first row whose key compares to `keys` as `comparison` says ("=", ">=", ">",
    // "<=", "<"). noMatch() tells whether it was found; when not, the position is unchanged.
    void setIndex(const QString& indexName);
    QString index() const;
    void seek(const QString& comparison, const QVariantList& keys);
    bool noMatch() const;

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<RecordsetState> state) : state_(std::move(state)) {}
    RecordsetState& state() const;

    std::shared_ptr<RecordsetState> state_;
};

}  // namespace platform::dao
