/*
 * Ties sales to the notes that invoice them and answers whether a sale is already taken. Each
 * notacupom row pairs a sale (emp_codigo, orc_numero) with a note document (not_empresa,
 * not_orcamento), and both ends are rows of orcamento. The pair alone proves nothing: the note's
 * row must also pass notaViva, so cancelling a note frees its sales without touching the pairs.
 * NotaQueFaturou applies that test to one sale, and both the refusal before numbering and the
 * renaming of receivables rest on it. No function here opens or ends a transaction itself.
 */
#include "nfe/screens/vendafaturada.h"

#include "app/receivedmoney.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/salvanota.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

// A note that invoices: an invoice number (not the picker's mark) and no cancellation.
QString notaViva(const QString& alias) {
    // A null onf_nota fails the first comparison, so a document never numbered does not count. The
    // alias becomes part of the SQL text, so it has to come from code, not from input.
    return u"%1.onf_nota > 0 and %1.onf_nota <> %2 and %1.orc_datacancel is null"_s.arg(alias).arg(MarcaCupom);
}

// The notes of Shift+F9 of the sale :emp, :orc that invoice it, but :exemp, :exorc.
QString notasDaVenda() {
    // The exception compares company and number as a pair: leaving out document 50 of company 1
    // still finds document 50 of company 2.
    return u"select n.emp_codigo, n.orc_numero, n.onf_nota from notacupom v "
           "join orcamento n on n.emp_codigo = v.not_empresa and n.orc_numero = v.not_orcamento "
           "where v.emp_codigo = :emp and v.orc_numero = :orc and "_s +
           notaViva(u"n"_s) + u" and not (n.emp_codigo = :exemp and n.orc_numero = :exorc)"_s;
}

}  // namespace

QString VendaComNotaViva(const QString& alias) {
    // The subquery has its own aliases v and n, so `alias` must be neither: with "n" the outer
    // sale would resolve to the inner note row. No document is excepted here, unlike in
    // NotaQueFaturou.
    return u"exists (select 1 from notacupom v join orcamento n on n.emp_codigo = v.not_empresa and "
           "n.orc_numero = v.not_orcamento where v.emp_codigo = %1.emp_codigo and v.orc_numero = %1.orc_numero and "_s
               .arg(alias) +
           notaViva(u"n"_s) + u")"_s;
}

std::optional<NotaDaVenda> NotaQueFaturou(Connection& db, int empresa, int orcamento, const Cupom& exceto) {
    // Without an order by, which of several live notes comes first is not fixed; the callers here
    // rely on there being one and use its number only in a message.
    const DocumentRow nota = DocumentRow::first(
        db, notasDaVenda(),
        {{u"emp"_s, empresa}, {u"orc"_s, orcamento}, {u"exemp"_s, exceto.empresa}, {u"exorc"_s, exceto.orcamento}});
    if (!nota.found()) return std::nullopt;
    return NotaDaVenda{int(nota.integer(u"EMP_CODIGO"_s)), int(nota.integer(u"ORC_NUMERO"_s)),
                       int(nota.integer(u"ONF_NOTA"_s))};
}

void VinculaVendas(Connection& db, int notaEmpresa, int notaOrcamento, const QList<Cupom>& vendas) {
    const Params nota{{u"notemp"_s, notaEmpresa}, {u"notorc"_s, notaOrcamento}};
    for (const Cupom& venda : vendas) {
        Params linha = nota;
        linha.insert({{u"emp"_s, venda.empresa}, {u"orc"_s, venda.orcamento}});
        // Matching covers all four columns, so linking the same pair again rewrites one row, while
        // a sale whose earlier note was cancelled gets a second row beside the old one.
        db.execute(
            u"update or insert into notacupom (emp_codigo, orc_numero, not_empresa, not_orcamento) "
            "values (:emp, :orc, :notemp, :notorc) matching (emp_codigo, orc_numero, not_empresa, not_orcamento)"_s,
            linha);
    }
}

QString NotaAcimaDoRecebido(Connection& db, int notaEmpresa, int notaOrcamento, Currency total) {
    // The payments are summed in a subquery, so count(*) still counts the linked sales and not
    // their payment lines.
    const DocumentRow vendas = DocumentRow::first(
        db,
        u"select count(*) as vendas, (select sum(p.opg_real) from notacupom n join orcapg p on "
        "p.emp_codigo = n.emp_codigo and p.orc_numero = n.orc_numero join formapg f on f.fpg_codigo = p.fpg_codigo "
        "where n.not_empresa = :emp and n.not_orcamento = :orc and "_s +
            formTakesMoneySql(u"f.fpg_credito"_s) +
            u") as recebido from notacupom v where v.not_empresa = :emp and v.not_orcamento = :orc"_s,
        {{u"emp"_s, notaEmpresa}, {u"orc"_s, notaOrcamento}});
    const Currency recebido = vendas.money(u"RECEBIDO"_s);
    // Without linked sales there is nothing to compare. Both sides are rounded to cents and
    // equality passes: 110.00 against 100.00 received is refused naming 10.00, 100.00 against
    // 100.00 is not.
    if (vendas.integer(u"VENDAS"_s) == 0 || total.rounded(2) <= recebido.rounded(2)) return {};
    const auto reais = [](Currency valor) { return u"R$ "_s + valor.rounded(2).format(2); };
    return u"A nota soma %1 e as vendas trazidas receberam %2: ela declararia pagos %3 que ninguém recebeu. "
           "Tire da nota o que as vendas não cobraram (IPI, frete, despesas)."_s.arg(
               reais(total), reais(recebido), reais(total - recebido));
}

