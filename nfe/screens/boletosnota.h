#pragma once
// The papers of an emitted document's receivables on the dot-matrix
// printer: the boletos on pre-printed forms and the payment booklet.

#include "nfe/screens/documentrow.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class Connection;
class IniFile;
class TextReport;
struct TextReportSettings;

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

// What a boleto asks for: what is still owed on its receivable.
Currency ValorDoBoleto(const Boleto& boleto);

// Boletos on pre-printed forms: 32 lines a page at 6 lines per inch.
TextReportSettings AjustesPreImpressos();
// Writes a page of `texto` for each boleto, with the nosso número of its
// receivable (by CTR_LCTO) as its bank prints it.
void BoletosPreImpressos(TextReport& texto, const QList<Boleto>& boletos, const QHash<int, QString>& nossoNumeros,
                         const DocumentRow& empresa, QDate hoje);

// The payment booklet by the [CARNE] layout of juxdados.ini: one page per
// receivable of the document.
TextReport CarneNota(const IniFile& layout, const QList<Boleto>& receber, const DocumentRow& documento,
                     const DocumentRow& empresa, int parcelas);
