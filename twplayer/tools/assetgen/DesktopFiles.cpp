/*
 * Composes two texts in memory, a desktop entry and a shared-mime-info description, and leaves
 * storing them to the caller. Both take the type name from kSongMimeType, which links the entry to
 * the files that the glob and the identifier bytes pick out. The program path passes through two
 * layers of escaping on its way into the Exec line: first QuoteExecArgument, then the doubling of
 * backslashes in DesktopEntry.
 */
#include "DesktopFiles.h"

namespace desktopfiles {

namespace {

// The first 16 bytes of every song file.
constexpr unsigned char kSongFileId[16] = {0x48, 0x94, 0xD2, 0x81, 0x60, 0x19, 0xCD, 0x5E,
                                           0x7B, 0x25, 0xB6, 0x0F, 0xF3, 0xA7, 0x3C, 0xEA};

}  // namespace

// An empty program comes back as a bare pair of quotes, so it still counts as an argument.
QString QuoteExecArgument(const QString& program) {
    // The percent sign is listed so that a%b misses the early return and reaches the doubling at
    // the end, which gives "a%%b".
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    bool needsQuotes = program.isEmpty();
    for (const QChar c : program) {
        needsQuotes = needsQuotes || kReserved.contains(c);
    }
    if (!needsQuotes) {
        return program;
    }
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    // "%" keeps its meaning as a field code even inside quotes; "%%" is a literal percent sign.
    quoted.replace('%', QStringLiteral("%%"));
    return quoted;
}

QByteArray DesktopEntry(const QString& program) {
    // A desktop entry value escapes its backslashes once more, over the Exec line's own quoting.
    QString exec = QuoteExecArgument(program) + QStringLiteral(" %f");
    // This has to follow the quoting, because the backslashes added there must be doubled too: a$b
    // is quoted as "a\$b" and stands in the file as "a\\$b".
    exec.replace('\\', QStringLiteral("\\\\"));
    QByteArray text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=Twangscope Player\n";
    text += "GenericName=Guitar Lesson Player\n";
    text += "Comment=Play guitar lessons on an animated fretboard with sound\n";
    text += "Exec=" + exec.toUtf8() + "\n";
    text += QByteArray("Icon=") + kApplicationIconName + "\n";
    text += "Terminal=false\n";
    text += "Categories=Audio;AudioVideo;Music;\n";
    text += QByteArray("MimeType=") + kSongMimeType + ";\n";
    text += "Keywords=guitar;tablature;lesson;fretboard;tab;\n";
    text += "StartupNotify=true\n";
    return text;
}

QByteArray SongMimeTypeXml() {
    QByteArray id;
    for (const unsigned char byte : kSongFileId) {
        // Padding keeps each byte at two hex digits, so 5 becomes \x05 and not \x5.
        id += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    QByteArray text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += QByteArray("  <mime-type type=\"") + kSongMimeType + "\">\n";
    text += "    <comment>Twangscope song</comment>\n";
    text += QByteArray("    <icon name=\"") + kSongIconName + "\"/>\n";
    text += "    <glob pattern=\"*.tws\"/>\n";
    text += "    <magic priority=\"60\">\n";
    text += "      <match type=\"string\" offset=\"0\" value=\"" + id + "\"/>\n";
    text += "    </magic>\n";
    text += "  </mime-type>\n";
    text += "</mime-info>\n";
    return text;
}

}  // namespace desktopfiles
