#pragma once

#include <string>

// Text helpers shared by the XML document classes: what may stand in a document and how it is written.
namespace KorvaneXML::Text {

// `text` with every byte sequence removed that XML cannot carry: malformed UTF-8, control characters
// other than tab, line feed and carriage return, surrogates and the two non-characters U+FFFE and U+FFFF.
std::string Sanitized(const std::string& text);

// `text` as element content: escaped (or, where the old writers used it and it fits, a CDATA section).
std::string ElementContent(const std::string& text);

// `text` for use between the double quotes of an attribute value.
std::string AttributeValue(const std::string& text);

// True when `name` can be written as an element or attribute name.
bool IsValidName(const std::string& name);

// `text` without leading and trailing blanks, tabs and line breaks.
std::string TrimmedLayout(const std::string& text);

// Writes one line of diagnostic output (off unless the "twplayer.xml" debug category is enabled).
void DebugOutput(const std::string& line);

}  // namespace KorvaneXML::Text
