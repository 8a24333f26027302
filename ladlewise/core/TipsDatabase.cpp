/*
 * Keeps the tips of the day and the start-up switch in one small database. create lays down both
 * tables, one switch row and the numbered tips; readSwitch, storeSwitch and randomTip then work on
 * a handle from open and close each recordset they use. randomTip relies on the numbering that
 * create gives, from 1 without gaps.
 */
#include "TipsDatabase.h"

#include <QRandomGenerator>

#include "core/LadlewiseSettings.h"

namespace TipsDatabase {

using platform::dao::Database;
using platform::dao::FieldDef;
using platform::dao::FieldType;
using platform::dao::Recordset;
using platform::dao::TableDef;

namespace {

const QString switchTable = QStringLiteral("showTips");
const QString tipsTable = QStringLiteral("progTips");

}  // namespace

Database open(const QString& path) {
    return Database::open(path, LadlewiseSettings::databasePassword());
}

StartupSwitch readSwitch(Database& db) {
    Recordset rs = db.openTable(switchTable);
    QString value;
    if (!rs.eof()) {
        value = rs.text(0);
    }
    rs.close();
    // The text is compared exactly, so "01" or " 1" comes out as Unknown, not Hide.
    if (value.isEmpty() || value == QLatin1String("0")) {
        return StartupSwitch::Show;
    }
    return value == QLatin1String("1") ? StartupSwitch::Hide : StartupSwitch::Unknown;
}

void storeSwitch(Database& db, bool disabled) {
    Recordset rs = db.openTable(switchTable);
    // A freshly opened table stands on its first row, if it has one, so an existing switch is
    // overwritten and no second row appears.
    if (rs.eof()) {
        rs.addNew();
    } else {
        rs.edit();
    }
    rs.setValue(0, disabled ? QStringLiteral("1") : QStringLiteral("0"));
    rs.update();
    rs.close();
}

std::optional<QString> randomTip(Database& db, QRandomGenerator& random) {
    Recordset all = db.openTable(tipsTable);
    const int count = all.recordCount();
    all.close();
    if (count <= 0) {
        return std::nullopt;
    }
    // bounded(count) gives 0 to count - 1. With 5 tips, a draw of 0 looks up tip 1 and a draw of 4
    // looks up tip 5.
    const int number = random.bounded(count) + 1;
    Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM [progTips] WHERE [rec_Number] = ?"), {number});
    std::optional<QString> tip;
    // With tips numbered 1, 2 and 4 the count is 3, and a draw of 3 finds no row.
    if (!rs.eof()) {
        tip = rs.text(1);
    }
    rs.close();
    return tip;
}

QStringList tipsFromText(const QString& text) {
    QStringList tips;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Trimming comes before the tests, so an indented "#" line is left out too and a carriage
        // return at the line's end is dropped.
        const QString tip = line.trimmed();
        if (!tip.isEmpty() && !tip.startsWith(QLatin1Char('#'))) {
            tips << tip;
        }
    }
    return tips;
}

// The key is the caller's choice, while open uses the database password; a file meant for open
// needs that same one.
void create(const QString& path, const QString& key, const QStringList& tips) {
    Database::create(path, key, [&](Database& db) {
        db.createTable(TableDef{switchTable, {FieldDef{QStringLiteral("Show_Tips"), FieldType::Text}}});
        db.createTable(TableDef{tipsTable,
                                {FieldDef{QStringLiteral("rec_Number"), FieldType::Long},
                                 FieldDef{QStringLiteral("Tip"), FieldType::Memo}}});
        db.execute(QStringLiteral("INSERT INTO [showTips] ([Show_Tips]) VALUES (?)"), {QStringLiteral("0")});
        int number = 0;
        for (const QString& tip : tips) {
            db.execute(QStringLiteral("INSERT INTO [progTips] ([rec_Number], [Tip]) VALUES (?, ?)"),
                       {++number, tip});
        }
    }).close();
}

}  // namespace TipsDatabase
