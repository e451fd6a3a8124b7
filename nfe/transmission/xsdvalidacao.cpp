#include "nfe/transmission/xsdvalidacao.h"

#include "nfe/transmission/bibliotecasxml.h"

#include <QFile>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

template <typename T, void (*Liberar)(T*)>
struct Liberador {
    void operator()(T* p) const { Liberar(p); }
};
template <typename T, void (*Liberar)(T*)>
using Dono = std::unique_ptr<T, Liberador<T, Liberar>>;

void semSaida(void*, const char*, ...) {}

}  // namespace

const TextosValidacaoXsd& TextosValidacaoLibXml2() {
    static const TextosValidacaoXsd textos{u"Erro: Falha ao interpretar o XML \"xmlParseDoc\""_s,
                                           {},
                                           u"Error: não foi possivel criar um contexto de validação para o Schema"_s,
                                           u"Erro: Schema inválido"_s,
                                           u"Erro: Não foi possivel criar um contexto para o Schema"_s,
                                           u"Erro indefinido, ao validar o Documento com o Schema"_s};
    return textos;
}

const TextosValidacaoXsd& TextosValidacaoXmlSec() {
    static const TextosValidacaoXsd textos{u"Erro: unable to parse"_s,
                                           u"Erro: Schema não pode ser carregado ou está corrompido"_s,
                                           u"Erro: unable to create a parser context for the schema"_s,
                                           u"Error: the schema itself is not valid"_s,
                                           u"Error: unable to create a validation context for the schema"_s,
                                           {}};
    return textos;
}

bool ValidarComSchema(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro,
                      const TextosValidacaoXsd& textos) {
    IniciarLibXml2();
    MsgErro.clear();
    const QByteArray bytes = ConteudoXML.toUtf8();
    // No network and no external entities: the document comes from outside.
    Dono<xmlDoc, xmlFreeDoc> documento(
        xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!documento || !xmlDocGetRootElement(documento.get())) {
        MsgErro = textos.documentoInvalido;
        return false;
    }

    const QByteArray caminho = QFile::encodeName(ArqSchema);
    Dono<xmlDoc, xmlFreeDoc> documentoSchema;
    Dono<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt> parser;
    if (!textos.schemaIlegivel.isEmpty()) {
        documentoSchema.reset(xmlReadFile(caminho.constData(), nullptr, XML_PARSE_NONET));
        if (!documentoSchema) {
            MsgErro = textos.schemaIlegivel;
            return false;
        }
        parser.reset(xmlSchemaNewDocParserCtxt(documentoSchema.get()));
    } else {
        parser.reset(xmlSchemaNewParserCtxt(caminho.constData()));
    }
    if (!parser) {
        MsgErro = textos.semContextoParser;
        return false;
    }
    xmlSchemaSetParserErrors(parser.get(), semSaida, semSaida, nullptr);
    Dono<xmlSchema, xmlSchemaFree> schema(xmlSchemaParse(parser.get()));
    if (!schema) {
        MsgErro = textos.schemaInvalido;
        return false;
    }
    Dono<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt> validacao(xmlSchemaNewValidCtxt(schema.get()));
    if (!validacao) {
        MsgErro = textos.semContextoValidacao;
        return false;
    }
    xmlSchemaSetValidErrors(validacao.get(), semSaida, semSaida, nullptr);
    xmlResetLastError();
    if (xmlSchemaValidateDoc(validacao.get(), documento.get()) == 0) return true;
    const xmlError* erro = xmlGetLastError();
    if (erro && erro->code != 0) MsgErro = QString::number(erro->code) + u" - "_s + QString::fromUtf8(erro->message);
    else MsgErro = textos.erroIndefinido;
    return false;
}
