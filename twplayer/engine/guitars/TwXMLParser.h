#pragma once

#include <string>

#include "TwGuitarDef.h"
#include "TwGuitarView.h"
#include "engine/base/BitmapImage.h"
#include "engine/base/FilePath.h"
#include "engine/base/IntPoint.h"

namespace KorvaneXML {
class Node;
}

// Reads guitar-definition files into `TwGuitarDef`s. Picture names in a definition are relative to the
// picture folder and must stay inside it. Results are 0, the document tree's error, 123 for an empty path, or
// E_FAIL for a definition that is not usable; a file that is refused is reported to the user in a message
// box.
class TwXMLParser {
public:
    explicit TwXMLParser(std::string pictureFolder);
    virtual ~TwXMLParser();
    TwXMLParser(const TwXMLParser&) = delete;
    TwXMLParser& operator=(const TwXMLParser&) = delete;

    virtual long Load(const FilePath& file, TwGuitarDef& def);
    virtual long ReadGuitarDef(const KorvaneXML::Node& element, TwGuitarDef& def);
    virtual long ReadView(const KorvaneXML::Node& element, TwGuitarView& view);
    virtual long ReadPoints(const KorvaneXML::Node& element, IntPoint& point);
    virtual long ReadBitmapList(const KorvaneXML::Node& element, TwGuitarView& view);
    virtual long ReadBitmap(const KorvaneXML::Node& element, BitmapImage& candidate);

    // The title of the message boxes that report refused definitions.
    static const char* const kMessageTitle;

private:
    // The picture `name` names inside the picture folder; false when the name would lead out of it.
    bool PicturePath(const std::string& name, FilePath& path) const;
    long Refuse(const std::string& problem);

    std::string pictureFolder_;
    std::string problem_;
};
