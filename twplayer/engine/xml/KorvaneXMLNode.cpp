/*
 * Keeps an XML element tree in which each node owns its attributes and children and points back to
 * its parent without owning it. Copying, saving, printing and the name check all walk the tree
 * recursively. Names are saved unescaped, so HasWritableNames has to pass before Save for the
 * output to be well formed.
 */
#include "KorvaneXMLNode.h"

#include <atomic>

#include "KorvaneXMLText.h"

namespace KorvaneXML {

namespace {

const char* const kUnnamed = "NOT VALID";

std::atomic<int> nodeSerialCounter{0};

void Write(FILE* file, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

}  // namespace

// Nodes with a parent are numbered from 1; a root gets 0. A copy keeps the number of its source.
Node::Node(Node* parent) : name_(kUnnamed), parent_(parent), serial_(parent ? ++nodeSerialCounter : 0) {}

Node::Node(const Node& other) : parent_(other.parent_), serial_(other.serial_) {
    CopyContentFrom(other);
}

Node::~Node() {
    Text::DebugOutput("Deleting node " + std::to_string(serial_));
}

Node& Node::operator=(const Node& other) {
    if (this != &other) {
        // Copy first: `other` may lie inside this tree and would go with the old content.
        Node copy(other);
        name_ = std::move(copy.name_);
        value_ = std::move(copy.value_);
        attributes_ = std::move(copy.attributes_);
        nodes_ = std::move(copy.nodes_);
        // The moved children still point at the local copy, which ends with this block. Deeper
        // nodes keep their parents, as only the owning pointers moved.
        for (auto& child : nodes_) {
            child->parent_ = this;
        }
        parent_ = other.parent_;
        serial_ = other.serial_;
    }
    return *this;
}

// Must not be given this node itself: the clear below would empty the source. Each child is copied
// by the copy constructor, which comes back here for the level beneath, and is then given its new
// parent.
void Node::CopyContentFrom(const Node& other) {
    name_ = other.name_;
    value_ = other.value_;
    attributes_.clear();
    for (const auto& attribute : other.attributes_) {
        attributes_.push_back(std::make_unique<Attribute>(*attribute));
    }
    nodes_.clear();
    for (const auto& child : other.nodes_) {
        auto copy = std::make_unique<Node>(*child);
        copy->parent_ = this;
        nodes_.push_back(std::move(copy));
    }
}

void Node::ResetContent() {
    name_ = kUnnamed;
    value_.clear();
    attributes_.clear();
    nodes_.clear();
}

void Node::DebugPrint(int indent) const {
    std::string line =
        "\n" + std::string(static_cast<size_t>(indent) * 2, ' ') + name_ + "," + value_ + "Attribs: ";
    for (const auto& attribute : attributes_) {
        line += "(" + attribute->name + "," + attribute->value + ")";
    }
    Text::DebugOutput(line);
    for (const auto& child : nodes_) {
        child->DebugPrint(indent + 1);
    }
}

// The text goes before all children, wherever it stood between them. An element a with x=1 and
// text t becomes <a x="1" >t</a>.
void Node::Save(FILE* file) const {
    Write(file, "<" + name_ + " ");
    for (const auto& attribute : attributes_) {
        attribute->Save(file);
    }
    Write(file, ">" + Text::ElementContent(value_));
    for (const auto& child : nodes_) {
        child->Save(file);
    }
    Write(file, "</" + name_ + ">");
}

// The returned pointer stays good when more children are added, because the vector moves the
// owning pointers and not the nodes.
Node* Node::AddChild(std::string name) {
    nodes_.push_back(std::make_unique<Node>(this));
    nodes_.back()->name_ = std::move(name);
    return nodes_.back().get();
}

const Node* Node::FindChild(const std::string& name) const {
    for (const auto& child : nodes_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

const Attribute* Node::FindAttribute(const std::string& name) const {
    for (const auto& attribute : attributes_) {
        if (attribute->name == name) {
            return attribute.get();
        }
    }
    return nullptr;
}

bool Node::HasWritableNames() const {
    if (!Text::IsValidName(name_)) {
        return false;
    }
    for (size_t i = 0; i < attributes_.size(); ++i) {
        if (!Text::IsValidName(attributes_[i]->name)) {
            return false;
        }
        // Comparing with the earlier attributes is enough to meet each pair once.
        for (size_t j = 0; j < i; ++j) {
            if (attributes_[j]->name == attributes_[i]->name) {
                return false;
            }
        }
    }
    for (const auto& child : nodes_) {
        if (!child->HasWritableNames()) {
            return false;
        }
    }
    return true;
}

}  // namespace KorvaneXML
