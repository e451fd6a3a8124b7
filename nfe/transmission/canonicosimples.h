#pragma once
// Inclusive C14N 1.0 without comments of one element and what is inside it,
// written straight from the tree. It serves the plain shape of the fiscal
// documents (elements, text and comments; namespaces declared on the element
// or above it only; attributes without a prefix) several times faster than
// libxml2's general canonicaliser, which walks the whole document with a
// visibility check on every node. Anything else gives no result, and the
// caller uses libxml2's.

#include <QByteArray>
#include <optional>

struct _xmlNode;

std::optional<QByteArray> CanonicoSimples(_xmlNode* elemento);
