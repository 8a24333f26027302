// The main window's mail command: the recipe on display, as the window shows it, fills the mail window.

#include "core/mainBookFRM.h"
#include "forms/Forms.h"
#include "mail/RecipeMailText.h"
#include "mail/email_RecipeFRM.h"

#include <QLineEdit>
#include <QPlainTextEdit>

void mainBookFRM::generatemyemail() {
    email_RecipeFRM* mail = platform::forms::instance<email_RecipeFRM>();
    mail->Text3->setText(RecipeMailText::subject(Text1->text()));
    mail->Text4->setPlainText(
        RecipeMailText::body(Text2->toPlainText(), FG1->Rows(),
                             [this](int row, int column) { return FG1->TextMatrix(row, column); }));
}
