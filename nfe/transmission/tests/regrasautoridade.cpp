/*
 * Applies an authority's acceptance rules to a parsed note: schema, signature and certificate,
 * access key, dates, environment and totals. Each check is independent and returns the first
 * rejection it finds, with its code, message and a detail for the failing test, or nothing when
 * the rule holds. They share small lookup helpers that accept a null node and yield null or empty
 * text, so a path with absent elements needs no tests on the way. Amounts are integers in
 * ten-thousandths, so sums and comparisons are exact. The loaded schemas are the only state kept
 * between calls.
 */
#include "nfe/transmission/tests/regrasautoridade.h"

#include "nfe/transmission/bibliotecasxml.h"
#include "nfe/transmission/pastaprograma.h"

#include <QTimeZone>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <map>
#include <mutex>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

using namespace Qt::StringLiterals;

namespace {

// Compares the local name only, so the element's namespace and prefix play no part; a null node
// never matches.
bool nomeE(xmlNodePtr no, const char* nome) {
    return no && no->type == XML_ELEMENT_NODE && xmlStrcmp(no->name, BAD_CAST nome) == 0;
}

Rejeicao rejeicao(int cStat, const QString& xMotivo, const QString& detalhe = {}) {
    return {cStat, u"Rejeição: "_s + xMotivo, detalhe};
}

// A decimal of the layout ("145.00", "0.6500") in ten-thousandths.
qint64 decimal(const QString& texto) {
    const QString limpo = texto.trimmed();
    const qsizetype ponto = limpo.indexOf(u'.');
    const QString inteira = ponto < 0 ? limpo : limpo.left(ponto);
    // The fraction is padded or cut to four digits: "145.00" gives 145 * 10000 + 0 = 1450000 and
    // "0.6500" gives 6500. Empty text gives 0.
    const QString fracao = (ponto < 0 ? QString() : limpo.mid(ponto + 1)).leftJustified(4, u'0').left(4);
    // The sign is taken from the text, because the integer part of "-0.50" is zero and would lose
    // it; the result is -5000.
    const bool negativo = inteira.startsWith(u'-');
    const qint64 valor = inteira.mid(negativo ? 1 : 0).toLongLong() * 10000 + fracao.toLongLong();
    return negativo ? -valor : valor;
}

// Writes two decimals and drops the rest: 6500 becomes "0.65". The sign is written apart, since
// -5000 / 10000 is 0 and shows none.
QString comoDecimal(qint64 valor) {
    const qint64 absoluto = valor < 0 ? -valor : valor;
    return (valor < 0 ? u"-"_s : QString()) + QString::number(absoluto / 10000) + u'.' +
           QString::number(absoluto % 10000).rightJustified(4, u'0').left(2);
}

// The value of `nome` in the one group under `imposto/<grupo>` (ICMS00,
// PISAliq, ...); 0 where the item carries none.
qint64 doGrupo(xmlNodePtr det, const char* grupo, const char* nome) {
    const xmlNodePtr imposto = Filho(Filho(det, "imposto"), grupo);
    // The loop returns at the first element, skipping only blanks and comments. This suits groups
    // whose single child is named after the tax situation.
    for (xmlNodePtr tipo = imposto ? imposto->children : nullptr; tipo; tipo = tipo->next)
        if (tipo->type == XML_ELEMENT_NODE) return decimal(Texto(Filho(tipo, nome)));
    return 0;
}

// An absent element anywhere on the path counts as 0.
qint64 doCaminho(xmlNodePtr det, std::initializer_list<const char*> nomes) { return decimal(Texto(det, nomes)); }

xmlSchemaPtr schemaCarregado(const QString& arquivo) {
    // Each schema is read once per test program; the authority's do not change.
    static std::mutex trava;
    static std::map<QString, xmlSchemaPtr> lidos;
    // The lock is held while parsing, so two threads cannot read the same schema twice. The
    // pointers stay in the map and belong to it; callers must not free them.
    std::lock_guard bloqueio(trava);
    auto& schema = lidos[arquivo];
    // A schema that failed to load leaves a null entry, so the next call tries again.
    if (!schema) {
        xmlSchemaParserCtxtPtr leitor = xmlSchemaNewParserCtxt(arquivo.toUtf8().constData());
        schema = xmlSchemaParse(leitor);
        xmlSchemaFreeParserCtxt(leitor);
    }
    return schema;
}

// libxml2 calls this for each error it meets; `destino` is the QString handed over together with
// the callback.
void juntarErro(void* destino, const xmlError* erro) {
    auto& texto = *static_cast<QString*>(destino);
    if (!texto.isEmpty()) return;  // the first error says what is wrong
    texto = u"linha %1: %2"_s.arg(erro->line).arg(QString::fromUtf8(erro->message).trimmed());
}

QString cnpjDoCertificado(X509* certificado) {
    // ICP-Brasil writes "NAME:CNPJ" in the common name.
    char nome[512] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(certificado), NID_commonName, nome, sizeof nome);
    // Takes what follows the last colon: "NOME:12345678000195" gives "12345678000195". A name
    // without a colon is returned whole.
    return QString::fromUtf8(nome).section(u':', -1);
}

}  // namespace

