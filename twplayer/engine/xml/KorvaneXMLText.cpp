/*
 * Turns arbitrary strings into text that can stand in an XML file, and checks names and trims
 * loaded values. Content and attribute values first pass through Sanitized, which drops what XML
 * cannot hold, and are then escaped or, for some content, wrapped in a CDATA section. Names are
 * not repaired: IsValidName refuses one that Sanitized would change.
 */
#include "KorvaneXMLText.h"

#include <QLoggingCategory>

namespace KorvaneXML::Text {

namespace {

Q_LOGGING_CATEGORY(lcXml, "twplayer.xml", QtWarningMsg)

bool IsAllowedCodePoint(char32_t c) {
    // Below 0x20 XML 1.0 allows only tab, line feed and carriage return, and a character reference
    // cannot bring in the others.
    if (c < 0x20) {
        return c == 0x09 || c == 0x0A || c == 0x0D;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return false;
    }
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Decodes the UTF-8 sequence at `pos`; gives its length, or 0 when it is malformed.
size_t DecodeUtf8(const std::string& text, size_t pos, char32_t& out) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, out = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, out = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, out = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return 0;
        }
        out = (out << 6) | (byte(pos + i) & 0x3F);
    }
    // Refuses a sequence longer than its value needs. C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is
    // at least 0x80, so the length is 2; C0 80 gives 0 and is malformed.
    return out < minimum ? 0 : length;
}

// The characters for which the old writers chose a CDATA section.
bool WantsCdata(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 32 || c >= 127 || c == ']' || c == '[' || c == '>' || c == '<' || c == ' ' || c == '"' ||
            c == '\\') {
            return true;
        }
    }
    return false;
}

std::string Escaped(const std::string& text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // A parser turns a bare carriage return into a line feed, and a line feed or tab in an
            // attribute into a blank. Character references keep them.
            case '\r':
                out += "&#13;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool IsNameStart(unsigned char c) {
    // Bytes from 0x80 up are taken without a look at the character they belong to; IsValidName has
    // the UTF-8 checked by Sanitized.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsLayout(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string Sanitized(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(text, pos, c);
        if (length == 0) {
            // Skips a single byte, so a valid character right after a broken one is still found.
            ++pos;
            continue;
        }
        if (IsAllowedCodePoint(c)) {
            out.append(text, pos, length);
        }
        pos += length;
    }
    return out;
}

std::string ElementContent(const std::string& text) {
    const std::string clean = Sanitized(text);
    // A section would end at the first "]]>", and a carriage return cannot be written as a
    // reference inside it, so such text is escaped. "a b" gets a section, while "a&b" has none of
    // the listed characters and becomes a&amp;b.
    if (WantsCdata(clean) && clean.find("]]>") == std::string::npos &&
        clean.find('\r') == std::string::npos) {
        return "<![CDATA[" + clean + "]]>";
    }
    return Escaped(clean, false);
}

std::string AttributeValue(const std::string& text) {
    return Escaped(Sanitized(text), true);
}

bool IsValidName(const std::string& name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0])) || Sanitized(name) != name) {
        return false;
    }
    for (unsigned char c : name) {
        if (!IsNameChar(c)) {
            return false;
        }
    }
    return true;
}

std::string TrimmedLayout(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsLayout(text[first])) {
        ++first;
    }
    while (last > first && IsLayout(text[last - 1])) {
        --last;
    }
    // For text of layout only, first has reached the end and the result is empty.
    return text.substr(first, last - first);
}

void DebugOutput(const std::string& line) {
    // The category starts at warning level, so these lines appear only when logging rules turn
    // debug output on.
    qCDebug(lcXml).noquote() << QString::fromStdString(line);
}

}  // namespace KorvaneXML::Text
