#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KorvaneXMLAttribute.h"

namespace KorvaneXML {

// An element: its name, its character data, its attributes and its child elements, all owned.
class Node {
public:
    using Attributes = std::vector<std::unique_ptr<Attribute>>;
    using Nodes = std::vector<std::unique_ptr<Node>>;

    explicit Node(Node* parent);
    // Copies are deep: the copy owns copies of every attribute and child, so each tree frees only its own.
    Node(const Node& other);
    virtual ~Node();
    Node& operator=(const Node& other);

    void DebugPrint(int indent) const;
    // Writes the element with its attributes and children as well-formed XML.
    void Save(FILE* file) const;

    const std::string& GetName() const { return name_; }
    const std::string& GetValue() const { return value_; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetValue(std::string value) { value_ = std::move(value); }
    Node* GetParent() const { return parent_; }
    int GetSerial() const { return serial_; }

    Attributes& GetAttributes() { return attributes_; }
    const Attributes& GetAttributes() const { return attributes_; }
    Nodes& GetNodes() { return nodes_; }
    const Nodes& GetNodes() const { return nodes_; }

    // Appends a new child element and gives it.
    Node* AddChild(std::string name);
    // The first element or attribute of that name, or none.
    const Node* FindChild(const std::string& name) const;
    const Attribute* FindAttribute(const std::string& name) const;

    // True when this element and all below it have names that can be written, and no element
    // repeats an attribute name.
    bool HasWritableNames() const;

protected:
    // Drops the name, text, attributes and children, as before anything was loaded.
    void ResetContent();

private:
    void CopyContentFrom(const Node& other);

    std::string name_;
    std::string value_;
    Attributes attributes_;
    Nodes nodes_;
    Node* parent_;
    int serial_;

    friend class Parser;
};

}  // namespace KorvaneXML
