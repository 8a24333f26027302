/*
 * Opens a SQLCipher database, teaches the engine the program's text rules and turns its result
 * codes into the numbered errors callers test. The constructor works in a fixed order: check the
 * path, open, set the key, register the collation and functions, then read once as a probe. Later
 * work runs through statements prepared on the handle, made for one use or kept by their SQL text.
 * close() drops the kept statements before the handle, and from then on ensureOpen() throws.
 */
#include "Connection.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "DaoError.h"
#include "GeneralText.h"
#include "Statement.h"

namespace platform::dao {

namespace {

// A statement that meets another connection's lock retries for up to five seconds before the
// engine gives SQLITE_BUSY, which fail() reports as CouldNotUpdateLocked.
constexpr int busyTimeoutMs = 5000;

// Most stored text is ASCII: compare it byte by byte and convert only when a non-ASCII letter appears.
int generalCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i) {
        unsigned char l = left[i];
        unsigned char r = right[i];
        // A set high bit marks part of a multi-byte UTF-8 letter, which cannot be folded byte by
        // byte, so both texts are compared again as a whole.
        if ((l | r) & 0x80) {
            return compareGeneral(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                                  QString::fromUtf8(static_cast<const char*>(b), lengthB));
        }
        // Both sides are folded to lower case: "Zed" against "apple" compares 122 with 97 and
        // sorts after it, where a raw 'Z' (90) would sort before.
        l = (l >= 'A' && l <= 'Z') ? l + ('a' - 'A') : l;
        r = (r >= 'A' && r <= 'Z') ? r + ('a' - 'A') : r;
        if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    // Case folding keeps lengths, so a prefix sorts first whatever follows it.
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

// like(pattern, text): SQL's "text LIKE pattern" with the classic pattern language; Null gives Null.
// A pattern that stays the same for the whole statement (a bound value) is read only once.
void likeFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Null on the first row, and on later rows too when the pattern is not constant, such as a
    // column; the pattern is then read anew.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 0));
    const bool kept = pattern != nullptr;
    if (!kept) {
        // The text is fetched before its byte count, because fetching may convert the value and so
        // change the count.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
        pattern = new LikePattern(QString::fromUtf8(text, sqlite3_value_bytes(args[0])));
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    sqlite3_result_int(context, pattern->matchesUtf8(text, sqlite3_value_bytes(args[1])));
    // The engine may drop what it is given to keep at once, so it is handed over last.
    if (!kept) {
        // Ownership passes to the engine here, which runs the deleter when it drops the pattern;
        // the pointer must not be used afterwards.
        sqlite3_set_auxdata(context, 0, pattern, [](void* p) { delete static_cast<LikePattern*>(p); });
    }
}

// ucase(text) and lcase(text) for every letter, not only ASCII.
void caseFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QString s = QString::fromUtf8(text, sqlite3_value_bytes(args[0]));
    // One function serves both names: ucase is registered with a pointer, lcase with null.
    const bool upper = sqlite3_user_data(context) != nullptr;
    const QByteArray out = (upper ? s.toUpper() : s.toLower()).toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, as `out` is gone when this function
    // returns.
    sqlite3_result_text(context, out.constData(), out.size(), SQLITE_TRANSIENT);
}

}  // namespace

// Doubles inner quotes so that a name cannot end its own quoting: a"b becomes "a""b".
QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// createTable writes this name, fail() finds the field in it and tableDef looks for it in the
// stored SQL, so changing the prefix means changing the pattern in fail() and breaks the match
// with existing files.
QString zeroLengthCheckName(const QString& field) {
    return QLatin1String("nonempty_") + field;
}

