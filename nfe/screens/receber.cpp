/*
 * Turns the instalments of a sales document into rows of the receivables table and keeps the
 * running balance of the account that owes them. GeraReceber reads the document, its payment form
 * and its instalments, decides what happens to entries already there, and has Escritor insert the
 * new rows, with one more for the financing party of a financed sale. RecalculaSaldos then
 * rewrites the balances, so it has to run after the inserts.
 */
#include "nfe/screens/receber.h"

#include "app/receivedmoney.h"
#include "nfe/screens/documentrow.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const int Marcador = 99999999;  // the entry number the insert trigger replaces
// Goes into CTR_FINANCEIRA of instalment 1 of a financed sale, in place of ORC_FINANCEIRA, when
// ORC_VPROPRIO is above zero.
const int FinanciadaEntrada = 999999;

// One row to insert. An open entry has no credit and an invalid `pgto`, stored as null; a settled
// one has its credit equal to its debit and a payment date.
struct Lancamento {
    int cliente = 0;
    Currency debito, credito;
    QDate data, vencto, pgto;
    QVariant cheque;
    QVariant financeira;
    int ordem = 0;
    QString obsv;
    // What it is owed on or, settled, received with: the instalment's form,
    // else the document's, which its payment line (ORCAPG) counts.
    QVariant forma;
};

// Keeps references only, so the order and both rows must outlive it.
class Escritor {
public:
    Escritor(Connection& db, const PedidoReceber& p, const DocumentRow& doc, const DocumentRow& forma)
        : db_(db), pedido_(p), doc_(doc), forma_(forma) {}

    void grava(const Lancamento& l) {
        // EMP_RECEBER goes up by one for each row written, a null counting as 0.
        db_.execute(u"update empresa set emp_receber = coalesce(emp_receber, 0) + 1 where emp_empresa = :emp"_s,
                    {{u"emp"_s, pedido_.empresa}});
        // Used twice: as CTR_BANCO and, padded to six digits, in CTR_DUPLICATA, where invoice 1234
        // and instalment 2 give 001234/2.
        const int nota = int(doc_.integer(u"ONF_NOTA"_s));
        const qint64 propriedade = doc_.integer(u"PROPRIEDADE"_s);
        // CTR_SALDO starts as the row's own credit less its debit: -150.00 for an open 150.00,
        // zero for a settled one. It becomes a running balance only when RecalculaSaldos passes
        // over the row.
        db_.execute(
            u"insert into receber (emp_codigo, ctr_lcto, orc_numero, propriedade, ctr_ordem, ctr_duplicata, "
            "his_codigo, ctr_titular, ctr_banco, cax_codigo, cax_turno, cax_data, ctp_cc, ord_numero, ctr_categ, "
            "cli_codigo, ctr_debito, ctr_credito, ctr_saldo, ctr_data, ctr_vencto, ctr_pgto, ctr_cheque, ctr_obsv, "
            "ctr_financeira, fpg_codigo) "
            "values (:emp, :lcto, :orc, :prop, :ordem, :dup, :his, :titular, :banco, :caixa, :turno, :caxdata, :cc, "
            ":ord, :categ, :cli, :debito, :credito, :saldo, :data, :vencto, :pgto, :cheque, :obsv, :fin, :forma)"_s,
            {{u"emp"_s, pedido_.empresa},
             {u"lcto"_s, Marcador},
             {u"orc"_s, pedido_.orcamento},
             {u"prop"_s, propriedade >= 1 ? propriedade : 0},
             {u"ordem"_s, l.ordem},
             {u"dup"_s,
              pedido_.fatura ? QVariant(u"%1/%2"_s.arg(nota, 6, 10, QLatin1Char('0')).arg(l.ordem)) : QVariant()},
             {u"his"_s, doc_.value(u"ORC_PEDIDO"_s)},
             {u"titular"_s, doc_.value(u"ORC_MANUPED"_s)},
             {u"banco"_s, QString::number(nota)},
             {u"caixa"_s, pedido_.caixa.codigo},
             {u"turno"_s, pedido_.caixa.turno},
             {u"caxdata"_s, pedido_.caixa.data},
             {u"cc"_s, forma_.value(u"FOR_CODIGO"_s)},
             {u"ord"_s, doc_.value(u"ORD_NUMERO"_s)},
             {u"categ"_s, forma_.value(u"FPG_CATEG"_s)},
             {u"cli"_s, l.cliente},
             {u"debito"_s, currencyValue(l.debito)},
             {u"credito"_s, currencyValue(l.credito)},
             {u"saldo"_s, currencyValue(l.credito - l.debito)},
             {u"data"_s, l.data},
             {u"vencto"_s, l.vencto},
             {u"pgto"_s, l.pgto.isValid() ? QVariant(l.pgto) : QVariant()},
             {u"cheque"_s, l.cheque},
             {u"obsv"_s, l.obsv.left(50)},
             {u"fin"_s, l.financeira},
             {u"forma"_s, l.forma}});
    }

private:
    Connection& db_;
    const PedidoReceber& pedido_;
    const DocumentRow& doc_;
    const DocumentRow& forma_;
};

}  // namespace

