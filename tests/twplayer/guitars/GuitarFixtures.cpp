/*
 * Builds the raw material of the guitar tests: plain BMP pictures and text files in a temporary
 * folder, and the XML of a candidate that names such a picture.
 */
#include "GuitarFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

std::string GuitarFolder::Picture(const std::string& name, int width, int height) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    const QString path = dir_.filePath(QString::fromStdString(name));
    // The name may hold a subfolder, as in sub/inside.bmp, and saving an image does not create
    // folders.
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "BMP");
    return name;
}

std::string GuitarFolder::File(const std::string& name, const std::string& text) const {
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
    // The QFile closes as it goes out of scope, so the text is written out before the caller opens
    // the path.
    return path.toStdString();
}

// Text goes in unescaped, so the file name must hold no XML special characters.
std::string CandidateXml(const std::string& file, IntPoint pegHigh, IntPoint pegLow, IntPoint fret12High,
                         IntPoint fret12Low) {
    const auto point = [](const char* id, IntPoint p) {
        return std::string("<Point id=\"") + id + "\"><x>" + std::to_string(p.x) + "</x><y>" +
               std::to_string(p.y) + "</y></Point>";
    };
    return "<Bitmap><fileName>" + file + "</fileName>" + point("PegHigh", pegHigh) + point("PegLow", pegLow) +
           point("Fret12High", fret12High) + point("Fret12Low", fret12Low) + "</Bitmap>";
}
