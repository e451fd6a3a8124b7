#pragma once
// The database work of the keyboard quote and order screen (Tfrmbalcao1),
// each step in one transaction: the new document at its first item, the
// header totals after an item, the instalments, and the confirmation of an
// order (number, header, receivables, stock). The reversal is the quote
// screens' reverseOrder.

#include "platform/text/currency.h"
#include "sales/counter/instalmentschedule.h"

#include <QDate>
#include <QString>

#include <stdexcept>
#include <vector>

class Connection;

struct NewBalcao1Document {
    int company = 1;
    int terminal = 0;  // the salesperson is the cashier of its current shift
    QString msgNota;  // the company's MSGNOTA, the first observations
    QDate today;
};

// Draws the number from `orcamento_id`, records it as the company's
// EMP_ORCAMENTO and writes the quote header (kind "O", CFOP "5102", payment
// form 1, no discount). Answers the number.
int createBalcao1Document(Connection& db, const NewBalcao1Document& document);

struct HeaderTaxFlags {
    QString empDigito, empSimples, cfoImposto;
};

struct HeaderTotals {
    Currency total, base, icms;
};

// The document's ONF_TOTAL, ONF_BASEICMS and ONF_ICMS from its items: the
// taxes only when the company has no EMP_DIGITO "S", the CFOP has
// CFO_IMPOSTO "S" and the company is not Simples Nacional; no base without
// ICMS.
HeaderTotals writeItemTotals(Connection& db, int company, int number, const HeaderTaxFlags& flags);

// The document's instalments become `rows`.
void replaceInstalments(Connection& db, int company, int number, const std::vector<Instalment>& rows);

struct OrderConfirmation {
    int company = 1, number = 0;
    int terminal = 0;  // its current shift is stamped on the order
    bool keepDate = true;  // false: ORC_DATA becomes today
    int formaPagamento = 0;  // FormaPagamentoAtual
    QDate today;
    bool updatesBalance = true;  // gNaoAtualizaSaldo other than "S"
};

struct ConfirmedOrder {
    int pedido = 0;
    int receivables = 0;
    bool stockMoved = false;
};

// What the document's payments and instalments (PAGAMENTO rows of more than
// 0,00) leave unpaid of its amount to pay: the items less the discount.
Currency balcao1Shortfall(Connection& db, int company, int number);

// An order its payments do not cover; the message names what is missing.
class OrderNotCovered : public std::runtime_error {
public:
    explicit OrderNotCovered(Currency missing);
    Currency missing;
};

// ConfirmaPedido's database work in one transaction: the order number from
// `pedido_id` (EMP_PEDIDO), the commission, the shift, the customer's
// release used up, a receivable per instalment (none for a conditional form
// "C" or a CFOP without CFO_RECEBER "S"), the payment lines the cash closing
// counts and the stock written off (none for kind "A"). `db` must be the connection of the data module's products, whose
// write-off joins the transaction. Throws, OrderNotCovered when the payments
// fall short, CancelledDocumentRefusal for a document given up; then nothing
// of it is written.
ConfirmedOrder confirmBalcao1Order(Connection& db, const OrderConfirmation& order);

class Dataset;

enum class Balcao1Lookup { Found, NotFound, NoStock };

// LocalizaProduto: the code as a reference (COMPRAREF "S"), a product code
// (shorter than 7 characters) or a bar code, own or extra. Leaves `produtos`
// ("select * from produtos ...") on the product found. A product found with
// QTDATUAL not above 0 is NoStock when `refuseWithoutStock`.
Balcao1Lookup localizaBalcao1(Dataset& produtos, const QString& code, const QString& compraRef,
                              bool refuseWithoutStock);
