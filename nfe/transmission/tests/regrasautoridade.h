#pragma once
// The rules by which São Paulo's authority refuses a message or a note, for
// the tests' stand-in authority (SefazJulgadora): the schema, the XMLDSig
// signature and its certificate, the access key composed from the note's
// fields, the dates, and the totals against the sum of the items; each
// refusal with the authority's code and reason.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <initializer_list>
#include <libxml/tree.h>
#include <memory>
#include <optional>
#include <vector>

typedef struct x509_st X509;

struct Rejeicao {
    int cStat = 0;
    QString xMotivo;  // the authority's text, as it answers it
    QString detalhe;  // what exactly failed, for the test that reads it
};

// A parsed XML document; null when the text is not well formed.
using DocumentoXml = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;
DocumentoXml LerXml(const QByteArray& texto);

// Elements by local name, whatever their namespace.
xmlNodePtr Filho(xmlNodePtr no, const char* nome);
std::vector<xmlNodePtr> Filhos(xmlNodePtr no, const char* nome);
xmlNodePtr Caminho(xmlNodePtr no, std::initializer_list<const char*> nomes);
QString Texto(xmlNodePtr no);
QString Texto(xmlNodePtr no, std::initializer_list<const char*> nomes);
QString Atributo(xmlNodePtr no, const char* nome);
// The element as written in the document (its own namespace declarations only).
QString Serializar(xmlNodePtr no);

// The whole document against `schema`, a file of the schema folder the
// program's build puts beside it.
std::optional<Rejeicao> ValidarSchema(xmlDocPtr documento, const QString& schema, int cStat, const QString& xMotivo);

// The signature of `assinado` (infNFe, infEvento, infInut) by the Signature
// beside it: its reference to that element, the certificate it carries
// issued by `ac` and valid at `quando`, the CNPJ base of that certificate
// equal to `cnpjAutor`'s, and the signature value over the canonical text.
std::optional<Rejeicao> VerificarAssinatura(xmlNodePtr assinado, const QString& cnpjAutor, X509* ac,
                                            const QDateTime& quando);
// The DigestValue of the Signature beside `assinado`.
QString DigestValue(xmlNodePtr assinado);

// The note's access key (its Id) against the one composed from its fields:
// cUF, AAMM of dhEmi, CNPJ, mod, serie, nNF, tpEmis, cNF and cDV.
std::optional<Rejeicao> VerificarChave(xmlNodePtr infNFe);
// The issue date against the authority's clock at receipt.
std::optional<Rejeicao> VerificarDataEmissao(xmlNodePtr infNFe, const QDateTime& recebimento);
// The homologation environment of São Paulo: tpAmb, cUF and the recipient's name.
std::optional<Rejeicao> VerificarAmbienteSP(xmlNodePtr infNFe);
// Each total of ICMSTot against the sum of what the items carry, and vNF
// against the sum of its parts.
std::optional<Rejeicao> VerificarTotais(xmlNodePtr infNFe);

// The check digit of an access key (modulo 11 over its first 43 digits).
int DigitoChave(const QString& chave43);

// The time of São Paulo as the authority writes it: "2026-03-05T10:21:00-03:00".
QString HoraSP(const QDateTime& instante);
// How far after the authority's clock a stated time may lie.
constexpr int ToleranciaRelogioSegundos = 5 * 60;
