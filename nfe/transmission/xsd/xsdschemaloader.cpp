/*
 * Turns an XSD file, together with the files it includes and imports, into a SchemaModel.
 * loadSchemaModel runs a SchemaLoader in two phases: readFile parses the documents recursively and
 * indexes their top-level nodes, then the global elements are built, and building one pulls in the
 * types and elements it refers to. Indexing has to finish first, because a reference may point
 * forward or into another file. Constructs outside the supported set end in shared placeholders
 * marked as not known, while an unreadable file or an unsupported schema-wide setting makes the
 * whole load return null.
 */
#include "nfe/transmission/xsd/xsdschemaloader.h"

#include "nfe/transmission/xsd/xsdschemamodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>

using namespace Qt::StringLiterals;

namespace xsd {
namespace {

constexpr char schemaNamespace[] = "http://www.w3.org/2001/XMLSchema";

// Matches on the namespace URI and local name, not on the prefix, so "xs:element" and
// "xsd:element" count alike. A node in no namespace never matches, and the null test keeps strcmp
// away from it.
bool isSchemaElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->ns &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), schemaNamespace) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The element children of a schema node, annotations left out.
std::vector<const xmlNode*> schemaChildren(const xmlNode* node) {
    std::vector<const xmlNode*> children;
    for (const xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && !isSchemaElement(child, "annotation")) children.push_back(child);
    return children;
}

// Separates an absent attribute from an empty one: fixed="" is present here, while attributeOf
// gives empty text in both cases. The null namespace limits the search to unprefixed attributes.
bool hasAttribute(const xmlNode* node, const char* name) {
    return xmlHasNsProp(node, reinterpret_cast<const xmlChar*>(name), nullptr) != nullptr;
}

