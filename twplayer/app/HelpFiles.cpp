/*
 * Builds the paths of the local help files and hands them to the desktop to open. Both Show
 * functions follow the same course: build the path, check that the file exists, ask the desktop to
 * open it, and report a failed step in a message box before returning false.
 */
#include "HelpFiles.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "PlayerStrings.h"
#include "dialogs/Dialogs.h"

namespace helpfiles {
namespace {

QString InFolder(const QString& folder, const QString& name) {
    // Adds a slash only where the folder does not end in one, so "/opt/tw" and "/opt/tw/" give the
    // same path.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void ShowStop(const QString& text, QWidget* parent) {
    platform::Dialogs::message(twstr::Text(twstr::AppTitle), text, platform::MsgButtons::Ok,
                               platform::MsgIcon::Critical, parent);
}

}  // namespace

// For "/opt/tw" the fretboard guide is "/opt/tw/help/fretboard.html".
QString TopicPath(const QString& installationFolder, int topic) {
    const QString page =
        topic == FretboardGuide ? QStringLiteral("fretboard.html") : QStringLiteral("index.html");
    return InFolder(InFolder(installationFolder, QStringLiteral("help")), page);
}

QString TechniquesPath(const QString& installationFolder) {
    return InFolder(installationFolder, QStringLiteral("GtrLegend.pdf"));
}

bool ShowTopic(const QString& installationFolder, int topic, QWidget* parent) {
    const QString path = TopicPath(installationFolder, topic);
    // Checked before opening so that a missing page and a missing program get different messages.
    // A folder of that name counts as missing.
    if (!QFileInfo(path).isFile()) {
        ShowStop(QStringLiteral("Unable to find the help file %1").arg(path), parent);
        return false;
    }
    // fromLocalFile turns the path into a proper file URL, also when it holds spaces or a number
    // sign.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ShowStop(QStringLiteral("Unable to find the right application for displaying the help file %1. We "
                                "recommend that you install a web browser.")
                     .arg(path),
                 parent);
        return false;
    }
    return true;
}

bool ShowTechniques(const QString& installationFolder, QWidget* parent) {
    const QString path = TechniquesPath(installationFolder);
    if (!QFileInfo(path).isFile()) {
        ShowStop(QStringLiteral("Unable to find Techniques help file") + QStringLiteral("\n\n") + path,
                 parent);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ShowStop(
            QStringLiteral("Unable to find the right application for displaying the Techniques help file. "
                           "We recommend that you install Adobe Acrobat for viewing .pdf files.") +
                QStringLiteral("\n\n") + path,
            parent);
        return false;
    }
    return true;
}

}  // namespace helpfiles