// Text that is not well formed gives a null document. NONET keeps the parser from fetching
// anything over the network. The nodes belong to the returned document and are valid only while it
// lives.
DocumentoXml LerXml(const QByteArray& texto) {
    IniciarLibXml2();
    return DocumentoXml(xmlReadMemory(texto.constData(), int(texto.size()), nullptr, "UTF-8", XML_PARSE_NONET),
                        xmlFreeDoc);
}

// Looks at direct children only and returns the first match, in document order.
xmlNodePtr Filho(xmlNodePtr no, const char* nome) {
    for (xmlNodePtr filho = no ? no->children : nullptr; filho; filho = filho->next)
        if (nomeE(filho, nome)) return filho;
    return nullptr;
}

std::vector<xmlNodePtr> Filhos(xmlNodePtr no, const char* nome) {
    std::vector<xmlNodePtr> filhos;
    for (xmlNodePtr filho = no ? no->children : nullptr; filho; filho = filho->next)
        if (nomeE(filho, nome)) filhos.push_back(filho);
    return filhos;
}

// Once a step finds nothing, the remaining steps carry the null through to the end.
xmlNodePtr Caminho(xmlNodePtr no, std::initializer_list<const char*> nomes) {
    for (const char* nome : nomes) no = Filho(no, nome);
    return no;
}

QString Texto(xmlNodePtr no) {
    if (!no) return {};
    // Gives the text of the node and all its descendants as a new buffer, which must be released
    // with xmlFree.
    xmlChar* conteudo = xmlNodeGetContent(no);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(conteudo));
    xmlFree(conteudo);
    return texto;
}

QString Texto(xmlNodePtr no, std::initializer_list<const char*> nomes) { return Texto(Caminho(no, nomes)); }

QString Atributo(xmlNodePtr no, const char* nome) {
    if (!no) return {};
    xmlChar* valor = xmlGetProp(no, BAD_CAST nome);
    // An absent attribute gives a null pointer, which becomes an empty string, so it reads the
    // same as an empty attribute.
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(valor));
    xmlFree(valor);
    return texto;
}

QString Serializar(xmlNodePtr no) {
    xmlBufferPtr buffer = xmlBufferCreate();
    // Dumped without indentation, since added blanks would change the text. Namespaces declared on
    // an ancestor are not repeated here.
    xmlNodeDump(buffer, no->doc, no, 0, 0);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return texto;
}