void RecebiveisSemANota(Connection& db, int empresa, int orcamento, qint64 nota, const QString& serie) {
    // The number is compared as text. The series must match too, which leaves alone a receivable
    // naming the same number in another series.
    db.execute(u"update receber set ctr_banco = null, ctr_serie = null where emp_codigo = :emp and orc_numero = :orc "
               "and ctr_debito > 0 and trim(ctr_banco) = :banco and coalesce(trim(ctr_serie), '') = :serie"_s,
               {{u"emp"_s, empresa}, {u"orc"_s, orcamento}, {u"banco"_s, QString::number(nota)}, {u"serie"_s, serie}});
}

void NotaNosRecebiveisDasVendas(Connection& db, int notaEmpresa, int notaOrcamento, bool invoices) {
    const Params nota{{u"notemp"_s, notaEmpresa}, {u"notorc"_s, notaOrcamento}};
    const DocumentRow doc = DocumentRow::first(
        db, u"select onf_nota, onf_serie from orcamento where emp_codigo = :notemp and orc_numero = :notorc"_s, nota);
    // Number and series come from the document's own row, so this has to run while the row still
    // carries them; afterwards nothing would tell which receivables to change.
    const qint64 numero = doc.integer(u"ONF_NOTA"_s);
    if (numero <= 0 || numero == MarcaCupom) return;  // no invoice number: no receivable names it
    const QString serie = doc.trimmed(u"ONF_SERIE"_s);
    const QList<DocumentRow> vendas = DocumentRow::all(
        db,
        u"select emp_codigo, orc_numero from notacupom where not_empresa = :notemp and not_orcamento = :notorc"_s,
        nota);
    for (const DocumentRow& v : vendas) {
        const int empresa = int(v.integer(u"EMP_CODIGO"_s)), orcamento = int(v.integer(u"ORC_NUMERO"_s));
        if (!invoices) {
            RecebiveisSemANota(db, empresa, orcamento, numero, serie);
            continue;
        }
        // The document itself is excepted, or its own live number would make its sales look taken
        // and no receivable would be named.
        if (NotaQueFaturou(db, empresa, orcamento, {notaEmpresa, notaOrcamento})) continue;
        // Only a blank ctr_banco is filled, so a name already there stays.
        db.execute(u"update receber set ctr_banco = :banco, ctr_serie = :serie where emp_codigo = :emp "
                   "and orc_numero = :orc and ctr_debito > 0 and coalesce(trim(ctr_banco), '') = ''"_s,
                   {{u"emp"_s, empresa},
                    {u"orc"_s, orcamento},
                    {u"banco"_s, QString::number(numero)},
                    {u"serie"_s, serie}});
    }
}

QString MensagemVendaFaturada(Connection& db, int empresa, int orcamento, int nota) {
    // A null order number converts to 0, which selects the document number for the message.
    const int pedido = db.value(u"select orc_pedido from orcamento where emp_codigo = :emp and orc_numero = :orc"_s,
                                {{u"emp"_s, empresa}, {u"orc"_s, orcamento}})
                           .toInt();
    const QString venda = pedido > 0 ? u"O pedido %1"_s.arg(pedido) : u"O documento %1"_s.arg(orcamento);
    return u"%1 já está na nota fiscal %2: uma venda entra em uma nota só, enquanto essa nota não for "
           "cancelada."_s.arg(venda)
               .arg(nota);
}

void RecusaVendaFaturada(Connection& db, int notaEmpresa, int notaOrcamento) {
    const Cupom propria{notaEmpresa, notaOrcamento};
    // The document may itself be a sale that some other note brought in.
    if (const auto outra = NotaQueFaturou(db, notaEmpresa, notaOrcamento, propria))
        throw VendaJaFaturada(MensagemVendaFaturada(db, notaEmpresa, notaOrcamento, outra->nota));
    // The fixed order makes two saves that share sales lock them in the same sequence, so they
    // cannot each hold a row the other wants.
    const QList<DocumentRow> vendas = DocumentRow::all(
        db,
        u"select emp_codigo, orc_numero from notacupom where not_empresa = :notemp and not_orcamento = :notorc "
        "order by emp_codigo, orc_numero"_s,
        {{u"notemp"_s, notaEmpresa}, {u"notorc"_s, notaOrcamento}});
    for (const DocumentRow& v : vendas) {
        const Params chave{{u"emp"_s, v.value(u"EMP_CODIGO"_s)}, {u"orc"_s, v.value(u"ORC_NUMERO"_s)}};
        // The lock comes before both tests, so no other transaction can change the sale's number
        // between the test and the end of this one.
        const DocumentRow venda = DocumentRow::first(
            db, u"select onf_nota from orcamento where emp_codigo = :emp and orc_numero = :orc with lock"_s, chave);
        const int empresa = int(v.integer(u"EMP_CODIGO"_s)), orcamento = int(v.integer(u"ORC_NUMERO"_s));
        const qint64 propriaNota = venda.integer(u"ONF_NOTA"_s);
        if (propriaNota > 0 && propriaNota != MarcaCupom)
            throw VendaJaFaturada(MensagemVendaFaturada(db, empresa, orcamento, int(propriaNota)));
        if (const auto outra = NotaQueFaturou(db, empresa, orcamento, propria))
            throw VendaJaFaturada(MensagemVendaFaturada(db, empresa, orcamento, outra->nota));
    }
}
