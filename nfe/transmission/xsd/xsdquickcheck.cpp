/*
 * Reads an XML document once, without building a tree, and answers true only if everything in it
 * was recognised and fits the schema model. The main loop alternates between start tags, text and
 * end tags. A start tag resolves namespace, declaration and attributes and opens an entry on the
 * stack; text is gathered in that entry; closing it judges the value or the sequence of children.
 * A false answer means that the check could not vouch for the document, not that it is invalid.
 * Names and values are mostly views into the document, which must outlive the reader.
 */
#include "nfe/transmission/xsd/xsdquickcheck.h"

#include "nfe/transmission/nomessimples.h"
#include "nfe/transmission/xsd/xsdschemamodel.h"
#include "nfe/transmission/xsd/xsdvalues.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace xsd {
namespace {

// Carriage return is missing on purpose: it ends the skipping, and whatever is expected next then
// fails.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Printable ASCII that text takes as it stands: not '<', '&' or '>'.
constexpr std::array<bool, 128> ordinaryText = [] {
    std::array<bool, 128> ordinary{};
    // A false entry does not mean refusal; it only sends the character to the slower loop in
    // characterData().
    for (char c = ' '; c < 127; ++c) ordinary[size_t(c)] = c != '<' && c != '&' && c != '>';
    return ordinary;
}();

int hexDigitValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    // Letters give 10 to 15 whatever the base, so a caller reading decimal digits must refuse
    // values from 10 up.
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// A character the check takes in text and attribute values: the XML
// characters of the basic plane without carriage return (which the parser
// would turn into line feeds).
bool isPlainCharacter(char16_t c) {
    if (c < 0x20) return c == u'\t' || c == u'\n';
    return !QChar::isSurrogate(c) && c < 0xFFFE;
}

// No element of the documents the check knows has more attributes and
// namespace declarations than this. One with more is left to libxml2 at
// once: the attributes of an element are compared with one another, and
// each name is resolved through the declarations in scope.
constexpr size_t maxAttributes = 32;

// One pass over the document with the declarations of the open elements.
class QuickReader {
public:
    // Keeps a reference to the schema and a view of the text; neither is copied.
    QuickReader(const SchemaModel& schema, QStringView document) : schema_(schema), text_(document) {}

    bool surelyValid() {
        if (!declaration()) return false;
        skipBlanks();
        if (!next(u'<') || !startTag()) return false;
        // The depth returns to zero when the root closes. A root that closes itself has done so
        // already and skips the loop.
        while (depth_ > 0) {
            if (atEnd()) return false;
            if (text_[at_] != u'<') {
                if (!characterData()) return false;
            } else if (at_ + 1 < text_.size() && text_[at_ + 1] == u'/') {
                if (!endTag()) return false;
            } else if (!startTag()) {
                return false;
            }
        }
        skipBlanks();
        // Apart from blanks, anything after the root, even a comment, makes the answer false.
        return atEnd();
    }

private:
    struct Binding {
        QStringView prefix;  // empty: the default namespace
        int namespaceIndex;  // -1: no declaration lives there
    };
    struct Attribute {
        QStringView prefix, name, value;
    };
    struct OpenElement {
        const ElementDeclaration* declaration = nullptr;
        QStringView qualifiedName;
        // Size of bindings_ before this element's own declarations; closeElement() cuts the list
        // back to it.
        size_t bindingsBefore = 0;
        // Indexes into the children of the complex type, in document order; the content model is
        // matched against these rather than names.
        std::vector<int> children;
        // Holds the value as long as it is a single run without references; otherwise textDecoded
        // is set and decodedText holds it.
        QStringView text;
        bool textDecoded = false;
        QString decodedText;
        bool hasText = false;
        // Values that the children gave for the attribute that must be unique among them.
        std::vector<QStringView> uniqueValues;
    };

    const SchemaModel& schema_;
    QStringView text_;
    qsizetype at_ = 0;
    std::vector<Binding> bindings_;
    std::vector<Attribute> attributes_;
    // Only the first depth_ entries are open. Those above are leftovers whose buffers serve the
    // next element at that depth.
    std::vector<OpenElement> open_;  // reused as the depth goes up and down
    size_t depth_ = 0;
    std::vector<QStringView> ids_;
    // A deque leaves its elements in place when it grows, so views and pointers to earlier strings
    // stay valid.
    std::deque<QString> decoded_;  // values with references, kept for the whole pass
    struct AcceptedChildren {
        const Particle* model;
        std::vector<int> children;
    };
    // Child sequences that a content model has already accepted, with the model they belong to.
    std::vector<AcceptedChildren> accepted_;

