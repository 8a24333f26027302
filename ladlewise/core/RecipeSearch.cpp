#include "RecipeSearch.h"

#include <array>

#include <QBitArray>
#include <QHash>
#include <QStringMatcher>

#include "dao/Recordset.h"

namespace RecipeSearch {

namespace {

// The ingredient search reads the book in slices of row ids, each slice as one text: fields apart by
// kField, records by kRecord (control characters nobody types; a record that holds them is read short).
// Reading row by row costs several times as much on a large book.
constexpr qint64 kLinesPerRead = 32768;
constexpr qint64 kRecipesPerRead = 4096;
const QChar kField(1);
const QChar kRecord(2);

// Hands `visit` the fields of each record of rows first..last of `table`, in stored order when
// `ordered`; a record without all its fields is passed over.
template <std::size_t N, class Visit>
void readSlice(platform::dao::Database& db, const QString& table, const std::array<const char*, N>& names,
               bool ordered, qint64 first, qint64 last, Visit&& visit) {
    QStringList fields;
    for (const char* name : names) {
        fields << QStringLiteral("IFNULL(%1, '')").arg(QLatin1String(name));
    }
    const QString record = fields.join(QStringLiteral(" || char(1) || "));
    const QString range = QStringLiteral("FROM %1 WHERE rowid BETWEEN ? AND ?").arg(table);
    platform::dao::Recordset slice = db.openRecordset(
        ordered ? QStringLiteral("SELECT group_concat(record, char(2)) FROM (SELECT %1 AS record %2 ORDER BY rowid)")
                      .arg(record, range)
                : QStringLiteral("SELECT group_concat(%1, char(2)) %2").arg(record, range),
        {first, last});
    const QString text = slice.text(0);
    slice.close();
    const QStringView all(text);
    std::array<QStringView, N> values;
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf(kRecord, start);
        if (end < 0) {
            end = all.size();
        }
        std::size_t n = 0;
        qsizetype from = start;
        for (; n + 1 < N; ++n) {
            const qsizetype separator = all.indexOf(kField, from);
            if (separator < 0 || separator > end) {
                break;
            }
            values[n] = all.mid(from, separator - from);
            from = separator + 1;
        }
        if (n + 1 == N) {
            values[n] = all.mid(from, end - from);
            visit(values);
        }
        start = end + 1;
    }
}

std::pair<qint64, qint64> rowIdSpan(platform::dao::Database& db, const QString& table) {
    platform::dao::Recordset span =
        db.openRecordset(QStringLiteral("SELECT MIN(rowid), MAX(rowid) FROM %1").arg(table));
    const std::pair<qint64, qint64> result{span.value(0).toLongLong(), span.value(1).toLongLong()};
    span.close();
    return result;
}

Hit hitOf(const platform::dao::Recordset& row) {
    return Hit{row.text(0), row.text(1), row.text(2)};
}

}  // namespace

void cacheWholeBook(platform::dao::Database& db) {
    db.execute(QStringLiteral("PRAGMA cache_size = -65536"));
}

QString containsPattern(const QString& typed) {
    QString pattern = QStringLiteral("*");
    for (const QChar c : typed) {
        if (c == QLatin1Char('[') || c == QLatin1Char('#')) {
            pattern += QLatin1Char('[');
            pattern += c;
            pattern += QLatin1Char(']');
        } else {
            pattern += c;
        }
    }
    pattern += QLatin1Char('*');
    return pattern;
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
    // "SELECT ALL" reads the rows once as a snapshot; the search never writes through it.
    QString sql = QStringLiteral("SELECT ALL ID_Number, Category, Title FROM DB_Dir");
    if (!conditions.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    std::vector<Hit> hits;
    platform::dao::Recordset rows = db.openRecordset(sql, params);
    for (; !rows.eof(); rows.moveNext()) {
        hits.push_back(hitOf(rows));
    }
    rows.close();
    return hits;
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

    platform::dao::Recordset count = db.openRecordset(QStringLiteral("SELECT COUNT(*) FROM DB_Dir"));
    const int total = count.value(0).toInt();
    count.close();
    if (!report(0, total)) {
        return false;
    }

    // Which terms the lines of each recipe hold.
    std::vector<QStringMatcher> matchers;
    for (const QString& term : wanted) {
        matchers.emplace_back(term, Qt::CaseInsensitive);
    }
    QHash<QString, QBitArray> termsOf;
    if (!wanted.isEmpty()) {
        const QString lines = QStringLiteral("DB_Ingr");
        const auto [first, last] = rowIdSpan(db, lines);
        for (qint64 from = first; from <= last && last > 0; from += kLinesPerRead) {
            readSlice(db, lines, std::array<const char*, 2>{"ID_Number", "Ingredients"}, false, from,
                      from + kLinesPerRead - 1, [&](const std::array<QStringView, 2>& line) {
                          if (line[1].isEmpty()) {
                              return;
                          }
                          QBitArray* held = nullptr;
                          for (std::size_t i = 0; i < matchers.size(); ++i) {
                              if (matchers[i].indexIn(line[1]) >= 0) {
                                  if (held == nullptr) {
                                      held = &termsOf[line[0].toString()];
                                      held->resize(static_cast<int>(matchers.size()));
                                  }
                                  held->setBit(static_cast<int>(i));
                              }
                          }
                      });
            if (!report(0, total)) {
                return false;
            }
        }
    }

    const QString recipes = QStringLiteral("DB_Dir");
    const auto [first, last] = rowIdSpan(db, recipes);
    int walked = 0;
    for (qint64 from = first; from <= last && last > 0; from += kRecipesPerRead) {
        readSlice(db, recipes, std::array<const char*, 3>{"ID_Number", "Category", "Title"}, true, from,
                  from + kRecipesPerRead - 1, [&](const std::array<QStringView, 3>& recipe) {
                      const QString number = recipe[0].toString();
                      const auto held = termsOf.constFind(number);
                      if (wanted.isEmpty() ||
                          (held != termsOf.constEnd() && held->count(true) == wanted.size())) {
                          found(Hit{number, recipe[1].toString(), recipe[2].toString()});
                      }
                      ++walked;
                  });
        if (!report(walked, total)) {
            return false;
        }
    }
    return true;
}

}  // namespace RecipeSearch
