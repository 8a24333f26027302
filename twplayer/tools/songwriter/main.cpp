// twsongwriter: writes a song file from a text description.
//   twsongwriter DESCRIPTION.txt OUTPUT.tws

#include <QFile>

#include <cstdio>

#include "SongDescription.h"
#include "SongFileWriter.h"

// Returns 2 for a wrong call, 1 when reading, parsing or writing fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTPUT.tws\n", argv[0]);
        return 2;
    }
    QFile input(QFile::decodeName(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(input.errorString()));
        return 1;
    }
    songwriter::Song song;
    try {
        song = songwriter::ParseDescription(input.readAll().toStdString());
    } catch (const songwriter::DescriptionError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
    QFile output(QFile::decodeName(argv[2]));
    // The bytes are complete before the output is opened, so a mistake in the description leaves
    // an existing output file untouched.
    const QByteArray bytes = songwriter::WriteSongFile(song);
    // Opening must come first in this chain. QFile buffers its writes, so the flush brings out
    // errors that write alone may not report.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(bytes) != bytes.size() ||
        !output.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
