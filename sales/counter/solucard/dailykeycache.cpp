/*
 * Reads the daily keys from an XML data packet into memory, and writes them back as a new packet.
 * Loading folds the packet's change log into plain rows, so a saved file carries no row states.
 * Keys stay in their stored form in memory: setKey protects a plain one on the way in, and
 * storedKey returns it without revealing it. setKey changes memory only; the caller must call save
 * to keep the change.
 */
#include "sales/counter/solucard/dailykeycache.h"

#include "platform/settings/protectedstore.h"

#include <QFile>
#include <QSaveFile>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const xmlChar* xmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Tells a missing attribute (nullopt) from an empty one, which load relies on to recognise partial
// change rows. The text is copied because libxml2's buffer must be freed here.
std::optional<QString> attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, xmlText(name));
    if (!value) return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool hasName(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, xmlText(name)) == 0;
}

// Accepts a null parent, so lookups can be chained: a packet without ROWDATA simply yields no
// rows.
xmlNode* child(xmlNode* parent, const char* name) {
    for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
        if (hasName(node, name)) return node;
    return nullptr;
}

// Row states of a data packet saved with its change log.
constexpr int RowDeleted = 2;
// These are bits, tested with a mask: a state of 10 is both modified and deleted, and load skips
// it as deleted.
constexpr int RowModified = 8;

}  // namespace

DailyKeyCache DailyKeyCache::load(const QString& path) {
    DailyKeyCache cache;
    QFile file(path);
    if (!file.exists()) return cache;
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Não foi possível ler " + path.toStdString());
    const QByteArray data = file.readAll();
    // XML_PARSE_NONET keeps the parser off the network. Malformed data gives a null document,
    // which the root check below turns into the error.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
    xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root || !hasName(root, "DATAPACKET"))
        throw std::runtime_error(path.toStdString() + " não é um pacote de dados.");
    // Starts at the first ROW and walks all siblings, so whitespace between the elements has to be
    // passed over.
    for (xmlNode* row = child(child(root, "ROWDATA"), "ROW"); row; row = row->next) {
        if (!hasName(row, "ROW")) continue;
        const int state = attribute(row, "RowState").value_or(u"0"_s).toInt();
        if (state & RowDeleted) continue;
        const auto day = attribute(row, "DATA");
        const QString key = attribute(row, "CHAVE").value_or(QString());
        // A change of the row before it carries only the changed fields.
        if ((state & RowModified) && !day && !cache.rows_.empty()) {
            // Relies on the change standing after the row it changes, the last one kept so far.
            cache.rows_.back().storedKey = key;
            continue;
        }
        // Only the first eight characters are the date, so a value with a time after it still
        // parses. A row without DATA is kept with an invalid day.
        cache.rows_.push_back({QDate::fromString(day.value_or(QString()).left(8), u"yyyyMMdd"_s), key});
    }
    return cache;
}

// Nodes attached to the document are freed with it, so none is released separately.
void DailyKeyCache::save(const QString& path) const {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(xmlNewDoc(xmlText("1.0")), xmlFreeDoc);
    document->standalone = 1;
    xmlNode* root = xmlNewNode(nullptr, xmlText("DATAPACKET"));
    xmlDocSetRootElement(document.get(), root);
    xmlNewProp(root, xmlText("Version"), xmlText("2.0"));
    xmlNode* fields =
        xmlNewChild(xmlNewChild(root, nullptr, xmlText("METADATA"), nullptr), nullptr, xmlText("FIELDS"), nullptr);
    xmlNode* date = xmlNewChild(fields, nullptr, xmlText("FIELD"), nullptr);
    xmlNewProp(date, xmlText("attrname"), xmlText("DATA"));
    xmlNewProp(date, xmlText("fieldtype"), xmlText("date"));
    xmlNode* key = xmlNewChild(fields, nullptr, xmlText("FIELD"), nullptr);
    xmlNewProp(key, xmlText("attrname"), xmlText("CHAVE"));
    xmlNewProp(key, xmlText("fieldtype"), xmlText("string"));
    xmlNewProp(key, xmlText("WIDTH"), xmlText(QByteArray::number(KeyWidth).constData()));
    // fields->parent is METADATA, which makes PARAMS a sibling of FIELDS.
    xmlNewChild(fields->parent, nullptr, xmlText("PARAMS"), nullptr);
    xmlNode* rowData = xmlNewChild(root, nullptr, xmlText("ROWDATA"), nullptr);
    for (const Row& row : rows_) {
        xmlNode* node = xmlNewChild(rowData, nullptr, xmlText("ROW"), nullptr);
        xmlNewProp(node, xmlText("DATA"), xmlText(row.day.toString(u"yyyyMMdd"_s).toLatin1().constData()));
        xmlNewProp(node, xmlText("CHAVE"), xmlText(row.storedKey.toUtf8().constData()));
    }
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(document.get(), &text, &size, "UTF-8");
    // Copies the dump so that libxml2's buffer can be freed before the file is written.
    const QByteArray bytes(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    QSaveFile file(path);
    // The old file is replaced only by a successful commit; a failed or short write leaves it as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Não foi possível gravar " + path.toStdString());
}

// The first row of the day wins, the same one setKey updates, so a duplicate day in a file does
// not make them disagree.
std::optional<QString> DailyKeyCache::storedKey(QDate day) const {
    for (const Row& row : rows_)
        if (row.day == day) return row.storedKey;
    return std::nullopt;
}

void DailyKeyCache::setKey(QDate day, const QString& plainKey, ProtectedStore& store) {
    // An empty key is stored empty rather than protected, so it can still be recognised as empty.
    const QString stored = plainKey.isEmpty() ? QString() : store.protect(plainKey);
    for (Row& row : rows_)
        if (row.day == day) {
            row.storedKey = stored;
            return;
        }
    rows_.push_back({day, stored});
}