    bool atEnd() const { return at_ >= text_.size(); }
    // Only looks; unlike expect() it does not move the position.
    bool next(QChar c) const { return !atEnd() && text_[at_] == c; }

    bool skipBlanks() {
        const qsizetype start = at_;
        while (!atEnd() && isBlank(text_[at_])) ++at_;
        return at_ > start;
    }

    // Moves on only when the whole word is there, so after a failure another word can be tried at
    // the same place.
    bool expect(QStringView word) {
        if (text_.size() - at_ < word.size()) return false;
        for (qsizetype i = 0; i < word.size(); ++i)
            if (text_[at_ + i] != word[i]) return false;
        at_ += word.size();
        return true;
    }

    // An optional <?xml ...?> declaration of version 1.0 in UTF-8.
    bool declaration() {
        if (!expect(u"<?xml")) return true;
        struct Pseudo {
            QStringView name;
            bool required;
        };
        const Pseudo order[] = {{u"version", true}, {u"encoding", false}, {u"standalone", false}};
        for (const Pseudo& pseudo : order) {
            const qsizetype before = at_;
            if (!skipBlanks() || !expect(pseudo.name)) {
                if (pseudo.required) return false;
                // skipBlanks() may have moved. With version followed directly by standalone, the
                // attempt at encoding must give back the blank that standalone needs before it.
                at_ = before;
                continue;
            }
            QStringView value;
            if (!equalsAndQuoted(value)) return false;
            const bool good = pseudo.name == u"version"    ? value == u"1.0"
                              : pseudo.name == u"encoding" ? value.compare(u"UTF-8", Qt::CaseInsensitive) == 0
                                                           : value == u"yes" || value == u"no";
            if (!good) return false;
        }
        skipBlanks();
        return expect(u"?>");
    }

    // `= "value"` of a pseudo-attribute: plain characters, no reference.
    bool equalsAndQuoted(QStringView& value) {
        skipBlanks();
        if (!expect(u"=")) return false;
        skipBlanks();
        if (atEnd() || (text_[at_] != u'"' && text_[at_] != u'\'')) return false;
        const QChar quote = text_[at_++];
        const qsizetype start = at_;
        while (!atEnd() && text_[at_] != quote) {
            if (!parteDeNome(text_[at_].unicode())) return false;
            ++at_;
        }
        if (atEnd()) return false;
        value = text_.sliced(start, at_ - start);
        ++at_;
        return true;
    }

    bool ncName(QStringView& name) {
        const qsizetype start = at_;
        if (atEnd() || !inicioDeNome(text_[at_].unicode())) return false;
        while (!atEnd() && parteDeNome(text_[at_].unicode())) ++at_;
        name = text_.sliced(start, at_ - start);
        return true;
    }

    bool qualifiedName(QStringView& prefix, QStringView& local) {
        if (!ncName(local)) return false;
        prefix = {};
        if (next(u':')) {
            ++at_;
            // What was read first turns out to be the prefix once a colon follows, and the local
            // name is read after it.
            prefix = local;
            if (!ncName(local)) return false;
        }
        return true;
    }

