#pragma once
// The document as the signers hand it back (libxml2's UTF-8 text with start
// and end tags for empty elements, then without line breaks), written
// straight from the tree. It serves the plain shape of the fiscal documents
// (one root element, elements, text and attributes, no document type)
// several times faster than libxml2's general writer; anything else gives no
// result, and the caller uses libxml2's.

#include <QByteArray>
#include <optional>

struct _xmlDoc;

std::optional<QByteArray> TextoSimples(_xmlDoc* documento, bool comDeclaracao);
