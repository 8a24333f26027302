// Feeds arbitrary bytes to the recipe exchange file import as an ".lwd" file, imported into a fresh
// recipe book: the file is either refused with the book unchanged or imported whole, and the book's
// integrity check passes either way. Seeds: exchange files in fuzz/corpus/ladlewise_exchange_fuzzer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/dbRoutines.h"
#include "dao/Database.h"
#include "forms/VbError.h"
#include "interchange/ExchangeFile.h"
#include "interchange/InterchangeError.h"

using platform::dao::Database;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/ladlewise-exchange-fuzz-XXXXXX"));
    return dir;
}

// An empty book made once; every input is imported into a fresh copy of it.
QString emptyBook() {
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("empty.lwb"));
        Database::create(file, QString(), [](Database& d) { dbRoutines::createSchema(d); }).close();
        return file;
    }();
    return path;
}

qint64 count(Database& db, const QString& table) {
    qint64 rows = -1;
    db.readRows(QStringLiteral("SELECT count(*) FROM [%1]").arg(table), {},
                [&](const platform::dao::RowReader& row) {
                    rows = row.value(0).toLongLong();
                    return false;
                });
    return rows;
}

qint64 categoriesOfANewBook() {
    static const qint64 categories = [] {
        Database book = Database::open(emptyBook(), QString(), true);
        const qint64 rows = count(book, QStringLiteral("DB_Cat"));
        book.close();
        return rows;
    }();
    return categories;
}

QString integrity(Database& db) {
    QString result;
    db.readRows(QStringLiteral("PRAGMA integrity_check"), {}, [&](const platform::dao::RowReader& row) {
        result = row.text(0);
        return false;
    });
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = folder().filePath(QStringLiteral("input.lwd"));
    const QString bookPath = folder().filePath(QStringLiteral("recipes.lwb"));
    QFile::remove(input);
    QFile::remove(bookPath);
    check(QFile::copy(emptyBook(), bookPath));
    {
        QFile file(input);
        check(file.open(QIODevice::WriteOnly));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    Database book = Database::open(bookPath);
    int added = -1;
    try {
        added = ladlewise::ExchangeFile::importRecipeFile(book, input);
    } catch (const ladlewise::InterchangeError&) {
        added = -1;
    }
    check(integrity(book) == QStringLiteral("ok"));
    const qint64 recipes = count(book, QStringLiteral("DB_Dir"));
    if (added < 0) {
        check(recipes == 0 && count(book, QStringLiteral("DB_Ingr")) == 0 &&
              count(book, QStringLiteral("DB_Cat")) == categoriesOfANewBook());
    } else {
        check(recipes == added);
    }
    book.close();
    return 0;
}