// The caller chooses the code and message, as the same check serves several schemas; the detail
// gives the first error with its line.
std::optional<Rejeicao> ValidarSchema(xmlDocPtr documento, const QString& schema, int cStat, const QString& xMotivo) {
    const QString arquivo = PastaPrograma() + u"Schemas/"_s + schema;
    xmlSchemaPtr lido = schemaCarregado(arquivo);
    // An unreadable schema is reported as a rejection, so a wrong path cannot pass as a valid
    // document.
    if (!lido) return rejeicao(cStat, xMotivo, u"schema ilegível: "_s + arquivo);
    QString erro;
    xmlSchemaValidCtxtPtr validador = xmlSchemaNewValidCtxt(lido);
    // The callback writes into `erro`, which therefore has to live until validation ends.
    xmlSchemaSetValidStructuredErrors(validador, reinterpret_cast<xmlStructuredErrorFunc>(juntarErro), &erro);
    const int resultado = xmlSchemaValidateDoc(validador, documento);
    xmlSchemaFreeValidCtxt(validador);
    // 0 is the only success; a positive result means an invalid document and a negative one an
    // internal failure.
    if (resultado == 0) return std::nullopt;
    return rejeicao(cStat, xMotivo, erro);
}

QString DigestValue(xmlNodePtr assinado) {
    // The signature is a sibling of the signed element, so the search goes through the parent.
    const xmlNodePtr assinatura = Filho(assinado ? assinado->parent : nullptr, "Signature");
    return Texto(assinatura, {"SignedInfo", "Reference", "DigestValue"}).trimmed();
}

// The order of the steps decides which code a note with several faults gets: reference,
// certificate, its chain and dates, the issuer's CNPJ, and last the signature value. `assinado`
// must not be null.
std::optional<Rejeicao> VerificarAssinatura(xmlNodePtr assinado, const QString& cnpjAutor, X509* ac,
                                            const QDateTime& quando) {
    const xmlNodePtr assinatura = Filho(assinado->parent, "Signature");
    const QString id = Atributo(assinado, "Id");
    if (!assinatura || Atributo(Caminho(assinatura, {"SignedInfo", "Reference"}), "URI") != u'#' + id)
        return rejeicao(298, u"Assinatura difere do padrão do Sistema"_s, u"referência não aponta #"_s + id);

    const QByteArray der =
        QByteArray::fromBase64(Texto(assinatura, {"KeyInfo", "X509Data", "X509Certificate"}).toLatin1());
    // d2i_X509 moves the pointer it is given, so it gets a copy; `der` stays whole and is used
    // again below for the key.
    const unsigned char* inicio = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<X509, decltype(&X509_free)> certificado(d2i_X509(nullptr, &inicio, der.size()), X509_free);
    if (!certificado) return rejeicao(290, u"Certificado Assinatura inválido"_s, u"certificado ilegível"_s);
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> confiaveis(X509_STORE_new(), X509_STORE_free);
    // The store takes its own reference to `ac`, which remains the caller's to free.
    X509_STORE_add_cert(confiaveis.get(), ac);
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> cadeia(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    // No intermediate certificates are given, so the signer's certificate has to be issued
    // directly by `ac`.
    X509_STORE_CTX_init(cadeia.get(), confiaveis.get(), certificado.get(), nullptr);
    // The validity dates are judged at `quando` and not by the machine's clock, so a test gives
    // the same result on any day.
    X509_STORE_CTX_set_time(cadeia.get(), 0, quando.toSecsSinceEpoch());
    if (X509_verify_cert(cadeia.get()) != 1) {
        const int erro = X509_STORE_CTX_get_error(cadeia.get());
        const QString detalhe = QString::fromUtf8(X509_verify_cert_error_string(erro));
        // Dates out of range have a code of their own; every other failure of the chain is 290.
        if (erro == X509_V_ERR_CERT_HAS_EXPIRED || erro == X509_V_ERR_CERT_NOT_YET_VALID)
            return rejeicao(291, u"Certificado Assinatura Data Validade"_s, detalhe);
        return rejeicao(290, u"Certificado Assinatura inválido"_s, detalhe);
    }
    const QString cnpjCertificado = cnpjDoCertificado(certificado.get());
    // Only the first 8 digits, the company's base, must agree: a certificate for 12345678000195
    // may sign for the branch 12345678000276.
    if (cnpjCertificado.left(8) != cnpjAutor.left(8))
        return rejeicao(213, u"CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital"_s,
                        cnpjCertificado + u" / "_s + cnpjAutor);

    IniciarXmlSec(u"openssl"_s);
    // The document read without a DTD knows no ID attribute by itself.
    xmlAttrPtr atributoId = xmlHasProp(assinado, BAD_CAST "Id");
    // xmlsec finds "#..." through the document's table of IDs, so the attribute has to be
    // registered. The lookup avoids registering it again when the same document is checked twice.
    if (!xmlGetID(assinado->doc, atributoId->children->content))
        xmlAddID(nullptr, assinado->doc, atributoId->children->content, atributoId);
    // The key comes from the certificate whose chain was just verified, which ties the signature
    // to that holder.
    xmlSecKeyPtr chave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(der.constData()),
                                                      static_cast<xmlSecSize>(der.size()), xmlSecKeyDataFormatCertDer,
                                                      nullptr, nullptr, nullptr);
    if (!chave) return rejeicao(290, u"Certificado Assinatura inválido"_s, u"chave pública ilegível"_s);
    xmlSecDSigCtxPtr contexto = xmlSecDSigCtxCreate(nullptr);
    contexto->signKey = chave;  // freed with the context
    // The call returns 0 whenever the processing ran, even if the signature does not match, so the
    // status must be tested as well.
    const bool confere =
        xmlSecDSigCtxVerify(contexto, assinatura) == 0 && contexto->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(contexto);
    if (!confere) return rejeicao(297, u"Assinatura difere do calculado"_s);
    return std::nullopt;
}

