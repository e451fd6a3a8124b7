#pragma once
// The boletos of an order closed on the resellers' quote screen on
// pre-printed forms: one per receivable still owed (the down payment
// received at the closing gets none).

#include "platform/text/currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

class Connection;
class TextReport;
struct TextReportSettings;

struct QuoteBoletos {
    QString mensagem1, mensagem2;  // the company's
    struct Payer {
        QString nome, cpf, endereco, bairro, cep, cidade, estado;  // billing data of the client
    } payer;
    struct Receivable {
        int lcto = 0;
        QDate vencimento;
        Currency owed;  // CTR_DEBITO less what was paid on it: what the boleto asks for
    };
    QList<Receivable> receivables;  // still owed, by CTR_ORDEM
};

QuoteBoletos readQuoteBoletos(Connection& db, int empresa, int numero);

// Why the boletos cannot be printed on the forms: the payer has no CEP, and
// the bank refuses such a title. Empty when they can.
QString boletosRefusal(const QuoteBoletos& boletos);

// The pre-printed forms: 32 lines at 8 per inch, previewed.
TextReportSettings boletoFormSettings();
// Writes a page of `report` per receivable, with the nosso número of its
// boleto (by CTR_LCTO) as its bank prints it.
void boletosOnForms(TextReport& report, const QuoteBoletos& boletos, const QHash<int, QString>& nossoNumeros,
                    const QDate& today);