    // Decodes the five predefined entities and character references of the
    // basic plane; false for any other reference.
    bool appendReference(QString& to) {
        const qsizetype semicolon = text_.indexOf(u';', at_);
        if (semicolon < 0) return false;
        const QStringView name = text_.sliced(at_ + 1, semicolon - at_ - 1);
        at_ = semicolon + 1;
        static constexpr struct {
            char16_t name[5];
            char16_t character;
        } predefined[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
        for (const auto& entity : predefined)
            if (name == QStringView(entity.name)) {
                to.append(QChar(entity.character));
                return true;
            }
        if (!name.startsWith(u'#') || name.size() < 2) return false;
        const bool hex = name[1] == u'x';
        const QStringView digits = name.sliced(hex ? 2 : 1);
        // Six digits are at most 0xFFFFFF, so code cannot overflow before the range test.
        if (digits.isEmpty() || digits.size() > 6) return false;
        uint code = 0;
        for (const QChar digit : digits) {
            const int value = hexDigitValue(digit);
            // The letter a has the value 10, so "&#1a;" fails while "&#xE7;" gives 14 * 16 + 7 =
            // 231.
            if (value < 0 || value >= (hex ? 16 : 10)) return false;
            code = code * (hex ? 16 : 10) + uint(value);
        }
        // The size is tested first because the cast to char16_t would cut off the higher bits.
        if (code > 0xFFFF || !isPlainCharacter(char16_t(code))) return false;
        to.append(QChar(char16_t(code)));
        return true;
    }

    // A quoted attribute value: its view in the document, or a decoded copy.
    bool attributeValue(QStringView& value) {
        if (atEnd() || (text_[at_] != u'"' && text_[at_] != u'\'')) return false;
        const QChar quote = text_[at_++];
        const qsizetype start = at_;
        QString* decoded = nullptr;
        while (!atEnd() && text_[at_] != quote) {
            const char16_t c = text_[at_].unicode();
            // A parser turns a literal tab or line feed in an attribute into a space; a plain view
            // would show a different value, so these are left undecided.
            if (c == u'<' || c == u'\t' || c == u'\n' || !isPlainCharacter(c)) return false;
            if (c == u'&') {
                // The copy begins at the first reference with what was read so far: for "a&amp;b"
                // it starts as a, then receives the ampersand and the b. Values without references
                // stay views.
                if (!decoded) decoded = &decoded_.emplace_back(text_.sliced(start, at_ - start).toString());
                if (!appendReference(*decoded)) return false;
                // appendReference() has already moved past the semicolon.
                continue;
            }
            if (decoded) decoded->append(QChar(c));
            ++at_;
        }
        if (atEnd()) return false;
        value = decoded ? QStringView(*decoded) : text_.sliced(start, at_ - start);
        ++at_;
        return true;
    }

    bool readAttributes() {
        attributes_.clear();
        for (;;) {
            const bool blank = skipBlanks();
            // Stops on the sign without reading it; startTag() decides between an open and a
            // self-closing tag.
            if (next(u'>') || next(u'/')) return true;
            if (attributes_.size() == maxAttributes) return false;
            Attribute attribute;
            // Attributes must be separated by blanks, so a name straight after a closing quote is
            // refused.
            if (!blank || !qualifiedName(attribute.prefix, attribute.name)) return false;
            skipBlanks();
            if (!expect(u"=")) return false;
            skipBlanks();
            if (!attributeValue(attribute.value)) return false;
            // Comparing prefixes as written is enough: two prefixes for one namespace cannot hide
            // a duplicate, as attributesSurelyValid() refuses prefixed attributes other than
            // declarations.
            for (const Attribute& other : attributes_)
                if (sameText(other.prefix, attribute.prefix) && sameText(other.name, attribute.name)) return false;
            attributes_.push_back(attribute);
        }
    }

    // Takes the element's namespace declarations; false for a prefix the
    // check does not take (xml, or one bound to nothing).
    bool declareNamespaces() {
        for (const Attribute& attribute : attributes_) {
            // xmlns="..." has no prefix and the name xmlns; xmlns:ds="..." has the prefix xmlns
            // and the name ds.
            const bool isDefault = attribute.prefix.isEmpty() && sameText(attribute.name, u"xmlns");
            const bool isPrefixed = sameText(attribute.prefix, u"xmlns");
            if (!isDefault && !isPrefixed) continue;
            if (isPrefixed && (attribute.value.isEmpty() || attribute.name.startsWith(u"xml", Qt::CaseInsensitive)))
                return false;
            if (attribute.value == u"http://www.w3.org/XML/1998/namespace" ||
                attribute.value == u"http://www.w3.org/2000/xmlns/")
                return false;
            bindings_.push_back({isDefault ? QStringView() : attribute.name, schema_.namespaceIndex(attribute.value)});
        }
        return true;
    }

    bool namespaceOf(QStringView prefix, int& index) const {
        // Searches from the newest binding, so an inner declaration hides an outer one of the same
        // prefix.
        for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding)
            if (sameText(binding->prefix, prefix)) {
                index = binding->namespaceIndex;
                return true;
            }
        // An undeclared prefix is an error, but a name without prefix and without a default
        // declaration is in no namespace.
        if (!prefix.isEmpty()) return false;
        index = schema_.namespaceIndex(u"");
        return true;
    }

    // Finds the declaration for a start tag and, below the root, also records the child's index in
    // the parent's list. Only global elements can be the root.
    const ElementDeclaration* declarationOf(int namespaceIndex, QStringView name) {
        if (depth_ == 0) {
            for (const ElementDeclaration* global : schema_.globalElements)
                if (global->known && global->namespaceIndex == namespaceIndex && sameText(global->name, name))
                    return global;
            return nullptr;
        }
        OpenElement& parent = open_[depth_ - 1];
        const ComplexType* type = parent.declaration->complexType;
        if (!type || !type->hasModel) return nullptr;
        const auto sameName = [&](const ElementDeclaration* child) {
            return child->known && child->namespaceIndex == namespaceIndex && sameText(child->name, name);
        };
        // Children mostly come in the order of the model: the next few
        // declarations after the last child are tried before the index.
        const size_t count = type->children.size();
        // Starts at the last child's own declaration, so a repeated element is found at the first
        // try: after index 4 it tries 4, 5 and 6.
        const size_t after = parent.children.empty() ? 0 : size_t(parent.children.back());
        for (size_t i = after; i < count && i < after + 3; ++i)
            if (sameName(type->children[i])) {
                parent.children.push_back(int(i));
                return type->children[i];
            }
        int index = type->childByName.find(name);
        if (index < 0) return nullptr;
        if (!sameName(type->children[size_t(index)])) {
            // The same local name in another namespace.
            const auto other = std::find_if(type->children.begin(), type->children.end(), sameName);
            if (other == type->children.end()) return nullptr;
            index = int(other - type->children.begin());
        }
        parent.children.push_back(index);
        return type->children[size_t(index)];
    }

