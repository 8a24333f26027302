#pragma once

#include <QTemporaryDir>
#include <string>

#include "engine/base/IntPoint.h"

// A temporary picture folder for guitar-definition tests.
class GuitarFolder {
public:
    // Writes a plain picture of that size; gives its name.
    std::string Picture(const std::string& name, int width, int height) const;
    // Writes a text file; gives its full path.
    std::string File(const std::string& name, const std::string& text) const;
    std::string Path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

// A candidate element of a definition: its file and the four points.
std::string CandidateXml(const std::string& file, IntPoint pegHigh, IntPoint pegLow, IntPoint fret12High,
                         IntPoint fret12Low);
