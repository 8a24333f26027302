#pragma once

#include <cstdio>
#include <string>

namespace KorvaneXML {

// One name="value" pair of an element.
class Attribute {
public:
    Attribute();
    Attribute(std::string name, std::string value);
    Attribute(const Attribute& other);
    ~Attribute();
    Attribute& operator=(const Attribute& other);

    void DebugPrint() const;
    // Writes name="value" and a blank; the value is escaped so any text reads back unchanged.
    void Save(FILE* file) const;

    std::string name;
    std::string value;
};

}  // namespace KorvaneXML
