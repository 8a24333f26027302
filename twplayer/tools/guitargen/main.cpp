// Draws the player's guitar pictures and writes their definition files into the folder given on the command
// line (the player's GuitarDefs folder).

#include <QGuiApplication>
#include <cstdio>

#include "GuitarDefWriter.h"
#include "GuitarStyle.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    GuitarDefWriter writer(argv[1]);
    bool written = writer.WritePickGuitar(ShippedPickGuitar());
    for (const GuitarStyle& style : ShippedGuitars()) {
        written = written && writer.WriteGuitar(style);
    }
    if (!written) {
        std::fprintf(stderr, "guitargen: %s\n", writer.Error().c_str());
        return 1;
    }
    return 0;
}
