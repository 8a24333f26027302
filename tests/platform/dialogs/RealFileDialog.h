#pragma once

// Drives the next Qt file dialog as a user would: chooses a filter entry in its file type list, types a
// file name and presses Open or Save. For tests that must see what the real dialog hands back.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace platform::test {

// `filterEntry` is 1-based, as the classic filter counts its entries.
inline void answerNextFileDialog(const QString& fileName, int filterEntry) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fileName, filterEntry, ticks] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !name) {
            timer->deleteLater();
            dialog->reject();  // a native dialog: the test then fails on its result
            return;
        }
        // The dialog fills in its own selection once it has read the folder; type again until the
        // name stays.
        if (types->currentIndex() != filterEntry - 1) {
            types->setCurrentIndex(filterEntry - 1);
            emit types->activated(filterEntry - 1);
        }
        if (name->text() != fileName) {
            name->setText(fileName);
            *ticks = 0;
            return;
        }
        if (++*ticks < 5) {
            return;
        }
        timer->deleteLater();
        QMetaObject::invokeMethod(dialog, "accept");  // the Open or Save button
    });
    timer->start();
}

}  // namespace platform::test
