#pragma once
// A fiscal document read straight from its text, without a libxml2 tree, for
// the signers' quick route. It takes only text that is already, character for
// character, what the signers write back from the tree: the UTF-8 declaration
// exactly as they write it or none, one root element, start tags with one
// blank before each attribute, double quotes, the default namespace declared
// before the other attributes, start and end tags for empty elements, only
// the escapes the writer uses, no line breaks, no comments, instructions,
// CDATA, document type or prefixed names, and no namespace declaration inside
// the signed element. On such text the signature can be spliced in without
// writing the document again. Anything else gives no result, and the signer
// parses the document as usual.

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>
#include <optional>

struct DocumentoSimples {
    // Inclusive C14N 1.0 without comments of the first element named
    // `infElement`, with the default namespace it inherits.
    QByteArray canonico;
    // The value of that element's `atributoId` attribute (null without one).
    QStringView identificador;
    // Where the end tag of the first element named `docElement` starts.
    qsizetype fimDoElementoPai = -1;
    // Every namespace the text declares.
    QVarLengthArray<QStringView, 4> espacosDeNomes;
};

std::optional<DocumentoSimples> LerDocumentoSimples(QStringView xml, QStringView docElement, QStringView infElement,
                                                    QStringView atributoId);

// True for the names the quick route takes: ASCII letters, digits, "_", "-"
// and ".", not starting with a digit, "-" or ".".
bool NomeSimples(QStringView nome);
