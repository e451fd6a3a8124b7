#include "nfe/transmission/xsdvalidacao.h"

#include "nfe/transmission/bibliotecasxml.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

template <typename T, void (*Liberar)(T*)>
struct Liberador {
    void operator()(T* p) const { Liberar(p); }
};
template <typename T, void (*Liberar)(T*)>
using Dono = std::unique_ptr<T, Liberador<T, Liberar>>;

void semSaida(void*, const char*, ...) {}

using SchemaCompilado = std::shared_ptr<xmlSchema>;

// Parses the schema set of `arquivo`; null with `MsgErro` set when it cannot.
SchemaCompilado compilarSchema(const QString& arquivo, const TextosValidacaoXsd& textos, QString& MsgErro) {
    const QByteArray caminho = QFile::encodeName(arquivo);
    Dono<xmlDoc, xmlFreeDoc> documentoSchema;
    Dono<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt> parser;
    if (!textos.schemaIlegivel.isEmpty()) {
        documentoSchema.reset(xmlReadFile(caminho.constData(), nullptr, XML_PARSE_NONET));
        if (!documentoSchema) {
            MsgErro = textos.schemaIlegivel;
            return {};
        }
        parser.reset(xmlSchemaNewDocParserCtxt(documentoSchema.get()));
    } else {
        parser.reset(xmlSchemaNewParserCtxt(caminho.constData()));
    }
    if (!parser) {
        MsgErro = textos.semContextoParser;
        return {};
    }
    xmlSchemaSetParserErrors(parser.get(), semSaida, semSaida, nullptr);
    SchemaCompilado schema(xmlSchemaParse(parser.get()), xmlSchemaFree);
    if (!schema) MsgErro = textos.schemaInvalido;
    return schema;
}

// A schema set is parsed once per process and shared by every check, on any
// thread (libxml2 validates against a parsed schema without changing it). A
// file changed on disk since it was parsed is parsed again.
SchemaCompilado schemaDoArquivo(const QString& arquivo, const TextosValidacaoXsd& textos, QString& MsgErro) {
    using Chave = std::tuple<QString, bool, qint64, qint64>;
    static std::mutex guarda;
    static std::map<Chave, SchemaCompilado> compilados;
    const QFileInfo info(arquivo);
    const Chave chave{info.absoluteFilePath(), textos.schemaIlegivel.isEmpty(),
                      info.lastModified().toMSecsSinceEpoch(), info.size()};
    const std::lock_guard trava(guarda);
    if (const auto achado = compilados.find(chave); achado != compilados.end()) return achado->second;
    SchemaCompilado schema = compilarSchema(arquivo, textos, MsgErro);
    if (schema) compilados.emplace(chave, schema);
    return schema;
}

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

    const SchemaCompilado schema = schemaDoArquivo(ArqSchema, textos, MsgErro);
    if (!schema) return false;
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
