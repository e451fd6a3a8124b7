#pragma once
// A document that comes from outside, made fit for the text reader: the
// reader finds elements by searching the text, so whatever only looks like an
// element (inside a comment, a processing instruction or a CDATA section)
// must be gone before it reads, and a document type, which could pull in
// files, is not accepted at all.

#include <QString>

struct XmlDeEntrada {
    QString texto;  // the document with only its declaration, elements and text
    QString erro;  // why it was refused; empty when accepted
};

// Checks that the text is one well-formed XML document without a document
// type, then removes its comments and processing instructions and turns its
// CDATA sections into escaped text. Everything else is kept character for
// character.
XmlDeEntrada PrepararXmlDeEntrada(const QString& xml);
