#pragma once
// Validation of an XML text against an XSD schema file with libxml2. The two
// signers that use it report the same failures with texts of their own.

#include <QString>

struct TextosValidacaoXsd {
    QString documentoInvalido;
    QString schemaIlegivel;  // empty: the schema file is not read as a document first
    QString semContextoParser;
    QString schemaInvalido;
    QString semContextoValidacao;
    QString erroIndefinido;  // a failure without a last error of the library
};

const TextosValidacaoXsd& TextosValidacaoLibXml2();
const TextosValidacaoXsd& TextosValidacaoXmlSec();

// True when valid; otherwise `MsgErro` holds "<code> - <library message>"
// of the last schema error, or one of the texts. The text is checked as it
// is read; an entity that it declares for itself makes it unreadable.
bool ValidarComSchema(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro,
                      const TextosValidacaoXsd& textos);
