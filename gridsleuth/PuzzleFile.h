#pragma once

#include <QByteArray>
#include <QString>

#include "PuzzleGrid.h"

// Reads a puzzle from a text file: one grid row per line (UTF-8, lines ending in CR LF, LF or CR), all
// lines of the same length. Blank lines at the end are ignored.
class PuzzleFile {
public:
    enum class Status { Loaded, CannotOpen, Refused };

    struct Result {
        Status status = Status::Refused;
        QString message;  // why the file was refused
        PuzzleGrid grid;  // the complete puzzle when loaded
    };

    // A puzzle file is small; anything larger than this cannot hold a grid of the largest size.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    static Result read(const QString& path);
    static Result parse(const QByteArray& bytes);
};
