#include "nfe/transmission/xsdvalidacao.h"

#include "nfe/transmission/bibliotecasxml.h"
#include "nfe/transmission/nomessimples.h"
#include "nfe/transmission/xsd/xsdquickcheck.h"
#include "nfe/transmission/xsd/xsdschemaloader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

template <typename T, void (*Liberar)(T*)>
struct Liberador {
    void operator()(T* p) const { Liberar(p); }
};
template <typename T, void (*Liberar)(T*)>
using DonoLibxml = std::unique_ptr<T, Liberador<T, Liberar>>;

void semSaidaXsd(void*, const char*, ...) {}

// A schema set parsed by libxml2, and its model for the quick check when
// the set is one that the quick check knows.
struct SchemaCompilado {
    std::shared_ptr<xmlSchema> libxml2;
    std::shared_ptr<const xsd::SchemaModel> modelo;
};

// Parses the schema set of `arquivo`; no libxml2 schema, with `MsgErro` set, when it cannot.
SchemaCompilado compilarSchema(const QString& arquivo, const TextosValidacaoXsd& textos, QString& MsgErro) {
    const QByteArray caminho = QFile::encodeName(arquivo);
    DonoLibxml<xmlDoc, xmlFreeDoc> documentoSchema;
    DonoLibxml<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt> parser;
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
    xmlSchemaSetParserErrors(parser.get(), semSaidaXsd, semSaidaXsd, nullptr);
    SchemaCompilado schema{std::shared_ptr<xmlSchema>(xmlSchemaParse(parser.get()), xmlSchemaFree), nullptr};
    if (!schema.libxml2) MsgErro = textos.schemaInvalido;
    else schema.modelo = xsd::loadSchemaModel(arquivo);
    return schema;
}

// A schema set is parsed once per process and shared by every check, on any
// thread (libxml2 validates against a parsed schema without changing it, and
// the quick check only reads its model). A file changed on disk since it was
// parsed is parsed again: its time and size are read on every call, two
// plain file-status reads.
SchemaCompilado schemaDoArquivo(const QString& arquivo, const TextosValidacaoXsd& textos, QString& MsgErro) {
    using Chave = std::tuple<QString, bool, std::filesystem::file_time_type, std::uintmax_t>;
    static std::mutex guarda;
    static std::map<Chave, SchemaCompilado> compilados;
    const QFileInfo info(arquivo);
    const std::filesystem::path caminho = info.filesystemAbsoluteFilePath();
    std::error_code falha;  // a missing file gets a key of its own and fails when parsed
    const Chave chave{info.absoluteFilePath(), textos.schemaIlegivel.isEmpty(),
                      std::filesystem::last_write_time(caminho, falha), std::filesystem::file_size(caminho, falha)};
    const std::lock_guard trava(guarda);
    if (const auto achado = compilados.find(chave); achado != compilados.end()) return achado->second;
    SchemaCompilado schema = compilarSchema(arquivo, textos, MsgErro);
    if (schema.libxml2) compilados.emplace(chave, schema);
    return schema;
}

// The last error the validator raised on one document, as libxml2 wrote it.
struct UltimoErro {
    int codigo = 0;
    QByteArray mensagem;
};

void guardarErro(void* destino, xmlErrorPtr erro) {
    auto* ultimo = static_cast<UltimoErro*>(destino);
    ultimo->codigo = erro->code;
    ultimo->mensagem = erro->message;
}

// The values of the attributes that could be IDs, as the reader without a
// tree meets them: libxml2 checks that IDs are unique only on a tree, so a
// document where such a value comes twice is judged on one.
struct ValoresDeId {
    std::unordered_set<std::string> vistos;
    bool repetido = false;
};

bool brancoXml(xmlChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the value may be an NCName. Characters outside ASCII are taken for
// name characters: a value kept in error costs only the reading on a tree.
bool podeSerId(std::string_view valor) {
    if (valor.empty() || (static_cast<unsigned char>(valor.front()) < 128 && !inicioDeNome(valor.front())))
        return false;
    return std::all_of(valor.begin(), valor.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 128 || parteDeNome(static_cast<unsigned char>(c));
    });
}

// Each attribute comes as five pointers: name, prefix, URI, value, value's end.
void anotarAtributos(void* leitor, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int atributos,
                     int, const xmlChar** partes) {
    auto& ids = *static_cast<ValoresDeId*>(static_cast<xmlParserCtxt*>(leitor)->_private);
    for (int i = 0; i < atributos && !ids.repetido; ++i) {
        const xmlChar* inicio = partes[5 * i + 3];
        const xmlChar* fim = partes[5 * i + 4];
        while (inicio < fim && brancoXml(*inicio)) ++inicio;
        while (fim > inicio && brancoXml(fim[-1])) --fim;
        const std::string_view valor(reinterpret_cast<const char*>(inicio), size_t(fim - inicio));
        if (podeSerId(valor)) ids.repetido = !ids.vistos.emplace(valor).second;
    }
}

// The document comes from outside: an entity it declares itself is never
// read, so nothing is fetched through one (without a tree, libxml2 would load
// an external entity on its second reference). Such a reference makes the
// document ill-formed; the five predefined entities are read as always.
xmlEntityPtr semEntidades(void*, const xmlChar*) { return nullptr; }

