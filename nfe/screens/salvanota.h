#pragma once
// The save of a document on the invoice emission screen, without a window:
// the checks that list every problem of the items and the address at once,
// and the writes that make it an order and, when emitted, an invoice
// (header, payment line, order and invoice numbers, stock, receivables), all
// in one transaction. The screen asks its questions before and prints after.

#include "nfe/screens/cuponsnota.h"
#include "nfe/screens/receber.h"
#include "platform/text/currency.h"
#include "sales/counter/receivablemapping.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class Connection;
class DocumentRow;
class RecalledOrder;

// The document's items as the checks read them (ITENSORCA rows in order),
// each with CFO_CADASTRADO: its CFOP as the CFOP table has it, empty when
// the table has none. Keys :emp and :orc.
extern const QString ItensConferidos;
// Each failure of the document's items (ItensConferidos) as "Item: 00001
// ..."; `simples` asks for a CSOSN instead of a CST, a complementary note
// skips the quantity × unit price check. The same checks for a note typed
// and one made of coupons.
QStringList ProblemasDosItens(const QList<DocumentRow>& itens, bool simples, bool complementar);
// The item's total is its quantity × unit price, to the cent the authority
// allows for the unit price's decimals.
bool TotalDoItemBate(Currency quantidade, Currency unitario, Currency total);
// The recipient's street, house number and district of the header.
QStringList ProblemasDoEndereco(const QString& rua, const QString& numero, const QString& bairro);

// A note whose instalments do not add up to its total is not emitted: the
// problem with both amounts; empty when they match or there are none yet.
QString ParcelasForaDoTotal(Connection& db, int empresa, int orcamento, Currency total);

// The due-date lines of the complementary information: none for one
// instalment due `hoje` or for four or more; one per instalment of a value
// under model 1.
QStringList LinhasDeVencimento(const QList<DocumentRow>& parcelas, int modeloNota, QDate hoje);

// ONF_NOTA of a counter sale marked to be brought into a note: no invoice number.
extern const int MarcaCupom;
// The invoice number ONF_NOTA holds: 0 for none and for the mark.
int NumeroDaNota(qint64 onfNota);

// The highest invoice number of the company's series, the coupon mark
// ignored, plus 1, past any range the authority voided.
int ProximaNota(Connection& db, int empresa, const QString& serie);
// Whether the authority voided `numero` of the company's series (model 55).
bool NotaInutilizada(Connection& db, int empresa, const QString& serie, int numero);
extern const QString NumeroInutilizado;
// The invoice number the operator typed over the proposed one: digits only,
// from 1 to 99999998 (99999999 marks a coupon); none when it is not one.
std::optional<int> NumeroDeNotaDigitado(const QString& digitado);
extern const QString NumeroDeNotaInvalido;

// Takes the next invoice number inside the caller's transaction: a number
// another terminal has taken and not yet committed collides, and the next
// one is tried. The caller stores it and drops its NOTANUMERO row in the same
// transaction.
int ReservaNota(Connection& db, int empresa, const QString& serie);

// This terminal's last cash-register shift, read afresh; none when it never
// opened one.
std::optional<TurnoCaixa> UltimoTurno(Connection& db, int terminal);
// A note of sale (a CFOP of sale, a note that is not standalone) takes its
// money in a shift: its payment line counts in that shift's cash closing.
bool NotaDeVenda(const QString& tipoDoCfop, const QString& tipoDoDocumento);

// The document's payment lines not stamped with a shift yet (those up to
// `ateOrdem`, when given) keep counting in `turno`'s cash closing: the shift
// and the day that took them, whatever becomes of the document's own.
void CarimbaLinhasNoTurno(Connection& db, int empresa, int orcamento, const ReceivableShift& turno,
                          std::optional<int> ateOrdem = std::nullopt);

struct PedidoSalvar {
    int empresa = 0;
    int orcamento = 0;
    QDate hoje;  // on the issuing state's clock: the day the note is emitted
    // The operator did not answer No to the stock question.
    bool estoqueConfirmado = true;
    // TRGESTOQUE "N": the program moves the stock itself.
    bool programaMoveEstoque = true;
    // Moves (or, for an entry CFOP, gives back) the document's stock; runs
    // inside the save's transaction.
    std::function<void()> movimentaEstoque;
    // A closed order with money received on it (PedidoComRecebimento), held
    // as it was brought back: its payment lines, instalments and receivables
    // stay, counted in the shift that took them, and only the rest of a
    // greater total is added, in `turno`; a total below what it was closed
    // with is refused. Its stock goes back as it was closed
    // (`estornaEstoque`, over the items then in the database) before the
    // items of now are written off.
    const RecalledOrder* retido = nullptr;
    std::function<void()> estornaEstoque;
    // CAX_CODIGO and CAX_TURNO of the shift saving, and its day: the payment
    // line of the document counts in that shift's cash closing.
    ReceivableShift turno;
    bool emitir = false;  // "Deseja emitir a nota fiscal?" answered Yes
    std::optional<int> notaDigitada;  // ABRENUMNOTA: the number the operator typed
    PedidoReceber receber;  // its `substituir` is answered before the save
};

struct PedidoSalvo {
    int pedido = 0;  // ORC_PEDIDO
    int nota = 0;  // ONF_NOTA; 0 when not emitted
    bool estoqueMovido = false;
};

// Whether the save moves the document's stock.
bool MoveEstoque(const DocumentRow& cabecalho, const PedidoSalvar& pedido);

// The refusal of a held order's total below what it was closed with; empty
// when there is none to refuse.
QString TotalAbaixoDoRetido(const RecalledOrder* retido, Currency total);

// Everything the save writes, committed together; a failure anywhere leaves
// the database as it was and goes to the caller.
PedidoSalvo GravaPedido(Connection& db, const PedidoSalvar& pedido);