    // The pointer goes into attributes_ and holds only until the next tag is read.
    const Attribute* attributeNamed(QStringView name) const {
        for (const Attribute& attribute : attributes_)
            if (attribute.prefix.isEmpty() && sameText(attribute.name, name)) return &attribute;
        return nullptr;
    }

    bool attributesSurelyValid(const ElementDeclaration& element) {
        const ComplexType* type = element.complexType;
        for (const Attribute& attribute : attributes_) {
            if (sameText(attribute.prefix, u"xmlns") ||
                (attribute.prefix.isEmpty() && sameText(attribute.name, u"xmlns")))
                continue;
            // An element of simple type may carry namespace declarations but no other attribute.
            if (!type || !attribute.prefix.isEmpty()) return false;
            const auto declared =
                std::find_if(type->attributes.begin(), type->attributes.end(),
                             [&](const AttributeDeclaration& d) { return sameText(d.name, attribute.name); });
            if (declared == type->attributes.end()) return false;
            if (declared->fixed && attribute.value != declared->fixedValue) return false;
            if (!valueSurelyValid(*declared->type, attribute.value, ids_)) return false;
        }
        // The loop above checked what is present; this one looks for required attributes that are
        // missing.
        if (type)
            for (const AttributeDeclaration& declared : type->attributes)
                if (declared.required && !attributeNamed(declared.name)) return false;
        return true;
    }

    bool startTag() {
        ++at_;  // '<'
        const qsizetype nameStart = at_;
        QStringView prefix, local;
        if (!qualifiedName(prefix, local)) return false;
        // Kept as written, prefix included, because the end tag has to repeat it exactly.
        const QStringView qualified = text_.sliced(nameStart, at_ - nameStart);
        const size_t bindingsBefore = bindings_.size();
        int namespaceIndex = -1;
        // The order matters: an element's own declarations already apply to its own name, so they
        // are taken before the prefix is resolved.
        if (!readAttributes() || !declareNamespaces() || !namespaceOf(prefix, namespaceIndex)) return false;
        const ElementDeclaration* declaration = declarationOf(namespaceIndex, local);
        if (!declaration || !attributesSurelyValid(*declaration)) return false;
        // The value is stored with the parent, which compares the values when it closes. A child
        // without the attribute adds nothing.
        if (depth_ > 0 && !open_[depth_ - 1].declaration->uniqueChildAttribute.isEmpty()) {
            if (const Attribute* field = attributeNamed(open_[depth_ - 1].declaration->uniqueChildAttribute))
                open_[depth_ - 1].uniqueValues.push_back(field->value);
        }
        // Growing open_ may move its entries, so the reference to the new one is taken afterwards.
        if (open_.size() <= depth_) open_.emplace_back();
        OpenElement& element = open_[depth_++];
        // A reused entry still has the data of an earlier element, so it is reset here.
        // decodedText can wait: characterData() overwrites it before setting textDecoded.
        element.declaration = declaration;
        element.qualifiedName = qualified;
        element.bindingsBefore = bindingsBefore;
        element.children.clear();
        element.text = {};
        element.textDecoded = false;
        element.hasText = false;
        element.uniqueValues.clear();
        // A self-closing element is judged at once, with an empty value and no children.
        if (expect(u"/>")) return closeElement();
        return expect(u">");
    }

    // "</name>" of the open element, with blanks allowed before the ">".
    bool endTag() {
        at_ += 2;  // "</"
        // Only the start of the name is compared here; if ab stands where a is open, the b then
        // fails the test for ">".
        if (!expect(open_[depth_ - 1].qualifiedName)) return false;
        skipBlanks();
        return expect(u">") && closeElement();
    }

