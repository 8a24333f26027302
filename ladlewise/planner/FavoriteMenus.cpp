/*
 * Stores named menus as one Fav_Menus row per dish, reads them back grouped by meal, and renders
 * one as text or as a formatted document. Rows are read in rowid order, so names and titles keep
 * their stored order. viewText fixes the line layout and showView finds the meal markers by
 * counting those lines, so the two must change together.
 */
#include "FavoriteMenus.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "dao/GeneralText.h"

namespace FavoriteMenus {

namespace {

const QString crlf = QStringLiteral("\r\n");

QString marker(Meal meal) {
    return QLatin1Char('~') + Meals::heading(meal) + QLatin1Char('~');
}

}  // namespace

// Commits only after the last insert, so the dishes of a menu are stored together. Rows already
// stored under the name are not removed first.
void save(platform::dao::Database& db, const QString& name, const std::vector<MenuDay::PlannedDish>& dishes) {
    platform::dao::Transaction transaction(db);
    for (const MenuDay::PlannedDish& planned : dishes) {
        db.execute(QStringLiteral("INSERT INTO [Fav_Menus] ([fav_name], [rec_Number], [rec_Category], "
                                  "[rec_Title], [rec_Meal]) VALUES (?, ?, ?, ?, ?)"),
                   {name, planned.dish.number, planned.dish.category, planned.dish.title,
                    Meals::storedWord(planned.meal)});
    }
    transaction.commit();
}

QStringList listedNames(platform::dao::Database& db) {
    QStringList names;
    // Without this flag an empty name in the first row would equal the empty previous and be left
    // out. Each row is compared with the one before it: Sunday, Sunday, Picnic gives Sunday,
    // Picnic.
    bool first = true;
    QString previous;
    db.readRows(QStringLiteral("SELECT [fav_name] FROM [Fav_Menus] ORDER BY rowid"), {},
                [&](const platform::dao::RowReader& row) {
                    const QString name = row.text(0);
                    if (first || !platform::dao::equalsGeneral(name, previous)) {
                        names << name;
                    }
                    first = false;
                    previous = name;
                    return true;
                });
    return names;
}

Meals::Titles titlesOf(platform::dao::Database& db, const QString& name) {
    Meals::Titles titles;
    db.readRows(QStringLiteral("SELECT [rec_Meal], [rec_Title] FROM [Fav_Menus] WHERE [fav_name] = ? "
                               "ORDER BY rowid"),
                {name}, [&](const platform::dao::RowReader& row) {
                    // A row whose meal word is not recognised is skipped; the others go into the
                    // list at their meal's index.
                    if (const auto meal = Meals::fromWord(row.text(0))) {
                        titles[static_cast<size_t>(*meal)] << row.text(1);
                    }
                    return true;
                });
    return titles;
}

qint64 remove(platform::dao::Database& db, const QString& name) {
    return db.execute(QStringLiteral("DELETE FROM [Fav_Menus] WHERE [fav_name] = ?"), {name});
}

QString viewText(const QString& name, const Meals::Titles& titles) {
    QString text = name + crlf + crlf;
    for (Meal meal : Meals::all) {
        // The empty line after the name already stands above the first marker, so Breakfast adds
        // none. showView relies on this when it looks for that marker two lines below the name.
        if (meal != Meal::Breakfast) {
            text += crlf;
        }
        text += marker(meal) + crlf;
        for (const QString& title : titles[static_cast<size_t>(meal)]) {
            text += title + crlf;
        }
    }
    return text;
}

void showView(QTextDocument& document, const QString& name, const Meals::Titles& titles) {
    // The document keeps paragraphs, not line ends: each CR LF is one paragraph break.
    document.setPlainText(viewText(name, titles).replace(crlf, QStringLiteral("\n")));
    // A name may itself hold line breaks. With none, the first marker is paragraph 2, counted from
    // 0; with one break it is paragraph 3.
    const int nameLines = static_cast<int>(name.count(QLatin1Char('\n')));
    QTextCursor cursor(&document);
    // The anchor stays at 0, so exactly the name is selected for the format.
    cursor.setPosition(static_cast<int>(name.size()), QTextCursor::KeepAnchor);
    QTextCharFormat nameFormat;
    nameFormat.setFontWeight(QFont::Bold);
    nameFormat.setFontPointSize(14);
    nameFormat.setForeground(QColor(0, 0, 255));
    cursor.mergeCharFormat(nameFormat);

    QTextCharFormat markerFormat;
    markerFormat.setFontWeight(QFont::Bold);
    markerFormat.setFontPointSize(12);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The markers are found where the view put them, so a name or title holding a marker's text is left
    // as it is: the name's line, an empty line, then each meal's marker, titles and an empty line.
    int markerLine = nameLines + 2;
    for (Meal meal : Meals::all) {
        QTextCursor line(document.findBlockByNumber(markerLine));
        line.movePosition(QTextCursor::StartOfBlock);
        // The selection stops before the paragraph break, so the marker's font does not reach the
        // title below.
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.mergeCharFormat(markerFormat);
        line.mergeBlockFormat(centred);
        // Two for the marker and the empty line after its titles, then one per title plus its own
        // line breaks. A marker at 2 with two single-line titles puts the next at 2 + 2 + 2 = 6.
        markerLine += 2;
        for (const QString& title : titles[static_cast<size_t>(meal)]) {
            markerLine += static_cast<int>(title.count(QLatin1Char('\n')) + 1);
        }
    }
}

}  // namespace FavoriteMenus