int DigitoChave(const QString& chave43) {
    int soma = 0, peso = 2;
    // The weights run from 2 to 9 from the right and then start over. For "123" the sum is 3*2 +
    // 2*3 + 1*4 = 16, the remainder by 11 is 5 and the digit is 6.
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return resto < 2 ? 0 : 11 - resto;
}

std::optional<Rejeicao> VerificarChave(xmlNodePtr infNFe) {
    const xmlNodePtr ide = Filho(infNFe, "ide");
    const xmlNodePtr emitente = Filho(infNFe, "emit");
    // The key has 14 places for the issuer, so an 11-digit CPF is filled with zeros on the left.
    const QString documento =
        Filho(emitente, "CNPJ") ? Texto(emitente, {"CNPJ"}) : Texto(emitente, {"CPF"}).rightJustified(14, u'0');
    const QString dhEmi = Texto(ide, {"dhEmi"});
    // Year and month come from the text of the date: "2026-03-05..." gives "26" and "03". The
    // parts add up to 2+4+14+2+3+9+1+8+1 = 44 digits.
    const QString composta = Texto(ide, {"cUF"}) + dhEmi.mid(2, 2) + dhEmi.mid(5, 2) + documento + Texto(ide, {"mod"}) +
                             Texto(ide, {"serie"}).rightJustified(3, u'0') +
                             Texto(ide, {"nNF"}).rightJustified(9, u'0') + Texto(ide, {"tpEmis"}) +
                             Texto(ide, {"cNF"}).rightJustified(8, u'0') + Texto(ide, {"cDV"});
    // Drops the "NFe" that precedes the key in the Id.
    const QString chave = Atributo(infNFe, "Id").mid(3);
    if (chave != composta)
        return rejeicao(502,
                        u"Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
                        "correspondentes"_s,
                        u"Id "_s + chave + u", campos "_s + composta);
    // The comparison above only shows that the Id repeats the fields. A wrong digit written in
    // both places gets past it and is caught here, by recomputing it from the other 43.
    if (DigitoChave(chave.left(43)) != Texto(ide, {"cDV"}).toInt())
        return rejeicao(253, u"Digito Verificador da chave de acesso composta inválida"_s, chave);
    return std::nullopt;
}

