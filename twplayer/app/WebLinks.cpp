/*
 * Builds redirect addresses and hands addresses to the desktop in layers: OpenRedirectLink builds
 * the link, OpenUrl puts the connection prompt in front, and OpenWithDesktop does the opening.
 * False comes back both when the user declines and when opening fails, but only a failed opening
 * shows the error message.
 */
#include "WebLinks.h"

#include <QDesktopServices>
#include <QUrlQuery>

#include "CConnectPromptDlg.h"
#include "CTwPlayerApp.h"
#include "PlayerSettings.h"
#include "PlayerStrings.h"
#include "dialogs/Dialogs.h"
#include "engine/base/VersionName.h"

namespace weblinks {

QUrl RedirectLink(const QString& code, const QString& brandCode, int build) {
    QUrl url(QString::fromLatin1(settings::ProductWebSite));
    url.setPath(QStringLiteral("/redirect/redirect.aspx"));
    QUrlQuery query;
    // Encoding the value before it is added keeps a separator inside it: "A&B" goes in as "A%26B"
    // and stays one item.
    query.addQueryItem(QStringLiteral("redcode"), QString::fromUtf8(QUrl::toPercentEncoding(code)));
    if (!brandCode.isEmpty()) {
        query.addQueryItem(QStringLiteral("A"), QString::fromUtf8(QUrl::toPercentEncoding(brandCode)));
    }
    query.addQueryItem(
        QStringLiteral("V"),
        QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(VersionName(build)))));
    query.addQueryItem(QStringLiteral("B"), QString::number(build));
    url.setQuery(query);
    return url;
}

bool OpenWithDesktop(const QUrl& url, QWidget* parent) {
    if (url.isValid() && QDesktopServices::openUrl(url)) {
        return true;
    }
    // A local file is named by its plain path, a web address in its encoded form.
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    platform::Dialogs::message(twstr::Text(twstr::AppTitle),
                               QStringLiteral("Unable to open %1\n\nNo program on this computer is set up to "
                                              "open it.")
                                   .arg(address),
                               platform::MsgButtons::Ok, platform::MsgIcon::Critical, parent);
    return false;
}

bool OpenUrl(const QUrl& url, QWidget* parent) {
    // The empty check comes first, so the user is not prompted for an address that cannot be
    // opened.
    if (url.isEmpty() || !ConfirmInternetConnection(parent)) {
        return false;
    }
    return OpenWithDesktop(url, parent);
}

bool OpenRedirectLink(const QString& code, QWidget* parent) {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    // Without a running application the brand stays empty, and RedirectLink then leaves out its
    // item.
    const QString brand = app ? QString::fromStdString(app->BrandCode()) : QString();
    return OpenUrl(RedirectLink(code, brand, CTwPlayerApp::kBuildNumber), parent);
}

}  // namespace weblinks
