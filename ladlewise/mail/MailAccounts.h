#pragma once

// The mail-account store: the rows of email_Info in recipes.lwb and the rules that keep one of them the
// default. Every failure of the database is thrown as platform::VbError; texts are always bound values.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "MailAccount.h"
#include "dao/Database.h"

class MailAccounts {
public:
    // What the wizard gathered for a new account; the password is already in its stored form.
    struct NewAccount {
        QString displayName;
        QString address;
        QString pop;
        QString smtp;
        QString userName;
        QString password;
        QString rememberPassword;
    };
    // What the properties window writes back; the password is already in its stored form.
    struct Edit {
        QString alias;
        QString address;
        QString pop;
        QString smtp;
        QString userName;
        QString password;
        QString rememberPassword;
    };

    explicit MailAccounts(platform::dao::Database db) : db_(std::move(db)) {}

    // Hands every row to `addItem` in stored order. When no row carries the default mark, the first row
    // then gets it (written to the table) and is returned as it now stands, for its item to show. A
    // failure stops the refill: rows handed over stay handed over.
    std::optional<MailAccount> refill(const std::function<void(const MailAccount&)>& addItem);
    // The rows in stored order, as they are (no mark is written).
    std::vector<MailAccount> all();

    // The row of a listed account: number (item text taken as a number) and the seven fields 1 to 7
    // equal, the first in stored order.
    std::optional<qint64> find(const QStringList& listedColumns);
    std::optional<MailAccount> row(qint64 rowId);

    void remove(qint64 rowId);
    // Takes the mark from the first row holding it and gives it to `rowId`, in one transaction.
    void setDefault(qint64 rowId);
    // The display name, or the first of "name(2)", "name(3)", ... that no stored alias equals (letter
    // case ignored, as the alias index compares).
    QString uniqueAlias(const QString& displayName);
    // Adds the account with a unique alias and the next number, in one transaction; returns the alias.
    QString add(const NewAccount& account);
    // The account a text of the mail window's chooser names: the alias is what follows its first "(" less
    // the last character (the whole text less its last character without a "("); of several accounts
    // with that alias, the one whose item the text is. Nothing when no account has the alias.
    std::optional<MailAccount> forChooserText(const QString& text);
    // The chooser's item of an account: its address, a blank and its alias in parentheses.
    static QString chooserItem(const MailAccount& account);

    // Writes the edited fields into the row; false when the row no longer exists.
    bool update(qint64 rowId, const Edit& edit);

private:
    void markDefault(qint64 rowId);

    platform::dao::Database db_;
};
