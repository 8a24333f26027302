/*
 * Opens the About box modally and inspects it while it is open. Each test first queues a callback
 * with ScriptedDialogs and then calls showModal, which runs the callback on the live dialog and
 * returns once the box is done. Expectations about the box itself therefore stand inside the
 * callback, those about its unloading after showModal.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <ostream>

#include "core/frmAbout.h"
#include "forms/Forms.h"
#include "testsupport/ScriptedDialogs.h"

// GoogleTest finds this by the argument's namespace, so it has to stand outside the anonymous one
// to make failed QString comparisons readable.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Stands in for the desktop's browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Handlers are registered for the whole process and call the slot by name; the destructor must
    // remove both, or a later link would go to a destroyed object.
    UrlRecorder() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~UrlRecorder() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Moves the pointer over a point of `w` through the window system, as a real pointer does.
void pointAt(QWidget* w, QPoint pos = QPoint(5, 5)) {
    // The event goes to the top window, so the point is translated from the widget's coordinates
    // to that window's.
    QWidget* top = w->window();
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, pos));
}

// Underline, colour and pointer have to switch together; the two comparisons report a link that
// shows only some of the signs.
bool looksHovered(const QLabel* link) {
    const bool underlined = link->font().underline();
    const bool blue = link->palette().color(QPalette::WindowText) == QColor(0, 0, 0xFF);
    const bool ownPointer = link->cursor().shape() == Qt::BitmapCursor;
    EXPECT_EQ(underlined, blue);
    EXPECT_EQ(underlined, ownPointer);
    return underlined && blue && ownPointer;
}

bool looksAtRest(const QLabel* link) {
    return !link->font().underline() && link->palette().color(QPalette::WindowText) == QColor(Qt::black) &&
           link->cursor().shape() == Qt::ArrowCursor;
}

}  // namespace

TEST(AboutBox, ShowsNameVersionCreditsAndTheLink) {
    platform::ScriptedDialogs dialogs;
    dialogs.onModal([](QDialog* dialog) {
        auto* about = static_cast<frmAbout*>(dialog);
        EXPECT_EQ(about->windowTitle(), QStringLiteral("Ladlewise"));
        EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.2000"));
        EXPECT_TRUE(about->lblVersion->font().bold());
        EXPECT_TRUE(about->Text1->toPlainText().contains(QStringLiteral("Ladlewise team")));
        EXPECT_TRUE(about->Text1->isReadOnly());
        EXPECT_EQ(about->Label1->text(), QStringLiteral("https://ladlewise.example.org/"));
        EXPECT_FALSE(about->picIcon->pixmap().isNull());
        EXPECT_TRUE(looksAtRest(about->Label1));
        return about->result();
    });
    frmAbout::showModal(nullptr);
    // The form has to be unloaded, not just hidden, once the modal call returns.
    EXPECT_FALSE(platform::forms::isLoaded<frmAbout>());
}

TEST(AboutBox, LinkLooksHoveredOnlyWhileThePointerIsOverIt) {
    platform::ScriptedDialogs dialogs;
    dialogs.onModal([](QDialog* dialog) {
        auto* about = static_cast<frmAbout*>(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(about));
        QWidget* elsewhere[] = {about->cmdOK, about->picIcon, about->Text1->viewport(), about->lblVersion,
                                about};
        // Each round starts on the link again, so every target is tested as the place the pointer
        // leaves to.
        for (QWidget* w : elsewhere) {
            pointAt(about->Label1);
            EXPECT_TRUE(looksHovered(about->Label1));
            pointAt(w, w == about ? QPoint(2, about->height() - 2) : QPoint(5, 5));
            EXPECT_TRUE(looksAtRest(about->Label1)) << w->metaObject()->className();
        }
        return about->result();
    });
    frmAbout::showModal(nullptr);
}

TEST(AboutBox, LinkOpensTheMakersPageAndLeavesTheBoxOpen) {
    UrlRecorder browser;
    platform::ScriptedDialogs dialogs;
    dialogs.onModal([&](QDialog* dialog) {
        auto* about = static_cast<frmAbout*>(dialog);
        QTest::mouseClick(about->Label1, Qt::LeftButton);
        // Comparing the whole list also catches a click that opens the page twice.
        EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://ladlewise.example.org/"))});
        EXPECT_TRUE(about->isVisible());
        return about->result();
    });
    frmAbout::showModal(nullptr);
}

TEST(AboutBox, OkEnterAndEscapeCloseIt) {
    const struct {
        const char* how;
        std::function<void(frmAbout*)> act;
    } ways[] = {
        {"OK", [](frmAbout* a) { QTest::mouseClick(a->cmdOK, Qt::LeftButton); }},
        {"Enter", [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Return); }},
        {"Escape", [](frmAbout* a) { QTest::keyClick(a, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        platform::ScriptedDialogs dialogs;
        // Set by the finished signal and kept outside the callback, because the dialog is already
        // unloaded when it is checked.
        bool closed = false;
        dialogs.onModal([&](QDialog* dialog) {
            auto* about = static_cast<frmAbout*>(dialog);
            QObject::connect(about, &QDialog::finished, [&] { closed = true; });
            way.act(about);
            return about->result();
        });
        frmAbout::showModal(nullptr);
        EXPECT_TRUE(closed) << way.how;
        EXPECT_FALSE(platform::forms::isLoaded<frmAbout>());
    }
}

#include "frmAboutTest.moc"