std::optional<Rejeicao> VerificarDataEmissao(xmlNodePtr infNFe, const QDateTime& recebimento) {
    const QString texto = Texto(infNFe, {"ide", "dhEmi"});
    // The ISO text carries its UTC offset, so the comparisons below are between instants, whatever
    // zone `recebimento` is in.
    const QDateTime dhEmi = QDateTime::fromString(texto, Qt::ISODate);
    const QString detalhe = u"dhEmi "_s + texto + u", recebimento "_s + HoraSP(recebimento);
    // Allows the issuer's clock to run somewhat ahead. Both limits are strict: a note dated
    // exactly at the tolerance, or exactly 30 days back, is accepted.
    if (dhEmi > recebimento.addSecs(ToleranciaRelogioSegundos))
        return rejeicao(703, u"Data-Hora de Emissão posterior ao horário de recebimento"_s, detalhe);
    if (dhEmi < recebimento.addDays(-30)) return rejeicao(228, u"Data de Emissão muito atrasada"_s, detalhe);
    return std::nullopt;
}

std::optional<Rejeicao> VerificarAmbienteSP(xmlNodePtr infNFe) {
    const xmlNodePtr ide = Filho(infNFe, "ide");
    // "2" is the test environment and, below, "35" is the state of São Paulo. Absent fields read
    // as empty and are rejected too.
    if (Texto(ide, {"tpAmb"}) != u"2"_s)
        return rejeicao(252, u"Ambiente informado diverge do Ambiente de recebimento"_s);
    if (Texto(ide, {"cUF"}) != u"35"_s) return rejeicao(226, u"Código da UF do Emitente diverge da UF autorizadora"_s);
    const xmlNodePtr dest = Filho(infNFe, "dest");
    const QString homologacao = u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s;
    // The fixed name is required only where a recipient's name is given; a note without a
    // recipient or without the name passes.
    if (dest && Filho(dest, "xNome") && Texto(dest, {"xNome"}) != homologacao)
        return rejeicao(
            598,
            u"NF-e emitida em ambiente de homologação com Razão Social do destinatário diferente de "_s + homologacao);
    return std::nullopt;
}

