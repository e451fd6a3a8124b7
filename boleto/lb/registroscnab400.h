#pragma once
// Runs of fields the CNAB 400 remittance records of several banks share.

#include <QString>
#include <functional>

class CnabRecord;
class QDate;
class TLBTitulo;
struct TRLPessoa;

// The header: "01REMESSA01", "COBRANCA", the payee's name, the bank's code
// and name, the date and sequence 1 around the bank's own fields.
QString cabecalhoCnab400(const TLBTitulo& primeiro, const QString& nomeBanco, const QDate& data,
                         const std::function<void(CnabRecord&)>& conta,  // 27-46
                         const std::function<void(CnabRecord&)>& complemento);  // 101-394

// The bank's code for a title's occurrence or document kind; may refuse it.
using CodigoCnab400 = QString (*)(const TLBTitulo&);
// Detail 109-156: occurrence, document number, due date, amount, bank with
// zeroed collecting agency, kind, aceite and issue date.
void cobrancaCnab400(CnabRecord& detail, const TLBTitulo& titulo, CodigoCnab400 ocorrencia, CodigoCnab400 especie);
// Detail 161-218: interest a day, discount date and amount, IOF and rebate.
void valoresCnab400(CnabRecord& detail, const TLBTitulo& titulo);
// Detail 219-351: the payer's inscription, name (in the first `larguraNome`
// of its 40 positions, blanks after), address, district, CEP, city and state.
void sacadoCnab400(CnabRecord& detail, const TRLPessoa& sacado, int larguraNome);
