/*
 * Writes a tree of parameters as a SOAP 1.1 envelope and reads an answer back through libxml2.
 * `soapResult` checks the answer and throws when it is not the expected one; the node it returns
 * is then read by element name. Reading a field does not throw for a missing element: an empty
 * node stands in for it. Nodes share the parsed document, which lives as long as one of them does.
 */
#include "sales/counter/solucard/soapmessage.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The pointer is good only while the QByteArray lives. Temporaries work because libxml2 copies
// names and texts before the statement ends.
const xmlChar* xml(const QByteArray& text) { return reinterpret_cast<const xmlChar*>(text.constData()); }

QString fromXml(const xmlChar* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

constexpr auto envelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

void addParameters(xmlNode* parent, const std::vector<SoapParameter>& parameters) {
    for (const SoapParameter& parameter : parameters) {
        const QByteArray name = parameter.name.toUtf8();
        if (parameter.group) {
            // With no namespace given, a new element takes its parent's, so the parameters land in
            // the service's namespace. A group without children still writes its element.
            addParameters(xmlNewChild(parent, nullptr, xml(name), nullptr), parameter.children);
        } else {
            // xmlNewTextChild escapes the value.
            xmlNewTextChild(parent, nullptr, xml(name), xml(parameter.value.toUtf8()));
        }
    }
}

// Compares the name without its prefix, so soap:Body and s:Body both match; the namespace itself
// is not compared.
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only and takes the first of several. A null parent gives null, so
// lookups can be chained.
xmlNode* firstChild(xmlNode* parent, const char* name) {
    if (!parent) return nullptr;
    for (xmlNode* node = parent->children; node; node = node->next)
        if (named(node, name)) return node;
    return nullptr;
}

}  // namespace

SoapParameter SoapParameter::text(const QString& name, const QString& value) { return {name, value, {}, false}; }

SoapParameter SoapParameter::integer(const QString& name, int value) {
    return {name, QString::number(value), {}, false};
}

SoapParameter SoapParameter::single(const QString& name, float value) {
    char buffer[32];
    // The shortest digits that read back as the same float, with a point in any locale: 0.1 gives
    // 0.1, 100000 gives 1e+05.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {name, QString::fromLatin1(buffer, end - buffer), {}, false};
}

SoapParameter SoapParameter::structure(const QString& name, std::vector<SoapParameter> children) {
    return {name, {}, std::move(children), true};
}

QByteArray soapEnvelope(const QString& serviceNamespace, const QString& operation,
                        const std::vector<SoapParameter>& parameters) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(xmlNewDoc(xml("1.0")), xmlFreeDoc);
    xmlNode* envelope = xmlNewNode(nullptr, xml("Envelope"));
    xmlDocSetRootElement(document.get(), envelope);
    xmlNs* soap = xmlNewNs(envelope, xml(envelopeNamespace), xml("soap"));
    xmlSetNs(envelope, soap);
    xmlNode* body = xmlNewChild(envelope, soap, xml("Body"), nullptr);
    xmlNode* call = xmlNewChild(body, nullptr, xml(operation.toUtf8()), nullptr);
    // Replaces the soap namespace inherited from Body. Must come before the parameters are added,
    // as they inherit it in turn.
    xmlSetNs(call, xmlNewNs(call, xml(serviceNamespace.toUtf8()), nullptr));
    addParameters(call, parameters);
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(document.get(), &text, &size, "utf-8");
    QByteArray result(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}

SoapNode SoapNode::child(const char* name) const { return {document_, firstChild(node_, name)}; }

std::vector<SoapNode> SoapNode::children(const char* name) const {
    std::vector<SoapNode> found;
    if (node_)
        for (xmlNode* node = node_->children; node; node = node->next)
            if (named(node, name)) found.emplace_back(document_, node);
    return found;
}

QString SoapNode::content() const {
    if (!node_) return {};
    xmlChar* text = xmlNodeGetContent(node_);
    const QString value = fromXml(text);
    xmlFree(text);
    return value;
}

QString SoapNode::text(const char* name) const { return child(name).content(); }

// Text that is no number gives 0, just like a real 0; `wholeNumber` tells them apart.
int SoapNode::integer(const char* name) const { return text(name).trimmed().toInt(); }

// Expects a decimal point: 12.5 is read, 12,5 gives 0.
float SoapNode::single(const char* name) const { return text(name).trimmed().toFloat(); }

bool SoapNode::boolean(const char* name) const {
    const QString value = text(name).trimmed();
    return value == u"true"_s || value == u"1"_s;
}

// Takes plain digits after an optional minus: -12 passes, while empty text, a lone minus, +5 and
// 1.0 give nothing. 2147483648 passes the digit test but overflows in `toInt`, so it gives nothing
// too.
std::optional<int> SoapNode::wholeNumber(const char* name) const {
    const QString value = text(name).trimmed();
    const QStringView digits = QStringView(value).mid(value.startsWith(u'-') ? 1 : 0);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

SoapNode soapResult(const QByteArray& answer, const QString& operation) {
    // No network access and no entity expansion while reading an answer.
    std::shared_ptr<xmlDoc> document(
        xmlReadMemory(answer.constData(), int(answer.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS),
        xmlFreeDoc);
    if (!document) throw SoapError("A resposta da operadora não é um XML válido.");
    xmlNode* envelope = xmlDocGetRootElement(document.get());
    if (!envelope || !named(envelope, "Envelope")) throw SoapError("A resposta da operadora não é SOAP.");
    xmlNode* body = firstChild(envelope, "Body");
    // A missing Body needs no check of its own: this lookup and the next both give null, and the
    // last error is thrown.
    if (xmlNode* fault = firstChild(body, "Fault")) {
        const SoapNode node(document, fault);
        throw SoapError(("Falha na operadora: " + node.text("faultstring").trimmed()).toStdString());
    }
    xmlNode* response = firstChild(body, (operation + u"Response"_s).toUtf8().constData());
    if (!response) throw SoapError("A resposta da operadora não é a da operação pedida.");
    // For GetChaveDiaria this is GetChaveDiariaResult inside GetChaveDiariaResponse. If it is
    // absent the caller gets an empty node, not an exception.
    return {document, firstChild(response, (operation + u"Result"_s).toUtf8().constData())};
}
