#pragma once

#include <QColor>
#include <string>
#include <vector>

// What tells one generated guitar from another: its names, frets, colours and how it is built.
struct GuitarStyle {
    enum class Body { Acoustic, SolidBody };
    enum class Tuners { ThreeAndThree, SixInLine };

    std::string fileStem;
    std::string descriptiveName;
    std::string suggestedPick;
    int frets = 20;
    Body body = Body::Acoustic;
    Tuners tuners = Tuners::ThreeAndThree;
    bool leftHandedView = false;  // a second, mirrored picture set
    QColor bodyCentre;
    QColor bodyEdge;
    QColor fretboard;
    QColor inlay;
    QColor headstock;
    QColor binding;
};

// The guitars the player ships with.
std::vector<GuitarStyle> ShippedGuitars();

// The pick guitar they suggest.
GuitarStyle ShippedPickGuitar();
