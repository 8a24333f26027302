/*
 * Holds the built-in looks of the two shipped guitars and derives the pick guitar from the first
 * of them. Both guitars refer to the pick guitar by its descriptive name, which comes from one
 * shared constant, so the reference and the name stay equal.
 */
#include "GuitarStyle.h"

namespace {
const char* const kPickGuitarName = "Acoustic Picking Hand";
}

std::vector<GuitarStyle> ShippedGuitars() {
    GuitarStyle acoustic;
    acoustic.fileStem = "SunburstAcoustic";
    acoustic.descriptiveName = "Sunburst Acoustic";
    acoustic.suggestedPick = kPickGuitarName;
    acoustic.frets = 20;
    acoustic.body = GuitarStyle::Body::Acoustic;
    acoustic.tuners = GuitarStyle::Tuners::ThreeAndThree;
    acoustic.leftHandedView = true;
    acoustic.bodyCentre = QColor(236, 178, 76);
    acoustic.bodyEdge = QColor(58, 24, 12);
    acoustic.fretboard = QColor(62, 38, 28);
    acoustic.inlay = QColor(236, 232, 220);
    acoustic.headstock = QColor(40, 22, 16);
    acoustic.binding = QColor(240, 230, 205);

    GuitarStyle electric;
    electric.fileStem = "CherrySolidBody";
    electric.descriptiveName = "Cherry Solid Body";
    electric.suggestedPick = kPickGuitarName;
    electric.frets = 22;
    electric.body = GuitarStyle::Body::SolidBody;
    electric.tuners = GuitarStyle::Tuners::SixInLine;
    electric.bodyCentre = QColor(214, 40, 48);
    electric.bodyEdge = QColor(96, 8, 20);
    electric.fretboard = QColor(226, 190, 128);
    electric.inlay = QColor(24, 20, 20);
    electric.headstock = QColor(214, 176, 112);
    electric.binding = QColor(250, 246, 236);
    return {acoustic, electric};
}

GuitarStyle ShippedPickGuitar() {
    // Starts as a copy of the front entry, so reordering the list changes the pick guitar's wood.
    // Its names, its own suggestion and the mirrored view must then be overridden.
    GuitarStyle pick = ShippedGuitars().front();
    pick.fileStem = "AcousticPickingHand";
    pick.descriptiveName = kPickGuitarName;
    pick.suggestedPick.clear();
    pick.leftHandedView = false;
    return pick;
}
