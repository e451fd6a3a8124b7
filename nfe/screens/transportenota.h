#pragma once
// Freight, carrier and the documents a devolution or complementary note
// refers to (NFREF), on the invoice emission screen.

#include "platform/text/currency.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Connection;
class DocumentRow;

// What leaving the carrier field writes into the header: a registered
// carrier by its code, the recipient itself for a text beginning with "0",
// no freight for an empty text. A name typed freely, or a code not in the
// register, writes nothing. Who pays the freight is proposed only while the
// header (`cabecalho`, with ONF_FRETEPOR) has no choice made.
QVariantMap Transportador(Connection& db, const QString& texto, const DocumentRow& cabecalho);

// "Frete por Conta do" answered: the issuer ("0") or the recipient ("1").
bool FreteEscolhido(const QString& fretePor);
// A note that charges freight says who pays it: the problem of one that
// does not (no choice, or "Sem "); empty otherwise.
QString ProblemaDoFrete(Currency frete, const QString& fretePor);

// "Sem " freight: the transport and volume columns emptied.
QVariantMap SemTransporte();

// The reference field left with `texto` among the document's references.
enum class Referencia {
    Fechar,  // empty: the panel closes
    Repetida,  // "Esta nota já foi referenciada!"
    Chave,  // 44 characters: stored at once
    Numero,  // up to 20: completed in the panel
    Invalida,  // 21 to 43: "Chave inválida, confira e digite novamente!"
};
Referencia ClassificaReferencia(const QString& texto, const QStringList& existentes);

// The state list of the panel, in its order ("PI " keeps its blank).
const QStringList& UFsReferencia();
// The IBGE code of an entry of that list; 0 for none.
int CodigoUFReferencia(const QString& uf);
// "MM/YY" as typed, stored as YYMM.
QString AnoMesEmissao(const QString& mesAno);

struct LinhaReferencia {
    int empresa = 0, orcamento = 0;
    QString nfref, modelo, uf, mesAno, serie, cnpj, cpfProdutor, ieProdutor, cte;
    QString ordemEcf;  // 0 when not a number
};
void GravaReferencia(Connection& db, const LinhaReferencia& r);
QStringList ReferenciasDoDocumento(Connection& db, int empresa, int orcamento);
