/*
 * Holds an attribute's two strings and writes them out for a file or the debug log.
 */
#include "KorvaneXMLAttribute.h"

#include "KorvaneXMLText.h"

namespace KorvaneXML {

Attribute::Attribute() = default;

Attribute::Attribute(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}

Attribute::Attribute(const Attribute& other) = default;

Attribute::~Attribute() = default;

Attribute& Attribute::operator=(const Attribute& other) = default;

void Attribute::DebugPrint() const {
    Text::DebugOutput("(" + name + "," + value + ")");
}

void Attribute::Save(FILE* file) const {
    // The name goes out as it is; only the value is escaped, so a"b is written as a&quot;b.
    const std::string text = name + "=\"" + Text::AttributeValue(value) + "\" ";
    std::fwrite(text.data(), 1, text.size(), file);
}

}  // namespace KorvaneXML
