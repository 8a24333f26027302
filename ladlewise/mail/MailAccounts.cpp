/*
 * Reads and writes the rows of email_Info, which are addressed by rowid once they are known.
 * find() and forChooserText() lead from displayed text back to a row, while all() and row() load
 * whole accounts through a shared column list. add() and setDefault() each wrap their statements
 * in one transaction. refill() also writes: it marks a default account when no row has the mark.
 */
#include "MailAccounts.h"

#include <algorithm>

#include "MailPasswords.h"
#include "dao/Recordset.h"

using platform::dao::Database;
using platform::dao::Recordset;
using platform::dao::RowReader;
using platform::dao::Transaction;

namespace {

const QString table = QStringLiteral("email_Info");
// accountOf() reads these columns by position, so a change of order or a new column must be made
// in both places.
const QString selectAll = QStringLiteral(
    "SELECT rowid, Email_Number, rec_Email_Alias, rec_Email, rec_Pop, rec_SMTP, rec_isDefault, "
    "rec_UserName, rec_Password, rec_Remem_Password FROM email_Info");

MailAccount accountOf(const RowReader& row) {
    MailAccount a;
    a.rowId = row.value(0).toLongLong();
    a.number = row.text(1);
    a.alias = row.text(2);
    a.address = row.text(3);
    a.pop = row.text(4);
    a.smtp = row.text(5);
    a.isDefault = row.text(6);
    a.userName = row.text(7);
    a.password = row.text(8);
    a.rememberPassword = row.text(9);
    return a;
}

}  // namespace

// Passes the accounts to addItem in stored order. When rows exist but none is marked, the first
// becomes the default and is returned; addItem has already received it with its old values, so the
// caller has to update that item. Otherwise the result is empty.
std::optional<MailAccount> MailAccounts::refill(const std::function<void(const MailAccount&)>& addItem) {
    const std::vector<MailAccount> rows = all();
    for (const MailAccount& account : rows) {
        addItem(account);
    }
    const bool marked = std::any_of(rows.begin(), rows.end(),
                                    [](const MailAccount& a) { return mailmark::isDefault(a.isDefault); });
    if (rows.empty() || marked) {
        return std::nullopt;
    }
    markDefault(rows.front().rowId);
    // Read again, because markDefault() may have changed the password as well as the mark.
    return row(rows.front().rowId);
}

std::vector<MailAccount> MailAccounts::all() {
    std::vector<MailAccount> rows;
    db_.readRows(selectAll + QStringLiteral(" ORDER BY rowid"), {}, [&](const RowReader& row) {
        rows.push_back(accountOf(row));
        // True asks for the next row; the single-row lookups below return false to stop after the
        // first.
        return true;
    });
    return rows;
}

// Finds the row behind a list item by its number and fields 1 to 7; rec_Remem_Password is not
// compared. If several rows agree in all of these, the first in stored order is taken. A list with
// fewer than eight values gives no result.
std::optional<qint64> MailAccounts::find(const QStringList& listed) {
    if (listed.size() < 8) {
        return std::nullopt;
    }
    // Fields written empty and fields without a value are listed alike, so both match "".
    QString sql = QStringLiteral("SELECT rowid FROM email_Info WHERE Email_Number = ?");
    QVariantList params{listed[0].trimmed().toLongLong()};
    // Fields 1 to 7 against the item's sub-items 1 to 7.
    const char* const fields[] = {"rec_Email_Alias", "rec_Email",    "rec_Pop",     "rec_SMTP",
                                  "rec_isDefault",   "rec_UserName", "rec_Password"};
    for (int column = 1; column <= 7; ++column) {
        // listed[0] is the number, so listed[1] belongs to fields[0], rec_Email_Alias. Only these
        // fixed names are put into the SQL text; the values are bound as parameters.
        sql +=
            QStringLiteral(" AND IFNULL(%1, '') = ? COLLATE GENERAL").arg(QLatin1String(fields[column - 1]));
        params << listed[column];
    }
    sql += QStringLiteral(" ORDER BY rowid LIMIT 1");
    std::optional<qint64> found;
    db_.readRows(sql, params, [&](const RowReader& row) {
        found = row.value(0).toLongLong();
        return false;
    });
    return found;
}

// Empty when no row has this rowid, for example after remove().
std::optional<MailAccount> MailAccounts::row(qint64 rowId) {
    std::optional<MailAccount> found;
    db_.readRows(selectAll + QStringLiteral(" WHERE rowid = ?"), {rowId}, [&](const RowReader& row) {
        found = accountOf(row);
        return false;
    });
    return found;
}

void MailAccounts::remove(qint64 rowId) {
    db_.execute(QStringLiteral("DELETE FROM email_Info WHERE rowid = ?"), {rowId});
}