// Returns how many rows were written. Zero can mean that the CFOP creates no receivables, that
// replacing the old entries was declined, or that no instalment was left to write.
int GeraReceber(Connection& db, const PedidoReceber& pedido) {
    const Params chave{{u"emp"_s, pedido.empresa}, {u"orc"_s, pedido.orcamento}};
    const DocumentRow doc = DocumentRow::first(
        db,
        u"select o.*, c.cfo_receber, l.cli_nome from orcamento o left join cfo c on c.cfo_codigo = o.cfo_codigo "
        "left join cliente l on l.cli_codigo = o.cli_codigo where o.emp_codigo = :emp and o.orc_numero = :orc"_s,
        chave);
    if (doc.trimmed(u"CFO_RECEBER"_s) != u"S") return 0;
    const DocumentRow forma = DocumentRow::first(db, u"select * from formapg where fpg_codigo = :forma"_s,
                                                 {{u"forma"_s, doc.value(u"ORC_FORMAPG"_s)}});
    const QList<DocumentRow> parcelas = DocumentRow::all(
        db, u"select * from pagamento where emp_numero = :emp and orc_numero = :orc order by pag_ordem"_s, chave);

    // The save of the document holds its own transaction: the entries join it.
    std::optional<TransactionGuard> transacao;
    // Only a transaction opened here is committed here; inside the caller's own, the caller
    // decides.
    if (!db.inTransaction()) transacao.emplace(db);
    bool escrever = true;
    // Zero or more marks a kept order: its entries up to that instalment stay, and nobody is asked
    // about replacing them.
    const bool mantido = pedido.ultimaParcelaMantida >= 0;
    const QVariant existentes =
        db.value(u"select count(*) from receber where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    if (!mantido && existentes.toInt() > 0) {
        // Without a callback, or when it answers false, the old entries stay and nothing is
        // inserted; the balances are still computed again.
        escrever = pedido.substituir && pedido.substituir();
        if (escrever) {
            // Has to come before the delete, so that a document with money received keeps its
            // entries.
            refuseReceivedOnDocument(db, pedido.empresa, pedido.orcamento, ReceivedScope::AnyPayment);
            deleteDocumentReceivables(db, pedido.empresa, pedido.orcamento);
        }
    }

    const QDate data = doc.date(u"ORC_DATA"_s);
    const int cliente = int(doc.integer(u"CLI_CODIGO"_s));
    const int financeira = int(doc.integer(u"ORC_FINANCEIRA"_s));
    // A payment form with a customer code of its own marks a financed sale.
    const bool financiada = forma.integer(u"CLI_CODIGO"_s) != 0;
    const bool entrada = doc.money(u"ORC_VPROPRIO"_s) > Currency();
    const QVariant formaDoDocumento = forma.found() ? forma.value(u"FPG_CODIGO"_s) : QVariant();
    int escritos = 0;
    if (escrever) {
        Escritor escritor(db, pedido, doc, forma);
        for (const DocumentRow& p : parcelas) {
            Lancamento l;
            l.ordem = int(p.integer(u"PAG_ORDEM"_s));
            // With 1 as the last one kept, instalments 1, 2 and 3 give rows for 2 and 3 only.
            if (l.ordem <= pedido.ultimaParcelaMantida) continue;
            l.cliente = cliente;
            l.debito = p.money(u"PAG_VALOR"_s);
            l.data = data;
            l.vencto = p.date(u"PAG_VENCIMENTO"_s);
            l.cheque = p.value(u"PAG_DOCUMENTO"_s);
            l.forma = p.integer(u"FPG_CODIGO"_s) > 0 ? p.value(u"FPG_CODIGO"_s) : formaDoDocumento;
            if (financiada) {
                // In a financed sale the customer's instalments are born settled on the document's
                // date; what remains owed is the financing party's entry, written after the loop.
                l.credito = l.debito;
                l.pgto = data;
                l.financeira = entrada && l.ordem == 1 ? FinanciadaEntrada : financeira;
            } else {
                l.obsv = doc.text(u"CLI_NOME"_s);
                // This settles the instalment at once as well, but no other party is charged in
                // its place.
                if (forma.trimmed(u"FPG_CREDITO"_s) == u"S") {
                    l.credito = l.debito;
                    l.pgto = data;
                }
            }
            escritor.grava(l);
            ++escritos;
        }
        // A kept order's financing party has its entry already.
        if (financiada && !mantido) {
            Lancamento l;
            // Charged to ORC_FINANCEIRA for the financed amount. It has no payment date, falls due
            // on the document's date and keeps instalment number 0.
            l.cliente = financeira;
            l.debito = doc.money(u"ORC_VFINAN"_s);
            l.data = l.vencto = data;
            l.obsv = doc.text(u"CLI_NOME"_s);
            l.forma = formaDoDocumento;
            escritor.grava(l);
            ++escritos;
        }
    }
    // Balances are computed again for one account only: the financing party's in a financed sale,
    // otherwise the customer's.
    const int conta = financiada ? financeira : cliente;
    db.executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, conta}});
    // `parcelas` can be empty although the financing entry was written, hence the check before
    // first(). With a first due date of 10/04 the call below passes 09/04.
    const QDate inicio = escritos > 0 && !parcelas.isEmpty() ? parcelas.first().date(u"PAG_VENCIMENTO"_s) : data;
    RecalculaSaldos(db, conta, inicio.addDays(-1));
    if (transacao) transacao->commit();
    return escritos;
}

