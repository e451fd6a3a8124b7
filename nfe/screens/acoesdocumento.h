#pragma once
// The documents browser's own changes to a document, without a window:
// deletion, duplication and the parallel quote, the cancellation mark, the
// invoice number typed by the operator, and an item taken back out of a sale
// with its value spread over the open receivables and the payments. Each
// commits in one transaction: a failure leaves everything as it was.

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <functional>

class Connection;

struct ExclusaoDocumento {
    QDate hoje;
    bool programaMoveEstoque = true;  // TRGESTOQUE "N"
    bool excluirTudo = false;  // EXCLUIRTUDO "S": the header and items go too
    // Gives the document's stock back inside the transaction.
    std::function<void()> estornaEstoque;
};

// False when the document is not there. Stock goes back only for an order
// whose save moved it; receivables and batches are deleted; the header is
// deleted or stays dated cancelled without its order number. Money received
// on the receivables refuses it all (PaidReceivablesRefusal).
bool ExcluiDocumento(Connection& db, int empresa, int orcamento, const ExclusaoDocumento& opcoes);

// A copy of the document and its items under the next number of
// ORCAMENTO_ID (also the company's EMP_ORCAMENTO), emitted and leaving at
// `agora` (the state's clock), without invoice number, series, order,
// service order, cancellation or stock moved. `paralelo` replaces each
// product that has a parallel one (PRO_PRODREF) by it, priced by its PRECO,
// and takes the header's totals from the new items. The new number.
int DuplicaDocumento(Connection& db, int empresa, int orcamento, const QDateTime& agora, bool paralelo = false);

// A note cancelled to be issued again: a copy dated `agora`, as a duplicate,
// that keeps the sale's order number, shift and stock moved, and takes the
// sale's payment lines (stamped with the shift and day that counted them),
// instalments, receivables, payments received and batches, inside the
// caller's transaction. The new number; 0 when the document is not there.
int PassaVendaParaCopia(Connection& db, int empresa, int orcamento, const QDateTime& agora);
// The document a note cancelled to be issued again handed its sale to; 0 when none.
int DocumentoDaReemissao(Connection& db, int empresa, int orcamento);
// What "Duplicar Nota" tells of a note whose sale passed to the document
// `venda`: to bring that one back and emit it, or, its note authorised
// already, that the sale has its note.
QString MensagemDaReemissao(Connection& db, int empresa, int venda);

// The cancellation mark on (today) when it is empty or before 2000, off
// otherwise. False when the document is not there.
bool AlternaCancelamento(Connection& db, int empresa, int orcamento, QDate hoje);

// Stores the invoice number the operator typed. False when the document is not there.
bool GravaNumeroNota(Connection& db, int empresa, int orcamento, int nota);
// The other document of the company that holds invoice `nota` in the series
// of `orcamento`; 0 when none does (a number is never given to two documents).
int DocumentoComANota(Connection& db, int empresa, int orcamento, int nota);

enum class DevolucaoItem {
    Permitida,
    DocumentoFiscal,  // an invoice or coupon number: refused with a message
    NaoPermitida,  // a quote, a standalone note, a cancelled document: nothing
};
DevolucaoItem PodeDevolverItem(Connection& db, int empresa, int orcamento);

// Takes the item out of the sale: its stock back (only when the save moved
// the document's stock), the row deleted and its value spread. Answers the
// part of the value the open receivables could not take.
Currency DevolveItem(Connection& db, int empresa, int orcamento, int produto, int item, bool programaMoveEstoque);

// How much each open entry goes down when `valor` is taken from entries
// holding `saldos`: an even split in whole cents with the remainder on the
// last, never more than an entry holds (what one cannot take goes to the
// others); `restante` is what none could take.
struct Abatimento {
    QList<Currency> cotas;
    Currency restante;
};
Abatimento AbateDosAbertos(Currency valor, const QList<Currency>& saldos);

// Spreads a returned value over the document: its total again from the
// items, the open receivables of its customer, every payment by form and
// every instalment (each table on its own, so each drops by the value as
// far as it holds it). Runs inside the caller's transaction. Answers what
// the open receivables could not take.
Currency RateiaDevolucao(Connection& db, int empresa, int orcamento, Currency valor);