// Writes the mark and the password in one statement, the password after passing through
// sealedIfOld(). It leaves other rows alone, so clearing an earlier mark is up to the caller, as
// setDefault() does.
void MailAccounts::markDefault(qint64 rowId) {
    QString password;
    db_.readRows(QStringLiteral("SELECT rec_Password FROM email_Info WHERE rowid = ?"), {rowId},
                 [&](const RowReader& row) {
                     password = row.text(0);
                     return false;
                 });
    db_.execute(QStringLiteral("UPDATE email_Info SET rec_isDefault = ?, rec_Password = ? WHERE rowid = ?"),
                {mailmark::defaultMark(), MailPasswords::sealedIfOld(password), rowId});
}

// The old mark has to be cleared before the new one is set, because the first marked row by rowid
// is the one cleared. If row 5 were the default and row 2 were marked first, row 2 would lose its
// mark again and row 5 would keep its own. The transaction keeps the two steps together.
void MailAccounts::setDefault(qint64 rowId) {
    Transaction transaction(db_);
    db_.execute(QStringLiteral("UPDATE email_Info SET rec_isDefault = '' WHERE rowid = (SELECT rowid FROM "
                               "email_Info WHERE rec_isDefault = ? ORDER BY rowid LIMIT 1)"),
                {mailmark::defaultMark()});
    markDefault(rowId);
    transaction.commit();
}

// Looks each candidate up through the alias index until one is free. With "Home" and "Home(2)"
// taken the result is "Home(3)": the suffix is put on displayName each time, not on the last
// candidate.
QString MailAccounts::uniqueAlias(const QString& displayName) {
    Recordset accounts = db_.openTable(table);
    accounts.setIndex(QStringLiteral("email_acct_name"));
    QString alias = displayName;
    for (qint32 n = 2;; ++n) {
        accounts.seek(QStringLiteral("="), {alias});
        if (accounts.noMatch()) {
            break;
        }
        alias = displayName + QStringLiteral("(%1)").arg(n);
    }
    accounts.close();
    return alias;
}

QString MailAccounts::add(const NewAccount& account) {
    // Covers the alias search, the count and the insert, so the alias found free is stored in the
    // same transaction.
    Transaction transaction(db_);
    const QString alias = uniqueAlias(account.displayName);
    qint64 count = 0;
    db_.readRows(QStringLiteral("SELECT COUNT(*) FROM email_Info"), {}, [&](const RowReader& row) {
        count = row.value(0).toLongLong();
        return false;
    });
    // The new row gets a blank instead of the default mark, so adding an account does not change
    // the default. The password is stored just as the caller gives it.
    db_.execute(QStringLiteral("INSERT INTO email_Info (Email_Number, rec_Email_Alias, rec_Email, rec_Pop, "
                               "rec_SMTP, rec_isDefault, rec_UserName, rec_Password, rec_Remem_Password) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {static_cast<qint32>(count + 1), alias, account.address, account.pop, account.smtp,
                 QStringLiteral(" "), account.userName, account.password, account.rememberPassword});
    transaction.commit();
    return alias;
}

// Turns the text of a chooser entry, as chooserItem() builds it, back into its account. Blank text
// or an unknown alias gives no result.
std::optional<MailAccount> MailAccounts::forChooserText(const QString& text) {
    const QString chosen = text.trimmed();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype open = chosen.indexOf(QLatin1Char('('));
    // Cutting at the first "(" and dropping the last character keeps parentheses inside an alias:
    // "address (Home(2))" leaves "Home(2))" and then "Home(2)".
    const QString alias = open >= 0 ? chosen.mid(open + 1).chopped(1) : chosen.chopped(1);
    std::vector<MailAccount> named;
    db_.readRows(selectAll + QStringLiteral(" WHERE rec_Email_Alias = ? ORDER BY rowid"), {alias},
                 [&](const RowReader& row) {
                     named.push_back(accountOf(row));
                     return true;
                 });
    if (named.empty()) {
        return std::nullopt;
    }
    // Several rows can match the alias, so the one whose whole entry equals the text is preferred;
    // if none does, the first in stored order is used.
    for (const MailAccount& account : named) {
        if (chooserItem(account).trimmed() == chosen) {
            return account;
        }
    }
    return named.front();
}

// forChooserText() takes this form apart, so the two have to change together.
QString MailAccounts::chooserItem(const MailAccount& account) {
    return account.address + QStringLiteral(" (") + account.alias + QLatin1Char(')');
}

// Leaves Email_Number and the default mark as they are. False means that no row with this rowid
// was changed.
bool MailAccounts::update(qint64 rowId, const Edit& edit) {
    return db_.execute(
               QStringLiteral("UPDATE email_Info SET rec_Email_Alias = ?, rec_Email = ?, rec_Pop = ?, "
                              "rec_SMTP = ?, rec_UserName = ?, rec_Password = ?, rec_Remem_Password = ? "
                              "WHERE rowid = ?"),
               {edit.alias, edit.address, edit.pop, edit.smtp, edit.userName, edit.password,
                edit.rememberPassword, rowId}) > 0;
}