// Rewrites CTR_SALDO as a running balance over the customer's entries in order of due date, with
// CTR_CHEQUE and then the entry number breaking ties.
void RecalculaSaldos(Connection& db, int cliente, QDate inicio) {
    const QList<DocumentRow> contas = DocumentRow::all(
        db,
        u"select emp_codigo, ctr_lcto, ctr_vencto, ctr_saldo, ctr_debito, ctr_credito, ctr_desconto, ctr_acrescimo "
        "from receber where cli_codigo = :cli order by cli_codigo, ctr_vencto, ctr_cheque, ctr_lcto"_s,
        {{u"cli"_s, cliente}});
    // An invalid date becomes yesterday by the shop's clock.
    if (!inicio.isValid()) inicio = shopToday().addDays(-1);
    qsizetype desde = 0;
    Currency saldo;
    for (qsizetype i = 0; i < contas.size(); ++i) {
        // Only an entry due exactly on `inicio` lets the walk start midway, from the balance
        // stored on the entry before it, which must therefore be right. Without a match the walk
        // starts at the first entry with a zero balance.
        if (contas[i].date(u"CTR_VENCTO"_s) != inicio) continue;
        desde = i;
        if (i > 0) saldo = contas[i - 1].money(u"CTR_SALDO"_s);
        break;
    }
    for (qsizetype i = desde; i < contas.size(); ++i) {
        const DocumentRow& c = contas[i];
        // From zero, an open debit of 150.00 gives -150.00; a next entry with debit 100.00 and
        // credit 100.00 leaves it there.
        saldo = saldo - c.money(u"CTR_DEBITO"_s) + c.money(u"CTR_CREDITO"_s) - c.money(u"CTR_DESCONTO"_s) +
                c.money(u"CTR_ACRESCIMO"_s);
        // The select filters by customer alone, so the entries can span companies and the key
        // needs the company as well as the number.
        db.execute(u"update receber set ctr_saldo = :saldo where emp_codigo = :emp and ctr_lcto = :lcto"_s,
                   {{u"saldo"_s, currencyValue(saldo)},
                    {u"emp"_s, c.value(u"EMP_CODIGO"_s)},
                    {u"lcto"_s, c.value(u"CTR_LCTO"_s)}});
    }
}
