#pragma once
// The papers of an emitted document's receivables: the nosso número of each,
// the LB title of each laser boleto, the boletos on pre-printed forms and the
// payment booklet, both as text pages for the dot-matrix printer.

#include "boleto/lb/documentboletos.h"
#include "nfe/screens/documentrow.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;
class IniFile;
class TLBTitulo;
class TextReport;

// A receivable with what its boleto prints.
struct Boleto {
    DocumentRow receber;  // RECEBER
    DocumentRow cliente;  // CLIENTE of the receivable
    QString cidadeCobranca;  // name of the customer's billing city
};

// The document's receivables with their customers, by instalment.
QList<Boleto> ReceberDoDocumento(Connection& db, int empresa, int orcamento);
// Those with something still owed on them: one boleto each.
QList<Boleto> BoletosDoDocumento(Connection& db, int empresa, int orcamento);

// Why the boletos cannot be printed: customers without a CEP, whose titles
// the bank refuses. Empty when they can.
QString RecusaDosBoletos(const QList<Boleto>& boletos);

// Stores the nosso número and CTR_ENVIO of each receivable still owed on the
// document and answers them, as BoletosDoDocumento does.
QList<Boleto> NumeraBoletos(Connection& db, int empresa, int orcamento, const QString& banco, const QString& convenio,
                            QDate hoje);

// What a boleto asks for: what is still owed on its receivable.
Currency ValorDoBoleto(const Boleto& boleto);

// One laser boleto: payee from the company and the boleto configuration,
// payer, amounts and dates from the receivable.
void PreencheTitulo(TLBTitulo& titulo, const Boleto& boleto, const DocumentRow& empresa,
                    const DocumentRow& configuracao, QDate hoje);

// Boletos on pre-printed forms: 32 lines a page at 6 lines per inch.
TextReport BoletosPreImpressos(const QList<Boleto>& boletos, const DocumentRow& empresa, QDate hoje);

// The payment booklet by the [CARNE] layout of juxdados.ini: one page per
// receivable of the document.
TextReport CarneNota(const IniFile& layout, const QList<Boleto>& receber, const DocumentRow& documento,
                     const DocumentRow& empresa, int parcelas);