// A reader of the document, with no network. Null for an empty text.
DonoLibxml<xmlParserCtxt, xmlFreeParserCtxt> leitorDoDocumento(const QByteArray& bytes) {
    DonoLibxml<xmlParserCtxt, xmlFreeParserCtxt> leitor(
        xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size())));
    if (!leitor) return leitor;
    leitor->sax->getEntity = semEntidades;
    xmlCtxtUseOptions(leitor.get(), XML_PARSE_NONET);
    return leitor;
}

// A reader that builds no tree: elements and text reach only the schema
// validator plugged into it, and attributes also `ids`.
DonoLibxml<xmlParserCtxt, xmlFreeParserCtxt> leitorSemArvore(const QByteArray& bytes, ValoresDeId& ids) {
    DonoLibxml<xmlParserCtxt, xmlFreeParserCtxt> leitor = leitorDoDocumento(bytes);
    if (!leitor) return leitor;
    xmlSAXHandler& eventos = *leitor->sax;
    eventos.startElementNs = anotarAtributos;
    eventos.endElementNs = nullptr;
    eventos.startElement = nullptr;
    eventos.endElement = nullptr;
    eventos.characters = nullptr;
    eventos.ignorableWhitespace = nullptr;
    eventos.cdataBlock = nullptr;
    eventos.comment = nullptr;
    eventos.processingInstruction = nullptr;
    eventos.reference = nullptr;
    leitor->_private = &ids;
    return leitor;
}

// Reads the whole document; true when it is well-formed XML. The tree, if
// the reader builds one, is handed over.
bool lerAteOFim(xmlParserCtxt* leitor, DonoLibxml<xmlDoc, xmlFreeDoc>& arvore) {
    if (!leitor) return false;
    xmlParseDocument(leitor);
    arvore.reset(leitor->myDoc);
    leitor->myDoc = nullptr;
    return leitor->wellFormed;
}

bool lerAteOFim(xmlParserCtxt* leitor) {
    DonoLibxml<xmlDoc, xmlFreeDoc> descartada;
    return lerAteOFim(leitor, descartada);
}

// True when valid; otherwise `MsgErro` holds the last error libxml2 raised.
bool veredito(bool valido, const UltimoErro& erro, const TextosValidacaoXsd& textos, QString& MsgErro) {
    if (valido) return true;
    if (erro.codigo != 0) MsgErro = QString::number(erro.codigo) + u" - "_s + QString::fromUtf8(erro.mensagem);
    else MsgErro = textos.erroIndefinido;
    return false;
}

// The verdict of libxml2 on the document's tree.
bool validarNaArvore(const QByteArray& bytes, xmlSchema* schema, const TextosValidacaoXsd& textos, QString& MsgErro) {
    DonoLibxml<xmlDoc, xmlFreeDoc> arvore;
    if (!lerAteOFim(leitorDoDocumento(bytes).get(), arvore) || !arvore) {
        MsgErro = textos.documentoInvalido;
        return false;
    }
    DonoLibxml<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt> validacao(xmlSchemaNewValidCtxt(schema));
    if (!validacao) {
        MsgErro = textos.semContextoValidacao;
        return false;
    }
    UltimoErro erro;
    xmlSchemaSetValidStructuredErrors(validacao.get(), guardarErro, &erro);
    return veredito(xmlSchemaValidateDoc(validacao.get(), arvore.get()) == 0, erro, textos, MsgErro);
}

}  // namespace

const TextosValidacaoXsd& TextosValidacaoLibXml2() {
    static const TextosValidacaoXsd textos{u"Erro: Falha ao interpretar o XML \"xmlParseDoc\""_s,
                                           {},
                                           u"Error: não foi possível criar um contexto de validação para o Schema"_s,
                                           u"Erro: Schema inválido"_s,
                                           u"Erro: Não foi possível criar um contexto para o Schema"_s,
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
    const SchemaCompilado schema = schemaDoArquivo(ArqSchema, textos, MsgErro);
    // The plain documents the system writes are proved valid in one quick
    // pass; libxml2 reads every other one and gives the verdict and message.
    if (schema.modelo && xsd::surelyValid(*schema.modelo, ConteudoXML)) return true;
    const QByteArray bytes = ConteudoXML.toUtf8();
    ValoresDeId ids;
    const DonoLibxml<xmlParserCtxt, xmlFreeParserCtxt> leitor = leitorSemArvore(bytes, ids);
    // A document that is not XML is reported before any failure of the schema.
    const auto falhaAntesDeValidar = [&](const QString& texto) {
        MsgErro = lerAteOFim(leitor.get()) ? texto : textos.documentoInvalido;
        return false;
    };
    if (!schema.libxml2) return falhaAntesDeValidar(MsgErro);
    DonoLibxml<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt> validacao(xmlSchemaNewValidCtxt(schema.libxml2.get()));
    if (!validacao) return falhaAntesDeValidar(textos.semContextoValidacao);
    UltimoErro erro;
    xmlSchemaSetValidStructuredErrors(validacao.get(), guardarErro, &erro);
    xmlSchemaSAXPlugPtr tomada = leitor ? xmlSchemaSAXPlug(validacao.get(), &leitor->sax, &leitor->userData) : nullptr;
    if (!tomada) return falhaAntesDeValidar(textos.semContextoValidacao);
    const bool bemFormado = lerAteOFim(leitor.get());
    xmlSchemaSAXUnplug(tomada);
    if (!bemFormado) {
        MsgErro = textos.documentoInvalido;
        return false;
    }
    if (ids.repetido) return validarNaArvore(bytes, schema.libxml2.get(), textos, MsgErro);
    return veredito(xmlSchemaIsValid(validacao.get()), erro, textos, MsgErro);
}