    // Moves over printable ASCII other than markup, the bulk of any value.
    void skipOrdinaryText() {
        const QChar* const begin = text_.data();
        const QChar* const end = begin + text_.size();
        // Stops at the first character that needs a closer look. The test for 128 keeps the index
        // inside the table.
        const QChar* p = begin + at_;
        while (p != end && p->unicode() < 128 && ordinaryText[p->unicode()]) ++p;
        at_ = p - begin;
    }

    // Text up to the next markup: only blanks between child elements; the
    // value of a simple element.
    bool characterData() {
        OpenElement& element = open_[depth_ - 1];
        const ComplexType* type = element.declaration->complexType;
        // Simple types and complex types with simple content have a value; with a child model only
        // blanks may stand between the elements.
        const bool takesText = !type || type->simpleContent;
        if (type && !type->hasModel && !type->simpleContent) return false;  // empty content
        const qsizetype start = at_;
        bool references = false;
        // Just a head start: the loop below goes on from where this stops and does the full
        // checks.
        if (takesText) skipOrdinaryText();
        while (!atEnd() && text_[at_] != u'<') {
            const char16_t c = text_[at_].unicode();
            if (c == u'&') {
                if (!takesText) return false;
                // References are only stepped over in this pass; they are decoded below, once the
                // end of the run is known.
                references = true;
                const qsizetype semicolon = text_.indexOf(u';', at_);
                if (semicolon < 0) return false;
                at_ = semicolon + 1;
                continue;
            }
            if (!isPlainCharacter(c)) return false;
            // XML does not allow this sequence in text. Two characters must lie between the start
            // of the run and here before looking back.
            if (c == u'>' && at_ >= start + 2 && text_[at_ - 1] == u']' && text_[at_ - 2] == u']') return false;
            if (!takesText && !isBlank(QChar(c))) return false;
            ++at_;
        }
        if (!takesText) return true;
        const QStringView run = text_.sliced(start, at_ - start);
        // The usual case: the value stays a view and nothing is copied.
        if (!references && !element.hasText) {
            element.text = run;
            element.hasText = true;
            return true;
        }
        // Several runs or references: the value is put together.
        if (!element.textDecoded) {
            // Starts from the run already held, or from nothing, and replaces what an earlier
            // element left in the buffer.
            element.decodedText = element.text.toString();
            element.textDecoded = true;
        }
        const qsizetype end = at_;
        // Second pass over the same run, this time copying characters and decoding references up
        // to the end found above.
        at_ = start;
        while (at_ < end) {
            if (text_[at_] == u'&') {
                if (!appendReference(element.decodedText)) return false;
            } else {
                element.decodedText.append(text_[at_++]);
            }
        }
        element.hasText = true;
        return true;
    }

    // The entry stays in open_ after the depth is lowered, so the reference remains good until
    // another element is opened at this depth.
    bool closeElement() {
        OpenElement& element = open_[--depth_];
        bindings_.resize(element.bindingsBefore);
        QStringView value = element.text;
        // decodedText will be overwritten by the next element at this depth, while ids_ holds
        // views for the whole pass, so the value is copied to decoded_ first.
        if (element.textDecoded) value = decoded_.emplace_back(element.decodedText);
        const ComplexType* type = element.declaration->complexType;
        bool valid = false;
        if (!type) valid = valueSurelyValid(*element.declaration->simpleType, value, ids_);
        else if (type->simpleContent) valid = valueSurelyValid(*type->simpleContent, value, ids_);
        else if (type->hasModel) valid = childrenAccepted(type->model, element.children);
        else valid = true;  // empty content: any text was refused as it was read
        return valid && distinct(element.uniqueValues);
    }

    // The content model's verdict on the children; the items of a note
    // mostly repeat the same sequences, which are matched once.
    bool childrenAccepted(const Particle& model, const std::vector<int>& children) {
        const auto same = [&](const AcceptedChildren& accepted) {
            return accepted.model == &model && accepted.children == children;
        };
        if (std::any_of(accepted_.begin(), accepted_.end(), same)) return true;
        if (!childrenMatch(model, children)) return false;
        accepted_.push_back({&model, children});
        return true;
    }

    // Sorting puts equal values side by side: 1, 2, 1 becomes 1, 1, 2 and fails. Zero or one value
    // is distinct. The original order is lost, which is harmless once the element is closed.
    static bool distinct(std::vector<QStringView>& values) {
        std::sort(values.begin(), values.end());
        return std::adjacent_find(values.begin(), values.end()) == values.end();
    }
};

}  // namespace

// Each call gets its own reader, so bindings, identifiers and remembered sequences do not carry
// over to the next document.
bool surelyValid(const SchemaModel& schema, QStringView document) {
    return QuickReader(schema, document).surelyValid();
}

}  // namespace xsd