Connection::Connection(const QString& path, const QString& key, bool create, bool readOnly)
    : path_(path), key_(key), readOnly_(readOnly) {
    const QFileInfo info(path);
    if (!create && !info.exists()) {
        err::raise(err::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    }
    if (create && !info.absoluteDir().exists()) {
        err::raise(err::InvalidPath, QStringLiteral("'%1' is not a valid path.").arg(info.absolutePath()));
    }
    // One thread at a time uses a connection, so the engine's lock around every call is left out.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &db_, flags, nullptr);
    // A failed open can still leave a handle that must be released, and the destructor does not
    // run for a constructor that throws.
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        err::raise(err::CannotOpenFile, QStringLiteral("Cannot open the file '%1'.").arg(path));
    }
    // fail() needs the extended codes to tell a duplicate key from other constraint failures.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        sqlite3_key(db_, k.constData(), k.size());
        // Every encrypted file of the program uses 4 KiB pages: fewer pages to decrypt per row than the
        // library's default of 1 KiB. Set before the first read, as the file is decrypted with it.
        sqlite3_exec(db_, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    }
    // Decrypted pages are kept for reuse: walking a large book must not decrypt a page twice.
    sqlite3_exec(db_, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    // Columns are declared COLLATE GENERAL by createTable, so the engine must know the name before
    // a statement compares or sorts them.
    sqlite3_create_collation_v2(db_, "GENERAL", SQLITE_UTF8, nullptr, generalCollation, nullptr);
    // The engine evaluates "text LIKE pattern" by calling like(pattern, text), so this
    // registration replaces the built-in operator on this connection.
    sqlite3_create_function_v2(db_, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction,
                               nullptr, nullptr, nullptr);
    // Just the address matters, as a non-null mark for caseFunction; static storage keeps it valid
    // as long as any connection.
    static int upperTag = 1;
    sqlite3_create_function_v2(db_, "ucase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &upperTag, caseFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "lcase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, caseFunction,
                               nullptr, nullptr, nullptr);
    // Opening alone does not read the file; reading the schema does, which brings out a wrong key
    // or a foreign format.
    try {
        exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        close();
        throw;
    }
}

Connection::~Connection() {
    close();
}

// The reference stays valid until the collection is cleared, by close() or by a new text arriving
// when 64 are kept, so use it at once and don't store it. Callers with the same text share one
// statement, so each use must be finished before the next begins.
Statement& Connection::reusable(const QString& sql) {
    // Few texts recur; a program that builds many different ones starts the collection again.
    constexpr size_t kMostKept = 64;
    auto found = reusable_.find(sql);
    if (found == reusable_.end()) {
        if (reusable_.size() >= kMostKept) {
            reusable_.clear();
        }
        found = reusable_.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    }
    return *found->second;
}

void Connection::close() {
    // The kept statements belong to the handle, so they go first. A repeated close finds an empty
    // collection and a null handle and does nothing.
    reusable_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Connection::ensureOpen() const {
    if (!db_) {
        err::raise(err::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    }
}

void Connection::fail(int rc) const {
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff gives
    // 19, SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            // With a wrong key the first page decrypts to noise, which the engine reports as "not
            // a database"; without a key the same code means a foreign format.
            if (!key_.isEmpty()) {
                err::raise(err::NotValidPassword, QStringLiteral("Not a valid password."));
            }
            err::raise(err::UnrecognizedFormat,
                       QStringLiteral("Unrecognized database format '%1'.").arg(path_));
        case SQLITE_CORRUPT:
            err::raise(err::UnrecognizedFormat,
                       QStringLiteral("Unrecognized database format '%1'.").arg(path_));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            err::raise(err::CouldNotUpdateLocked, QStringLiteral("Could not update; currently locked."));
        case SQLITE_READONLY:
            err::raise(err::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
            err::raise(err::CannotOpenFile,
                       QStringLiteral("Cannot write the file '%1': %2").arg(path_, message));
        case SQLITE_CONSTRAINT: {
            // Takes the field from the check's name: "CHECK constraint failed: nonempty_Title"
            // yields "Title".
            static const QRegularExpression check(QStringLiteral("CHECK constraint failed: nonempty_(.*)$"));
            const QRegularExpressionMatch m = check.match(message);
            if (m.hasMatch()) {
                err::raise(err::ZeroLengthString,
                           QStringLiteral("Field '%1' cannot be a zero-length string.").arg(m.captured(1)));
            }
            // The full code is compared here, not the masked one, since the kind of constraint is
            // in the upper bits.
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
                err::raise(err::DuplicateKey,
                           QStringLiteral("The changes were not successful because they would "
                                          "create duplicate values in the index."));
            }
            err::raise(err::ReservedError, message);
        }
        default:
            // A missing table has no code of its own, so the message decides: "no such table:
            // Recipes" gives "Recipes" after the colon.
            if (message.startsWith(QLatin1String("no such table"))) {
                err::raise(err::TableNotFound,
                           QStringLiteral("The database engine cannot find the input table or query '%1'.")
                               .arg(message.section(QLatin1Char(':'), 1).trimmed()));
            }
            err::raise(err::ReservedError, message);
    }
}

void Connection::exec(const QString& sql) {
    ensureOpen();
    Statement statement(*this, sql);
    // Steps to the end so that the statement completes; rows it returns, as the probe's count, are
    // dropped.
    while (statement.step()) {
    }
}

TableDef Connection::tableDef(const QString& table) {
    ensureOpen();
    Statement master(*this,
                     QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
    master.bind({table});
    if (!master.step()) {
        err::raise(
            err::TableNotFound,
            QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(table));
    }
    TableDef def;
    def.name = master.value(0).toString();
    const QString createSql = master.value(1).toString();
    Statement info(*this, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(def.name)));
    static const QRegularExpression sized(QStringLiteral("^VARCHAR\\((\\d+)\\)"));
    while (info.step()) {
        FieldDef field;
        field.name = info.value(1).toString();
        const QString type = info.value(2).toString().toUpper();
        if (type.startsWith(QLatin1String("INTEGER"))) {
            field.type = FieldType::Long;
            field.autoIncrement =
                info.value(5).toInt() != 0 && createSql.contains(QLatin1String("AUTOINCREMENT"));
        } else if (type.startsWith(QLatin1String("VARCHAR"))) {
            field.type = FieldType::Text;
            const QRegularExpressionMatch m = sized.match(type);
            // "VARCHAR(50)" gives 50; a plain "VARCHAR" gives 0, the size for which columnSql
            // writes no number.
            field.size = m.hasMatch() ? m.captured(1).toInt() : 0;
        } else {
            field.type = FieldType::Memo;
        }
        if (field.type != FieldType::Long) {
            // table_info does not list checks, so the CREATE text is searched for the check's
            // name. The quotes are part of the search, so a field Name is not mistaken for
            // NameFull.
            field.allowZeroLength = !createSql.contains(quoteIdentifier(zeroLengthCheckName(field.name)));
        }
        def.fields.push_back(field);
    }
    return def;
}

}  // namespace platform::dao
