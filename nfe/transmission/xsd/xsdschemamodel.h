#pragma once
// A schema set as the quick schema check reads it: the element and type
// declarations that a document is checked against, compiled once. What the
// quick check does not know is marked `known = false`; a document that
// reaches it is left to libxml2.

#include "nfe/transmission/xsd/xsdpattern.h"

#include <QString>
#include <deque>
#include <limits>
#include <vector>

namespace xsd {

// Equal texts, compared in place: the check compares names and values
// thousands of times per document.
inline bool sameText(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Local names to indices: an open-addressing table built once with the
// type that it serves, read for every element of a document.
class NameIndex {
public:
    // Keeps the first index given for a name.
    void add(const QString& name, int index);
    // The index of the name, or -1.
    int find(QStringView name) const;

private:
    struct Slot {
        QString name;
        int index = -1;
    };
    std::vector<Slot> slots_;  // a power of two, at most half full
    size_t used_ = 0;

    size_t slotOf(QStringView name) const;
};

enum class WhiteSpace { Preserve, Replace, Collapse };
// The built-in type a simple type derives from, as far as the check tells them apart.
enum class Primitive { Text, Id, AnyUri, Base64 };

struct SimpleType {
    bool known = true;
    Primitive primitive = Primitive::Text;
    WhiteSpace whiteSpace = WhiteSpace::Preserve;
    qsizetype minLength = 0;
    qsizetype maxLength = std::numeric_limits<qsizetype>::max();
    // Every step of the derivation holds: one of its patterns, one of its values.
    std::vector<std::vector<XsdPattern>> patterns;
    std::vector<std::vector<QString>> enumerations;
};

struct AttributeDeclaration {
    QString name;  // attributes are unqualified
    const SimpleType* type = nullptr;
    bool required = false;
    bool fixed = false;
    QString fixedValue;
};

// One particle of a content model: an element (by its index in the
// type's children) or a sequence or choice of particles.
struct Particle {
    enum Kind { Element, Sequence, Choice } kind = Sequence;
    int min = 1;
    int max = 1;  // -1: unbounded
    int child = -1;
    std::vector<Particle> items;
};

struct ElementDeclaration;

struct ComplexType {
    bool known = true;
    const SimpleType* simpleContent = nullptr;  // text with attributes
    bool hasModel = false;  // element-only content; else empty
    Particle model;
    std::vector<const ElementDeclaration*> children;  // every element its model names, once
    NameIndex childByName;  // local name: first index in children
    std::vector<AttributeDeclaration> attributes;
};

struct ElementDeclaration {
    bool known = true;
    int namespaceIndex = -1;  // in SchemaModel::namespaces
    QString name;
    const SimpleType* simpleType = nullptr;  // one of the two
    const ComplexType* complexType = nullptr;
    // An identity constraint "./*" with "@name": no two children share the value.
    QString uniqueChildAttribute;
};

struct SchemaModel {
    std::vector<QString> namespaces;
    std::vector<const ElementDeclaration*> globalElements;
    // Owners of every declaration (stable addresses).
    std::deque<SimpleType> simpleTypes;
    std::deque<ComplexType> complexTypes;
    std::deque<ElementDeclaration> elements;

    // Index of the namespace, or -1 when no declaration lives in it.
    int namespaceIndex(QStringView uri) const {
        for (size_t i = 0; i < namespaces.size(); ++i)
            if (namespaces[i] == uri) return int(i);
        return -1;
    }
};

}  // namespace xsd
