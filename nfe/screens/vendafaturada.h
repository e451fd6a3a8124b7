#pragma once
// A sale is invoiced once. A note brought in sales by Shift+F9 keeps them
// (NOTACUPOM); while that note holds an invoice number and is not cancelled
// the sale is invoiced, and neither the picker, the save of another note nor
// "Procurar" takes it again. A sale recalled by "Procurar" is the note
// itself: its own invoice number says it is invoiced.

#include "nfe/screens/cuponsnota.h"

#include <QString>
#include <optional>
#include <stdexcept>

class Connection;

// The note that invoices a sale: its document and invoice number.
struct NotaDaVenda {
    int empresa = 0;
    int orcamento = 0;
    int nota = 0;
};

// SQL condition, over ORCAMENTO aliased `alias`, that holds when the sale has
// a note of Shift+F9 that invoices it.
QString VendaComNotaViva(const QString& alias);

// The note of Shift+F9 that invoices the sale, other than the document
// `exceto`; none when no other does.
std::optional<NotaDaVenda> NotaQueFaturou(Connection& db, int empresa, int orcamento, const Cupom& exceto = {});

// The sales brought into the note document, kept with it beside those
// brought in before, inside the caller's transaction.
void VinculaVendas(Connection& db, int notaEmpresa, int notaOrcamento, const QList<Cupom>& vendas);

// The open receivables of the sale that name the note numbered `nota` of
// `serie` (CTR_BANCO, CTR_SERIE) name no note, as a sale's own receivables
// are written: that note no longer invoices the sale.
void RecebiveisSemANota(Connection& db, int empresa, int orcamento, qint64 nota, const QString& serie);

// The open receivables of the sales the note document brought in by
// Shift+F9 name it (CTR_BANCO, CTR_SERIE) while it invoices them, as
// AtualizaCupons wrote them. `invoices` false, the note no longer does
// (cancelled, or about to be deleted): those naming it name no note again;
// true (its cancellation mark taken off): those of sales no other note
// invoices name it again. Inside the caller's transaction.
void NotaNosRecebiveisDasVendas(Connection& db, int notaEmpresa, int notaOrcamento, bool invoices);

// A note of sales brought in by Shift+F9 declares paid what those sales
// took (their payment lines in forms that take money): a total above it (an
// IPI, freight or expense the note adds) would declare paid money nobody
// received. The refusal naming both amounts; empty when the note brought in
// no sale or its total is covered.
QString NotaAcimaDoRecebido(Connection& db, int notaEmpresa, int notaOrcamento, Currency total);

// A sale that another note invoices, taken for one more.
class VendaJaFaturada : public std::runtime_error {
public:
    explicit VendaJaFaturada(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The message naming the sale (its order number, else its document) and the note.
QString MensagemVendaFaturada(Connection& db, int empresa, int orcamento, int nota);

// Inside the transaction that numbers the note document: throws
// VendaJaFaturada when the document, as a sale, is invoiced by a note of
// Shift+F9, or a sale it brought in is invoiced by another note or by its
// own number. The sales are read under lock, so two terminals never number
// two notes of one sale at once.
void RecusaVendaFaturada(Connection& db, int notaEmpresa, int notaOrcamento);
