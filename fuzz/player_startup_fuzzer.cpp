// The outside bytes the player reads as it starts: the branding file of the installation folder (first byte
// even) and the message a second start hands over on the local socket (first byte odd).
// fuzz-source: twplayer/app/BrandingFile.cpp
// fuzz-source: twplayer/app/HandOverMessage.cpp

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/BrandingFile.h"
#include "app/HandOverMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const char* body = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    if (data[0] % 2 == 0) {
        const Branding branding = Branding::FromText(std::string(body, length));
        if (branding.brandCode.size() > Branding::kMaxLineLength ||
            branding.windowTitle.size() > Branding::kMaxLineLength) {
            std::abort();
        }
        return 0;
    }
    const QByteArray message(body, static_cast<qsizetype>(length));
    QString path;
    if (handover::Parse(message, path)) {
        // What was taken is sent the same way again.
        if (handover::Make(path) != message || (!path.isEmpty() && !path.startsWith('/'))) {
            std::abort();
        }
    }
    return 0;
}