std::optional<Rejeicao> VerificarTotais(xmlNodePtr infNFe) {
    const xmlNodePtr total = Caminho(infNFe, {"total", "ICMSTot"});
    const std::vector<xmlNodePtr> itens = Filhos(infNFe, "det");
    using Parcela = qint64 (*)(xmlNodePtr det);
    // A row ties a field of the total to its code, its message and the function that reads one
    // item's share. The names may differ: the total vST adds up the items' vICMSST.
    struct Soma {
        const char* campo;
        int cStat;
        const char* xMotivo;
        Parcela parcela;
    };
    // In the order the authority checks them.
    static const Soma somas[] = {
        {"vBC", 531, "Total da BC ICMS difere do somatório dos itens",
         [](xmlNodePtr det) { return doGrupo(det, "ICMS", "vBC"); }},
        {"vICMS", 532, "Total do ICMS difere do somatório dos itens",
         [](xmlNodePtr det) { return doGrupo(det, "ICMS", "vICMS"); }},
        {"vBCST", 533, "Total da BC ICMS-ST difere do somatório dos itens",
         [](xmlNodePtr det) { return doGrupo(det, "ICMS", "vBCST"); }},
        {"vST", 534, "Total do ICMS-ST difere do somatório dos itens",
         [](xmlNodePtr det) { return doGrupo(det, "ICMS", "vICMSST"); }},
        {"vFrete", 535, "Total do Frete difere do somatório dos itens",
         [](xmlNodePtr det) {
             return doCaminho(det, {"prod", "vFrete"});
         }},
        {"vSeg", 536, "Total do Seguro difere do somatório dos itens",
         [](xmlNodePtr det) {
             return doCaminho(det, {"prod", "vSeg"});
         }},
        {"vDesc", 537, "Total do Desconto difere do somatório dos itens",
         [](xmlNodePtr det) {
             return doCaminho(det, {"prod", "vDesc"});
         }},
        {"vIPI", 538, "Total do IPI difere do somatório dos itens",
         [](xmlNodePtr det) {
             // Read by its full path, because IPITrib need not be the first element of the IPI
             // group, and doGrupo looks no further than the first.
             return doCaminho(det, {"imposto", "IPI", "IPITrib", "vIPI"});
         }},
        {"vProd", 564, "Total do Produto / Serviço difere do somatório dos itens",
         [](xmlNodePtr det) {
             // Only items marked "1" enter the total of products; the value of the others counts
             // as 0.
             return Texto(det, {"prod", "indTot"}) == u"1"_s ? doCaminho(det, {"prod", "vProd"}) : 0;
         }},
        {"vII", 601, "Total do II difere do somatório dos itens",
         [](xmlNodePtr det) {
             return doCaminho(det, {"imposto", "II", "vII"});
         }},
        // PIS and COFINS of the items under ICMS, not of services under ISSQN.
        {"vPIS", 602, "Total do PIS difere do somatório dos itens sujeitos ao ICMS",
         [](xmlNodePtr det) {
             // The presence of the ICMS group tells goods from services; an item without it adds
             // nothing.
             return Caminho(det, {"imposto", "ICMS"}) ? doGrupo(det, "PIS", "vPIS") : 0;
         }},
        {"vCOFINS", 603, "Total do COFINS difere do somatório dos itens sujeitos ao ICMS",
         [](xmlNodePtr det) {
             return Caminho(det, {"imposto", "ICMS"}) ? doGrupo(det, "COFINS", "vCOFINS") : 0;
         }},
        {"vOutro", 604, "Total do vOutro difere do somatório dos itens",
         [](xmlNodePtr det) {
             return doCaminho(det, {"prod", "vOutro"});
         }},
        {"vICMSDeson", 795, "Total do ICMS desonerado difere do somatório dos itens",
         [](xmlNodePtr det) { return doGrupo(det, "ICMS", "vICMSDeson"); }},
    };
    for (const Soma& soma : somas) {
        qint64 itensSomados = 0;
        // Items of 10.00 and 5.50 give 100000 + 55000 = 155000, and the total must be exactly
        // 15.50. There is no tolerance for rounding, and an absent total counts as 0.
        for (xmlNodePtr det : itens) itensSomados += soma.parcela(det);
        const qint64 informado = decimal(Texto(total, {soma.campo}));
        if (informado != itensSomados)
            return rejeicao(soma.cStat, QString::fromUtf8(soma.xMotivo),
                            u"%1 %2, itens %3"_s.arg(QString::fromLatin1(soma.campo), comoDecimal(informado),
                                                     comoDecimal(itensSomados)));
    }

    const auto valor = [&](const char* campo) { return decimal(Texto(total, {campo})); };
    const qint64 vServ = decimal(Texto(infNFe, {"total", "ISSQNtot", "vServ"}));
    // With products 100.00, discount 10.00 and freight 5.00, the note must total 95.00. vFCPST,
    // vIPIDevol and vServ are taken as declared, since the table above does not compare them with
    // the items.
    const qint64 esperado = valor("vProd") - valor("vDesc") - valor("vICMSDeson") + valor("vST") + valor("vFCPST") +
                            valor("vFrete") + valor("vSeg") + valor("vOutro") + valor("vII") + valor("vIPI") +
                            valor("vIPIDevol") + vServ;
    if (valor("vNF") != esperado)
        return rejeicao(610, u"Total da NF difere do somatório dos Valores compõe o valor Total da NF."_s,
                        u"vNF %1, soma %2"_s.arg(comoDecimal(valor("vNF")), comoDecimal(esperado)));
    return std::nullopt;
}

// Accepts an instant in any zone: 12:00 UTC is written as 09:00:00-03:00. The offset is added as
// fixed text, because the format itself writes none.
QString HoraSP(const QDateTime& instante) {
    // São Paulo keeps UTC-3 all year.
    return instante.toTimeZone(QTimeZone(-3 * 3600)).toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u"-03:00"_s;
}
