#pragma once
// FechaVenda's database work: one transaction on the data module's main
// connection writes the header (totals, customer, shift, order number), the
// instalments when the payment made none, the receivables with the
// customer's balance, and the stock write-off. A failure anywhere rolls all
// of it back and leaves the document open for payment. A recalled closed
// order closed again keeps what it was closed with: its order number, the
// shift and day it was closed in, its payment lines, instalments and
// receivables; the sale adds only what came after them, recorded in the
// shift it is taken in, and its stock follows the items as they are now.
// One that keeps no payment with money (a conditional) keeps its number and
// is sold as a sale of now.

#include "platform/db/sqlvalue.h"
#include "platform/text/currency.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/instalmentschedule.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Connection;
class DocumentHold;
class DocumentSnapshot;

struct SaleClosingInput {
    int number = 0;  // NumeroOrcamento
    bool quote = false;  // "Orçamento" ticked
    QDate date;  // ORC_DATA as the operator keeps it or today
    Currency discount;  // the discount on the total
    int customer = 0;  // the loaded customer, 0 when none (then 1)
    QString nome;  // the payment panel's customer name
    QStringList observations;  // ObservacoesVenda
    QString hora;  // ORC_HORA
    int salesperson = 0;  // FUN_CODIGO
    int terminal = 0;
    QDate dueField;  // the first due date field, for the automatic plan
    PlanSpacing spacing;  // how the automatic plan spaces its due dates
    QDate today;
    // The customer's billing date moved on by the payment, when it moves.
    std::optional<QDate> billingDate;
    // Settings.
    QString gravaRec = QStringLiteral("S"), gravaVendasAvulsas = QStringLiteral("S");
    QString naoAtualizaSaldo;  // gNaoAtualizaSaldo: "S" skips the balance procedure
    QString trgEstoque = QStringLiteral("N"), bxEst = QStringLiteral("S");
    // The company's flags.
    QString empDigito, empSimples;
    int empModeloNota = 0;
    // How far the instalments may fall short of the amount to pay and the
    // sale still close (the counter's payment tolerance). Unset, they are not
    // checked.
    std::optional<Currency> instalmentTolerance;
    // What the instalments (and whatever else the counter records of the
    // payment) cover of the amount to pay; the instalments' sum when empty.
    std::function<Currency(Connection&, int number)> instalmentsCover;
    // The closed order recalled for this sale, as it was closed; null when
    // the document is not one.
    const DocumentSnapshot* reopening = nullptr;
    // The screen's hold on the document, which the closing ends; null when
    // the screen holds none.
    const DocumentHold* hold = nullptr;
    // CONVENIENCIA of a counter that keeps comandas (else 0): a sale closed
    // under that payment form is its customer's tab.
    int comandaForm = 0;
    // "Modelo de Orçamento" ticked: a quote model of type "L", closed as a
    // quote is (no number, receivables or stock).
    bool model = false;
    // ORC_COMISSAO := the items' commission less the discount (0 when none).
    bool storesCommission = false;
    // The cash shift is the terminal's last by date and turn (else its newest).
    bool shiftByDateAndTurn = false;
    // A counter's own automatic plan and receivables, run inside the
    // closing's transaction; the default counter's when empty. `receivables`
    // answers the rows written.
    std::function<void(Connection&, const SaleClosingInput&)> automaticPlan;
    std::function<int(Connection&, const SaleClosingInput&, int customer, int pedido)> receivables;
};

// A sale the screen had open (no recalled closed order: `reopening` null)
// that now has an order number `pedido` was closed by another terminal:
// throws DocumentTakenOver, for closing it again would take its money and
// stock twice.
void refuseClosedElsewhere(int number, int pedido, const DocumentSnapshot* reopening);
// Before the screen writes the payment of sale `number`: the document is
// still held as the screen took it, and not closed elsewhere. Throws
// DocumentTakenOver otherwise.
void refuseDocumentNotHeld(Connection& db, int number, const DocumentHold& hold, const DocumentSnapshot* reopening);

// The payment lines and instalments the sale's recalled order keeps (none
// when the sale is no recalled closed order).
KeptPayments keptOnClosing(const SaleClosingInput& input);

struct SaleClosingResult {
    int pedido = 0;  // NumeroPedido: 0 for a quote
    int receivables = 0;  // rows written
    bool stockMoved = false;
};

// The sale's CFOP (the document's CFO_CODIGO) with its flags. `found` is
// false when the document names none or one that is not registered; its
// flags are then empty.
struct SaleCfop {
    QString code;
    bool found = false;
    QString receber, imposto;  // CFO_RECEBER, CFO_IMPOSTO
};
SaleCfop saleCfop(Connection& db, int number);

struct ReceivableShift;
// The terminal's current cash shift (CAX_CODIGO, CAX_TURNO, CAX_DATA).
ReceivableShift terminalShift(Connection& db, int terminal, bool byDateAndTurn);

// Inserts a RECEBER row; then, unless `naoAtualizaSaldo` is "S", the
// customer's balance procedure runs for its due date.
void postReceivable(Connection& db, const Params& row, int customer, const QString& naoAtualizaSaldo);
void updateCustomerBalance(Connection& db, int customer, const QVariant& due, const QString& naoAtualizaSaldo);

// Runs the closing on `db`, which must be the data module's main connection
// (the stock write-off joins its transaction). Refuses, with a message that
// says why, a document another terminal took or closed since the screen
// opened it, a document given up (cancelled), a sale whose instalments fall
// short of the amount to pay and an order with payments on account that its
// CFOP would leave without receivables. Throws with the database's message or the refusal; then
// nothing of it is written.
SaleClosingResult closeSale(Connection& db, const SaleClosingInput& input);
