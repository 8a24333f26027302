/*
 * Builds a throwaway recipe book on disk, fills its tables and turns their contents into text
 * lists that can be compared. The constructor creates the database with the program's own schema
 * inside a temporary folder, and path() names further files in that same folder. Rows go in
 * through plain INSERT statements, so a test can set up a book without the import code. Calling
 * everything() before and after an operation shows whether the book changed.
 */
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <vector>

#include "core/dbRoutines.h"
#include "dao/Database.h"

namespace ladlewise::test {

// An empty recipe book in a private folder; encrypted when given a key.
class BookFixture {
public:
    explicit BookFixture(const QString& key = QString()) {
        db = platform::dao::Database::create(dir.filePath(QStringLiteral("recipes.lwb")), key,
                                             [](platform::dao::Database& d) { dbRoutines::createSchema(d); });
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void setCounter(const QString& value) {
        db.execute(QStringLiteral("INSERT INTO ID_Nums VALUES (?)"), {value});
    }
    void addCategory(const QString& name) {
        db.execute(QStringLiteral("INSERT INTO DB_Cat (Categories) VALUES (?)"), {name});
    }
    void addRecipe(const QVariantList& fields) {
        db.execute(QStringLiteral("INSERT INTO DB_Dir VALUES (?,?,?,?,?,?,?,?,?)"), fields);
    }
    void addLine(const QVariantList& fields) {
        db.execute(QStringLiteral("INSERT INTO DB_Ingr VALUES (?,?,?,?,?)"), fields);
    }

    // Every row of a table in stored order, fields joined by "|", Null shown as "~".
    static QStringList rows(platform::dao::Database& d, const QString& table) {
        QStringList out;
        platform::dao::Recordset rs = d.openTable(table);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                // The mark keeps Null apart from an empty text: an unset item number reads "~", an
                // empty unit leaves nothing between two bars.
                fields << (v.isNull() ? QStringLiteral("~") : v.toString());
            }
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList rows(const QString& table) { return rows(db, table); }

    // The whole book, for checking that a failed import left it as it was.
    QStringList everything() {
        QStringList all;
        for (const char* table : {"ID_Nums", "DB_Cat", "DB_Ingr", "DB_Dir"}) {
            all << QString::fromLatin1(table) << rows(QString::fromLatin1(table));
        }
        return all;
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }

    // Must stay declared before db: the constructor needs the folder to place the file, and
    // members are destroyed in reverse order, so the database goes before its folder is removed.
    QTemporaryDir dir;
    platform::dao::Database db;
};

}  // namespace ladlewise::test
