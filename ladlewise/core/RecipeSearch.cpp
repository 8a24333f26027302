#include "RecipeSearch.h"

#include <algorithm>

#include <QHash>
#include <QSet>

#include "StoredOrder.h"
#include "dao/Recordset.h"

namespace RecipeSearch {

namespace {

// The ingredient search reads the lines in slices of row ids, reporting between them so that it can be
// stopped, and the recipes a few thousand at a time.
constexpr qint64 kLinesPerRead = 32768;
constexpr int kRecipesPerReport = 4096;
// Terms looked for in one pass over the lines: one bit each.
constexpr int kTermsPerPass = 64;

// `typed` as LIKE pattern text: the characters of `specials` each stand for themselves.
QString escaped(const QString& typed, QStringView specials) {
    QString pattern;
    for (const QChar c : typed) {
        if (specials.contains(c)) {
            pattern += QLatin1Char('[');
            pattern += c;
            pattern += QLatin1Char(']');
        } else {
            pattern += c;
        }
    }
    return pattern;
}

// Asked apart, each end is found without reading the table.
std::pair<qint64, qint64> rowIdSpan(platform::dao::Database& db, const QString& table) {
    platform::dao::Recordset span = db.openRecordset(
        QStringLiteral("SELECT (SELECT MIN(rowid) FROM %1), (SELECT MAX(rowid) FROM %1)").arg(table));
    const std::pair<qint64, qint64> result{span.value(0).toLongLong(), span.value(1).toLongLong()};
    span.close();
    return result;
}

// Calls `read(from, to)` for consecutive row id ranges of `table` of `perRead` ids each; stops and
// returns false as soon as `read` does.
template <class Read>
bool inSlices(platform::dao::Database& db, const QString& table, qint64 perRead, Read&& read) {
    const auto [first, last] = rowIdSpan(db, table);
    for (qint64 from = first; from <= last && last > 0; from += perRead) {
        if (!read(from, from + perRead - 1)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void cacheWholeBook(platform::dao::Database& db) {
    db.execute(QStringLiteral("PRAGMA cache_size = -65536"));
}

QString containsPattern(const QString& typed) {
    return QLatin1Char('*') + escaped(typed, u"[#") + QLatin1Char('*');
}

std::vector<Hit> byName(platform::dao::Database& db, const NameCriteria& criteria) {
    QStringList conditions;
    QVariantList params;
    const auto criterion = [&](const char* field, const QString& typed) {
        // An empty box matches every text, so it needs no condition at all.
        if (typed.isEmpty()) {
            return;
        }
        conditions << QStringLiteral("IFNULL(%1, '') LIKE ?").arg(QLatin1String(field));
        params << containsPattern(typed);
    };
    criterion("Title", criteria.title);
    criterion("Author", criteria.author);
    criterion("Difficulty", criteria.difficulty);
    criterion("Rating", criteria.rating);
    criterion("Servings", criteria.servings);
    if (criteria.category.compare(QStringLiteral("All"), Qt::CaseInsensitive) != 0) {
        criterion("Category", criteria.category);
    }
    QString sql = QStringLiteral("SELECT rowid, ID_Number, Category, Title FROM DB_Dir");
    if (!conditions.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    std::vector<std::pair<qint64, Hit>> hits;
    db.readRows(sql, params, [&](const platform::dao::RowReader& recipe) {
        hits.emplace_back(recipe.value(0).toLongLong(), Hit{recipe.text(1), recipe.text(2), recipe.text(3)});
        return true;
    });
    return inStoredOrder(std::move(hits));
}

bool byIngredients(platform::dao::Database& db, const QStringList& terms,
                   const std::function<void(const Hit&)>& found, const Progress& progress) {
    QStringList wanted;
    for (const QString& term : terms) {
        if (!wanted.contains(term, Qt::CaseInsensitive)) {
            wanted << term;
        }
    }
    const auto report = [&](int walked, int total) { return !progress || progress(walked, total); };

    int total = 0;
    db.readRows(QStringLiteral("SELECT COUNT(*) FROM DB_Dir"), {},
                [&](const platform::dao::RowReader& count) {
                    total = count.value(0).toInt();
                    return true;
                });
    if (!report(0, total)) {
        return false;
    }

    // The recipes whose lines hold every term so far, pass by pass. Per line that holds any term of a
    // pass the engine answers its recipe number and a 0 or 1 per term. Every character typed stands
    // for itself; an empty term is held by every line with some text.
    QSet<QString> holdingAll;
    for (qsizetype pass = 0; pass < wanted.size(); pass += kTermsPerPass) {
        const int passTerms = static_cast<int>(std::min<qsizetype>(kTermsPerPass, wanted.size() - pass));
        QStringList holds;
        QVariantList params{0, 0};
        for (int i = 0; i < passTerms; ++i) {
            const QString& term = wanted.at(pass + i);
            if (term.isEmpty()) {
                holds << QStringLiteral("(Ingredients <> '')");
            } else {
                holds << QStringLiteral("(Ingredients LIKE ?%1)").arg(params.size() + 1);
                params << QLatin1Char('*') + escaped(term, u"[#*?") + QLatin1Char('*');
            }
        }
        const QString sql =
            QStringLiteral("SELECT ID_Number, %1 FROM DB_Ingr WHERE rowid BETWEEN ?1 AND ?2 AND (%2)")
                .arg(holds.join(QStringLiteral(", ")), holds.join(QStringLiteral(" OR ")));
        QHash<QString, quint64> heldBy;
        const bool completed =
            inSlices(db, QStringLiteral("DB_Ingr"), kLinesPerRead, [&](qint64 from, qint64 to) {
                params[0] = from;
                params[1] = to;
                db.readRows(sql, params, [&](const platform::dao::RowReader& line) {
                    quint64 held = 0;
                    for (int i = 0; i < passTerms; ++i) {
                        if (line.value(i + 1).toInt() != 0) {
                            held |= quint64(1) << i;
                        }
                    }
                    heldBy[line.text(0)] |= held;
                    return true;
                });
                return report(0, total);
            });
        if (!completed) {
            return false;
        }
        const quint64 all = passTerms == 64 ? ~quint64(0) : (quint64(1) << passTerms) - 1;
        QSet<QString> holdingPass;
        for (auto it = heldBy.cbegin(); it != heldBy.cend(); ++it) {
            if (it.value() == all && (pass == 0 || holdingAll.contains(it.key()))) {
                holdingPass.insert(it.key());
            }
        }
        holdingAll.swap(holdingPass);
    }

    // Number, category and title are all in the book's listing index, which the engine reads instead of
    // the recipes with their directions: a small part of the file.
    std::vector<std::pair<qint64, Hit>> hits;
    int walked = 0;
    const bool completed = db.readRows(
        QStringLiteral("SELECT rowid, ID_Number, Category, Title FROM DB_Dir"), {},
        [&](const platform::dao::RowReader& recipe) {
            const QString number = recipe.text(1);
            if (wanted.isEmpty() || holdingAll.contains(number)) {
                hits.emplace_back(recipe.value(0).toLongLong(), Hit{number, recipe.text(2), recipe.text(3)});
            }
            return ++walked % kRecipesPerReport != 0 || report(walked, total);
        });
    if (!completed) {
        return false;
    }
    for (const Hit& hit : inStoredOrder(std::move(hits))) {
        found(hit);
    }
    return report(walked, total);
}

}  // namespace RecipeSearch