// libxml2 returns a copy that the caller owns, so the text is converted before xmlFree releases
// it. An absent attribute yields an empty string.
QString attributeOf(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// XSD writes a true boolean either as "true" or as "1".
bool isTrue(const QString& flag) { return flag.trimmed() == u"true"_s || flag.trimmed() == u"1"_s; }

// Builds the key of the node tables: namespace "n" and local name "T" give "{n}T", so equal local
// names in two namespaces stay apart.
QString keyOf(const QString& ns, const QString& local) { return u'{' + ns + u'}' + local; }

// Reads "minOccurs" and "maxOccurs"; false when they are not plain numbers.
bool readOccurs(const xmlNode* node, int& min, int& max) {
    bool ok = true;
    // XSD's default for both bounds is 1. An unbounded maximum is stored as -1, so minOccurs="0"
    // with maxOccurs="unbounded" gives 0 and -1.
    min = 1;
    max = 1;
    if (hasAttribute(node, "minOccurs")) min = attributeOf(node, "minOccurs").toInt(&ok);
    // Tested before maxOccurs is read, because the second toInt overwrites ok and would hide a
    // failed first one.
    if (!ok || min < 0) return false;
    if (hasAttribute(node, "maxOccurs")) {
        const QString text = attributeOf(node, "maxOccurs");
        max = text == u"unbounded"_s ? -1 : text.toInt(&ok);
    }
    // With minOccurs="2" and no maxOccurs, the maximum is still 1 and the pair is refused. A
    // negative maximum skips the comparison, since -1 means no limit.
    return ok && (max < 0 || max >= min);
}

// Owns one libxml2 tree and frees it with xmlFreeDoc. Moving this struct leaves the tree where it
// is, so node pointers taken from it survive growth of the vector that holds it.
struct ParsedSchema {
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document{nullptr, xmlFreeDoc};
    QString targetNamespace;
};

// Serves a single load. The tables point at nodes inside documents_, and each declaration is
// cached by its node, so a node referred to twice gives the same pointer; childIndex relies on
// that when it compares types. Declarations live in the model's deques, whose elements keep their
// addresses as more are appended.
class SchemaLoader {
public:
    std::shared_ptr<const SchemaModel> load(const QString& file) {
        if (!readFile(file, nullptr)) return nullptr;
        // Covers global elements of included and imported files too. One that is not known adds
        // the shared placeholder, so that pointer can occur more than once in the list.
        for (const xmlNode* node : globalElementNodes_) {
            const ElementDeclaration* element = globalElement(node);
            model_->globalElements.push_back(element);
        }
        return model_;
    }

private:
    std::shared_ptr<SchemaModel> model_ = std::make_shared<SchemaModel>();
    // Keeps the trees alive for as long as the node pointers in the tables below are in use.
    std::vector<ParsedSchema> documents_;
    QHash<const xmlDoc*, QString> namespaceOfDocument_;
    // Included documents that declare no target namespace and took over the including document's.
    // resolve treats their unprefixed names differently.
    QSet<const xmlDoc*> chameleons_;
    QSet<QString> filesRead_;
    QHash<QString, const xmlNode*> simpleTypeNodes_, complexTypeNodes_, elementNodes_;
    // Holds the global elements in reading order, which the hash does not preserve.
    std::vector<const xmlNode*> globalElementNodes_;
    QHash<const xmlNode*, const SimpleType*> simpleTypesDone_;
    QHash<const xmlNode*, const ComplexType*> complexTypesDone_;
    QHash<const xmlNode*, const ElementDeclaration*> elementsDone_;
    QHash<QString, const SimpleType*> builtIns_;
    SimpleType* unknownSimple_ = nullptr;
    ComplexType* unknownComplex_ = nullptr;
    ElementDeclaration* unknownElement_ = nullptr;

    // Reads one schema document and what it includes and imports. With
    // `expectedNamespace`, the document must declare that namespace; an
    // included document that declares none takes the including one's.
    bool readFile(const QString& file, const QString* expectedNamespace, bool included = false) {
        // The canonical path makes different spellings of one file equal and is empty when the
        // file does not exist.
        const QString path = QFileInfo(file).canonicalFilePath();
        if (path.isEmpty()) return false;
        // The namespace is part of the key because a document that declares none can be included
        // into two namespaces and must then be read once for each.
        const QString readKey = keyOf(expectedNamespace ? *expectedNamespace : QString(), path);
        if (filesRead_.contains(readKey)) return true;
        // Recorded before parsing, so files that include each other end the recursion here instead
        // of looping.
        filesRead_.insert(readKey);
        ParsedSchema parsed;
        parsed.document.reset(xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NONET));
        const xmlNode* root = parsed.document ? xmlDocGetRootElement(parsed.document.get()) : nullptr;
        if (!root || !isSchemaElement(root, "schema")) return false;
        parsed.targetNamespace = attributeOf(root, "targetNamespace");
        // Applies to includes alone. An imported document without a target namespace keeps the
        // empty one and passes the next test only if the import names no namespace either.
        const bool chameleon = included && !hasAttribute(root, "targetNamespace");
        if (chameleon) {
            // `expectedNamespace` is not null here, because the include branch below, which is the
            // one that sets `included`, passes it.
            parsed.targetNamespace = *expectedNamespace;
            chameleons_.insert(parsed.document.get());
        }
        if (expectedNamespace && *expectedNamespace != parsed.targetNamespace) return false;
        // Local elements take the target namespace; attributes take none.
        if (!parsed.targetNamespace.isEmpty() && attributeOf(root, "elementFormDefault") != u"qualified"_s)
            return false;
        // Attributes are stored by bare name, with no namespace beside it, so a schema that
        // qualifies them cannot be represented.
        if (attributeOf(root, "attributeFormDefault") == u"qualified"_s) return false;
        // A local copy is needed: `parsed` is moved away two lines on, and the recursive calls can
        // reallocate documents_ while they still use the address of this string.
        const QString ns = parsed.targetNamespace;
        namespaceOfDocument_.insert(parsed.document.get(), ns);
        documents_.push_back(std::move(parsed));
        const QDir folder = QFileInfo(path).dir();
        for (const xmlNode* node : schemaChildren(root)) {
            const QString name = attributeOf(node, "name");
            if (isSchemaElement(node, "include")) {
                if (!readFile(folder.filePath(attributeOf(node, "schemaLocation")), &ns, true)) return false;
            } else if (isSchemaElement(node, "import")) {
                const QString imported = attributeOf(node, "namespace");
                // Relative locations are taken from the folder of the schema that states them, not
                // from the first file's folder. An import inside a document that took over its
                // namespace is refused, and a failure at any depth fails the whole load.
                if (chameleon || !readFile(folder.filePath(attributeOf(node, "schemaLocation")), &imported))
                    return false;
            } else if (isSchemaElement(node, "element")) {
                elementNodes_.insert(keyOf(ns, name), node);
                globalElementNodes_.push_back(node);
            } else if (isSchemaElement(node, "simpleType")) {
                simpleTypeNodes_.insert(keyOf(ns, name), node);
            } else if (isSchemaElement(node, "complexType")) {
                complexTypeNodes_.insert(keyOf(ns, name), node);
            } else if (isSchemaElement(node, "redefine")) {
                // A redefinition would change types indexed from another file, which these tables
                // cannot express.
                return false;
            }
            // Top-level groups, attributes and notations matter only where
            // something refers to them, and such a reference is not known.
        }
        return true;
    }

    QString namespaceOf(const xmlNode* node) const { return namespaceOfDocument_.value(node->doc); }

    // A qualified name of the schema text, resolved where it is written.
    std::pair<QString, QString> resolve(const xmlNode* node, const QString& qualifiedName) const {
        // "t:Code" splits into prefix "t" and local name "Code". Without a colon the position is
        // -1, so mid(0) keeps the whole name and the null prefix asks libxml2 for the default
        // namespace.
        const qsizetype colon = qualifiedName.indexOf(u':');
        const QByteArray prefix = colon < 0 ? QByteArray() : qualifiedName.left(colon).toUtf8();
        const xmlNs* declared = xmlSearchNs(node->doc, const_cast<xmlNode*>(node),
                                            colon < 0 ? nullptr : reinterpret_cast<const xmlChar*>(prefix.constData()));
        // A prefix that is not declared in scope leaves the namespace empty.
        QString ns = declared ? QString::fromUtf8(reinterpret_cast<const char*>(declared->href)) : QString();
        // A name of no namespace in an included document without one is in
        // the namespace it was included into.
        if (!declared && colon < 0 && chameleons_.contains(node->doc)) ns = namespaceOf(node);
        return {ns, qualifiedName.mid(colon + 1)};
    }

    // Adds the namespace on first use and returns its position. Entries are only appended here, so
    // positions already stored in element declarations stay valid.
    int namespaceIndex(const QString& ns) {
        const int found = model_->namespaceIndex(ns);
        if (found >= 0) return found;
        model_->namespaces.push_back(ns);
        return int(model_->namespaces.size()) - 1;
    }

    // The declarations that stand for anything the check does not know.
    template <typename Declaration>
    static Declaration& unknownIn(std::deque<Declaration>& owner, Declaration*& unknown) {
        // One placeholder per kind is made on first need and then shared. It must not be given
        // details of a particular declaration, since unrelated references hold the same pointer.
        if (!unknown) {
            unknown = &owner.emplace_back();
            unknown->known = false;
        }
        return *unknown;
    }
    const SimpleType* unknownSimple() { return &unknownIn(model_->simpleTypes, unknownSimple_); }
    const ComplexType* unknownComplex() { return &unknownIn(model_->complexTypes, unknownComplex_); }
    const ElementDeclaration* unknownElement() { return &unknownIn(model_->elements, unknownElement_); }

    // The built-in simple types the check tells apart; the others are unknown.
    const SimpleType* builtIn(const QString& name) {
        // Returning the same object for each use of a built-in name matters beyond speed: two
        // elements of type "string" must have equal type pointers to be accepted as one child.
        if (const auto found = builtIns_.constFind(name); found != builtIns_.cend()) return *found;
        SimpleType type;
        if (name == u"string"_s) {
            type.whiteSpace = WhiteSpace::Preserve;
        } else if (name == u"normalizedString"_s) {
            type.whiteSpace = WhiteSpace::Replace;
        } else if (name == u"token"_s) {
            type.whiteSpace = WhiteSpace::Collapse;
        } else if (name == u"ID"_s) {
            type.primitive = Primitive::Id;
            type.whiteSpace = WhiteSpace::Collapse;
        } else if (name == u"anyURI"_s) {
            type.primitive = Primitive::AnyUri;
            type.whiteSpace = WhiteSpace::Collapse;
        } else if (name == u"base64Binary"_s) {
            type.primitive = Primitive::Base64;
            type.whiteSpace = WhiteSpace::Collapse;
        } else {
            // Names outside the list, such as "decimal" or "date", are cached as unknown, and
            // types restricted from them become unknown as well.
            builtIns_.insert(name, unknownSimple());
            return unknownSimple();
        }
        const SimpleType* made = &model_->simpleTypes.emplace_back(std::move(type));
        builtIns_.insert(name, made);
        return made;
    }

    const SimpleType* simpleTypeNamed(const xmlNode* where, const QString& qualifiedName) {
        const auto [ns, local] = resolve(where, qualifiedName);
        if (ns == QLatin1StringView(schemaNamespace)) return builtIn(local);
        // A complex type or a missing name is not in this table and gives the placeholder, so
        // callers never receive null.
        const xmlNode* node = simpleTypeNodes_.value(keyOf(ns, local));
        return node ? simpleType(node) : unknownSimple();
    }

    const SimpleType* simpleType(const xmlNode* node) {
        if (const auto done = simpleTypesDone_.constFind(node); done != simpleTypesDone_.cend()) return *done;
        simpleTypesDone_.insert(node, unknownSimple());  // a type that derives from itself stays unknown
        const SimpleType* made = derivedSimpleType(node);
        // Inserted again by key, because building the type may have added entries and moved the
        // one made above.
        simpleTypesDone_.insert(node, made);
        return made;
    }

    const SimpleType* derivedSimpleType(const xmlNode* node) {
        const auto children = schemaChildren(node);
        // Lists and unions stop here, since only a single restriction is understood.
        if (children.size() != 1 || !isSchemaElement(children.front(), "restriction")) return unknownSimple();
        const xmlNode* restriction = children.front();
        const auto facets = schemaChildren(restriction);
        const SimpleType* base = nullptr;
        size_t firstFacet = 0;
        // The base is either named or written inline as the first child. Inline, that child is not
        // a facet, so the facet loop starts at 1.
        if (hasAttribute(restriction, "base")) {
            base = simpleTypeNamed(restriction, attributeOf(restriction, "base"));
        } else if (!facets.empty() && isSchemaElement(facets.front(), "simpleType")) {
            base = simpleType(facets.front());
            firstFacet = 1;
        }
        if (!base || !base->known) return unknownSimple();
        // Starts from a copy of the base, so its inherited limits, patterns and enumerations stay
        // in force and the facets below can only add to or narrow them.
        SimpleType type = *base;
        std::vector<XsdPattern> patterns;
        std::vector<QString> values;
        bool lengthFacet = false;
        for (size_t i = firstFacet; i < facets.size(); ++i) {
            const xmlNode* facet = facets[i];
            const QString value = attributeOf(facet, "value");
            bool number = true;
            if (isSchemaElement(facet, "enumeration")) {
                values.push_back(value);
            } else if (isSchemaElement(facet, "pattern")) {
                std::optional<XsdPattern> pattern = XsdPattern::compile(value);
                if (!pattern) return unknownSimple();
                patterns.push_back(std::move(*pattern));
            } else if (isSchemaElement(facet, "whiteSpace")) {
                const WhiteSpace declared = value == u"collapse"_s  ? WhiteSpace::Collapse
                                            : value == u"replace"_s ? WhiteSpace::Replace
                                                                    : WhiteSpace::Preserve;
                // The stricter treatment wins: "replace" on a base that collapses stays Collapse.
                // This needs the enumerators ordered preserve, replace, collapse.
                type.whiteSpace = std::max(type.whiteSpace, declared);
            } else if (isSchemaElement(facet, "length")) {
                // Sets both bounds, so a base allowing 1 to 60 with length 14 becomes 14 to 14.
                const qsizetype length = value.toLongLong(&number);
                type.minLength = std::max(type.minLength, length);
                type.maxLength = std::min(type.maxLength, length);
                lengthFacet = true;
            } else if (isSchemaElement(facet, "minLength")) {
                type.minLength = std::max(type.minLength, qsizetype(value.toLongLong(&number)));
                lengthFacet = true;
            } else if (isSchemaElement(facet, "maxLength")) {
                // A derived type can only tighten the limit: maxLength 80 on a base with 60 leaves
                // 60.
                type.maxLength = std::min(type.maxLength, qsizetype(value.toLongLong(&number)));
                lengthFacet = true;
            } else {
                // Other facets, numeric bounds and digit counts among them, make the type unknown
                // rather than being ignored, which would let through values the schema forbids.
                return unknownSimple();
            }
            // Text that is no number converts to 0 and has already reached the limits above, so
            // the half-built type is dropped.
            if (!number) return unknownSimple();
        }
        // A base64 value's length counts the bytes it stands for.
        if (lengthFacet && type.primitive == Primitive::Base64) return unknownSimple();
        // Patterns in one restriction are alternatives, while those of successive restrictions
        // must each be met. Each step therefore adds its own group: a base with two patterns and a
        // derived type with one give groups of 2 and 1. Enumerations are grouped the same way.
        if (!patterns.empty()) type.patterns.push_back(std::move(patterns));
        if (!values.empty()) type.enumerations.push_back(std::move(values));
        return &model_->simpleTypes.emplace_back(std::move(type));
    }

    const ComplexType* complexType(const xmlNode* node) {
        if (const auto done = complexTypesDone_.constFind(node); done != complexTypesDone_.cend()) return *done;
        // While this type is being read, an element inside it of the same type finds the
        // placeholder and becomes unknown. The outer type can still end up known, with that child
        // as an unsupported place in it.
        complexTypesDone_.insert(node, unknownComplex());  // a type that holds itself stays unknown
        ComplexType type;
        readComplexType(node, type);
        // A type enters the model only when fully understood; whatever was gathered for a failed
        // one is discarded with the local object.
        const ComplexType* made = type.known ? &model_->complexTypes.emplace_back(std::move(type)) : unknownComplex();
        complexTypesDone_.insert(node, made);
        return made;
    }

    void readComplexType(const xmlNode* node, ComplexType& type) {
        if (isTrue(attributeOf(node, "mixed")) || isTrue(attributeOf(node, "abstract"))) {
            type.known = false;
            return;
        }
        for (const xmlNode* child : schemaChildren(node)) {
            // One top-level sequence or choice is accepted, and not beside simple content. Other
            // children, such as "complexContent", "all", "group" or "anyAttribute", make the type
            // unknown. A type with no children stays known, with hasModel unset.
            if ((isSchemaElement(child, "sequence") || isSchemaElement(child, "choice")) && !type.hasModel &&
                !type.simpleContent) {
                type.hasModel = true;
                type.model = particle(child, type);
            } else if (isSchemaElement(child, "attribute")) {
                addAttribute(child, type);
            } else if (isSchemaElement(child, "simpleContent") && !type.hasModel && !type.simpleContent) {
                readSimpleContent(child, type);
            } else {
                type.known = false;
            }
            if (!type.known) return;
        }
    }

    void readSimpleContent(const xmlNode* node, ComplexType& type) {
        const auto children = schemaChildren(node);
        if (children.size() != 1 || !isSchemaElement(children.front(), "extension")) {
            type.known = false;
            return;
        }
        const xmlNode* extension = children.front();
        // A base that is itself a complex type is not found among the simple types, so it comes
        // back unknown and the whole type is given up.
        const SimpleType* base = simpleTypeNamed(extension, attributeOf(extension, "base"));
        if (!base->known) {
            type.known = false;
            return;
        }
        type.simpleContent = base;
        for (const xmlNode* child : schemaChildren(extension)) {
            if (isSchemaElement(child, "attribute")) addAttribute(child, type);
            else type.known = false;
        }
    }

    void addAttribute(const xmlNode* node, ComplexType& type) {
        AttributeDeclaration attribute;
        attribute.name = attributeOf(node, "name");
        const QString use = attributeOf(node, "use");
        // use="prohibited" falls under the last test. A reference, an own form or a default value
        // is refused as well, whereas a fixed value is kept.
        if (attribute.name.isEmpty() || hasAttribute(node, "ref") || hasAttribute(node, "form") ||
            hasAttribute(node, "default") || (!use.isEmpty() && use != u"optional"_s && use != u"required"_s)) {
            type.known = false;
            return;
        }
        attribute.required = use == u"required"_s;
        // Stored apart from the value so that fixed="" is not mistaken for no fixed value.
        attribute.fixed = hasAttribute(node, "fixed");
        attribute.fixedValue = attributeOf(node, "fixed");
        const auto children = schemaChildren(node);
        if (hasAttribute(node, "type") && children.empty())
            attribute.type = simpleTypeNamed(node, attributeOf(node, "type"));
        else if (!hasAttribute(node, "type") && children.size() == 1 && isSchemaElement(children.front(), "simpleType"))
            attribute.type = simpleType(children.front());
        else attribute.type = unknownSimple();
        // Comparing bare names is enough, because attributes with a "ref" or "form" were refused
        // above. An attribute without a usable type gets the unknown simple type but leaves the
        // complex type known.
        for (const AttributeDeclaration& other : type.attributes)
            if (other.name == attribute.name) type.known = false;
        type.attributes.push_back(std::move(attribute));
    }

    // Mirrors the nesting of sequences and choices as a tree. Problems are noted in type.known and
    // the walk goes on, since complexType throws the result away in that case.
    Particle particle(const xmlNode* node, ComplexType& type) {
        Particle group;
        group.kind = isSchemaElement(node, "choice") ? Particle::Choice : Particle::Sequence;
        if (!readOccurs(node, group.min, group.max)) type.known = false;
        for (const xmlNode* child : schemaChildren(node)) {
            if (isSchemaElement(child, "sequence") || isSchemaElement(child, "choice")) {
                group.items.push_back(particle(child, type));
            } else if (isSchemaElement(child, "element")) {
                Particle element;
                element.kind = Particle::Element;
                // Occurrence bounds come from the place of use, even for a "ref", so one shared
                // declaration can be optional here and required elsewhere.
                if (!readOccurs(child, element.min, element.max)) type.known = false;
                // The particle stores a position in type.children, not a pointer. A model of a, b,
                // a gets positions 0, 1 and 0.
                element.child = childIndex(type, localOrReferenced(child));
                group.items.push_back(std::move(element));
            } else {
                type.known = false;
            }
        }
        return group;
    }

    // The element's place among the type's children. One name stands for
    // one declaration in a content model; anything else is not known. An
    // element that is not known keeps its place: a document that holds it
    // is left to libxml2.
    static int childIndex(ComplexType& type, const ElementDeclaration* element) {
        for (size_t i = 0; i < type.children.size(); ++i) {
            const ElementDeclaration* other = type.children[i];
            if (other->name != element->name || other->namespaceIndex != element->namespaceIndex) continue;
            // Types are compared by pointer. Two declarations with the same named type agree, but
            // two inline types written in different places do not, even with identical text.
            // Unknown elements share one pointer and so one position.
            if (other != element &&
                (other->simpleType != element->simpleType || other->complexType != element->complexType ||
                 other->uniqueChildAttribute != element->uniqueChildAttribute))
                type.known = false;
            return int(i);
        }
        type.children.push_back(element);
        const int index = int(type.children.size()) - 1;
        // Done only for a new child, so a repeated name does not add a second entry for the same
        // position.
        type.childByName.add(element->name, index);
        return index;
    }

    const ElementDeclaration* localOrReferenced(const xmlNode* node) {
        if (!hasAttribute(node, "ref")) return element(node);
        const auto [ns, local] = resolve(node, attributeOf(node, "ref"));
        const xmlNode* global = elementNodes_.value(keyOf(ns, local));
        // Passing through globalElement makes references to one global element share its cached
        // declaration.
        return global ? globalElement(global) : unknownElement();
    }

    const ElementDeclaration* globalElement(const xmlNode* node) { return element(node); }

    const ElementDeclaration* element(const xmlNode* node) {
        if (const auto done = elementsDone_.constFind(node); done != elementsDone_.cend()) return *done;
        // Guards against an element that contains a reference to itself: the inner reference gets
        // the placeholder and the recursion ends.
        elementsDone_.insert(node, unknownElement());
        ElementDeclaration declaration;
        readElement(node, declaration);
        const ElementDeclaration* made =
            declaration.known ? &model_->elements.emplace_back(std::move(declaration)) : unknownElement();
        elementsDone_.insert(node, made);
        return made;
    }

    void readElement(const xmlNode* node, ElementDeclaration& declaration) {
        declaration.name = attributeOf(node, "name");
        // Local elements take the namespace of their document too, which holds because readFile
        // refuses schemas with a target namespace whose local elements are unqualified.
        declaration.namespaceIndex = namespaceIndex(namespaceOf(node));
        // The mere presence of these attributes is enough, so even nillable="false" makes the
        // element unknown.
        for (const char* unknown : {"fixed", "default", "nillable", "abstract", "substitutionGroup", "form"})
            if (hasAttribute(node, unknown)) declaration.known = false;
        if (declaration.name.isEmpty()) declaration.known = false;
        bool typed = false;
        if (hasAttribute(node, "type")) {
            const auto [ns, local] = resolve(node, attributeOf(node, "type"));
            // Complex types are looked up first; what is left is a simple type, a built-in or an
            // unknown name, which simpleTypeNamed sorts out. XSD does not let a simple and a
            // complex type share a name, so the order hides nothing.
            if (const xmlNode* complex = complexTypeNodes_.value(keyOf(ns, local)))
                declaration.complexType = complexType(complex);
            else declaration.simpleType = simpleTypeNamed(node, attributeOf(node, "type"));
            typed = true;
        }
        // With a type already set, an inline type falls through to the last branch and makes the
        // element unknown, as do "key", "keyref" and a second "unique".
        for (const xmlNode* child : schemaChildren(node)) {
            if (isSchemaElement(child, "complexType") && !typed) {
                declaration.complexType = complexType(child);
                typed = true;
            } else if (isSchemaElement(child, "simpleType") && !typed) {
                declaration.simpleType = simpleType(child);
                typed = true;
            } else if (isSchemaElement(child, "unique") && declaration.uniqueChildAttribute.isEmpty()) {
                declaration.uniqueChildAttribute = uniqueChildAttribute(child);
                if (declaration.uniqueChildAttribute.isEmpty()) declaration.known = false;
            } else {
                declaration.known = false;
            }
        }
        // Also catches an element with no type at all, for which both pointers are null.
        const bool typeKnown = (declaration.complexType && declaration.complexType->known) ||
                               (declaration.simpleType && declaration.simpleType->known);
        if (!typeKnown) declaration.known = false;
    }

    // "./*" with "@name": the attribute's name; empty for any other constraint.
    static QString uniqueChildAttribute(const xmlNode* unique) {
        // Exactly one selector followed by one field is accepted, so a constraint over several
        // fields is turned down.
        const auto parts = schemaChildren(unique);
        if (parts.size() != 2 || !isSchemaElement(parts[0], "selector") || !isSchemaElement(parts[1], "field"))
            return {};
        const QString selector = attributeOf(parts[0], "xpath").trimmed();
        const QString field = attributeOf(parts[1], "xpath").trimmed();
        if ((selector != u"./*"_s && selector != u"*"_s) || !field.startsWith(u'@')) return {};
        const QString name = field.mid(1);
        // Leaves out fields that are more than one plain name, such as "@a:b", "@*" or "@a|@b". A
        // lone "@" gives an empty name, which the caller reads as unsupported.
        for (const QChar c : name)
            if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') return {};
        return name;
    }
};

}  // namespace

// The loader is a temporary, so its parsed trees are freed when this returns; nothing placed in
// the model may point at an xmlNode. The result is null when the file or one it depends on was
// refused, and otherwise may still contain unknown declarations.
std::shared_ptr<const SchemaModel> loadSchemaModel(const QString& file) { return SchemaLoader().load(file); }

}  // namespace xsd
