#pragma once

#include <QString>

class QWidget;

// The player's local help: HTML pages in the "help" folder and the techniques legend "GtrLegend.pdf" of the
// installation folder, opened with the desktop's programs for them.
namespace helpfiles {

// Help topics: the contents page and the fretboard animation guide.
constexpr int Contents = 0;
constexpr int FretboardGuide = 2;

// The page of a topic in the installation folder (the contents for an unknown topic).
QString TopicPath(const QString& installationFolder, int topic);
QString TechniquesPath(const QString& installationFolder);

// Opens the topic's page; a missing page or one nothing opens is reported with its path. True when opened.
bool ShowTopic(const QString& installationFolder, int topic, QWidget* parent);
// Opens the techniques legend: "Unable to find Techniques help file" when it is missing, the advice on a
// program for it when nothing opens it. True when opened.
bool ShowTechniques(const QString& installationFolder, QWidget* parent);

}  // namespace helpfiles
