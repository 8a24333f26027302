#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// The player's links to the product web site (all through its one redirect page) and the opening of pages
// and documents with the desktop's chosen programs.
namespace weblinks {

// The redirect codes of the player's links.
constexpr const char* Songs = "PLRSONGS";
constexpr const char* GuitarSchool = "PLRGTRSCHL";
constexpr const char* Home = "PLRHOME";
constexpr const char* MySongs = "PLRMYSONGS";
constexpr const char* Gear = "PLRMF";
constexpr const char* Update = "PLRUPD";
constexpr const char* WhatsNew = "PLRNEW";
constexpr const char* Guitars = "PLRGUITARS";

// The redirect address for the code: "redcode", the brand code as "A" (only when there is one), the version
// text as "V" and the build as "B", every value percent-encoded.
QUrl RedirectLink(const QString& code, const QString& brandCode, int build);

// Opens the address with the desktop's program for it; when none opens it the user is told the address.
// True when it opened.
bool OpenWithDesktop(const QUrl& url, QWidget* parent);
// After the internet reminder (when the user has not switched it off) opens the web address. False when the
// user declined or nothing opened it.
bool OpenUrl(const QUrl& url, QWidget* parent);
// OpenUrl of the redirect address of the code with the running player's brand code and build.
bool OpenRedirectLink(const QString& code, QWidget* parent);

}  // namespace weblinks
