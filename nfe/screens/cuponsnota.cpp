/*
 * Turns marked coupon sales into the contents of one invoice document and later releases them.
 * NotaDeCupons goes through the coupons in order and hands each item and then the coupon itself to
 * a Preenchimento, which writes items and references at once but gathers the observation and the
 * products total in memory until the loop ends. Taxes are calculated after all items are in, and
 * the sales are linked last, in the same transaction. AtualizaCupons belongs after the emission,
 * as it needs the document's invoice number, and it takes just the coupons that still carry the
 * mark in ONF_NOTA.
 */
#include "nfe/screens/cuponsnota.h"

#include "nfe/screens/buscaprodutonota.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/impostositem.h"
#include "nfe/screens/salvanota.h"
#include "nfe/screens/vendafaturada.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

// Coupon numbers on one line of the observation before a new line is begun.
const int CuponsPorLinha = 4;

DocumentRow leCupom(Connection& db, const Cupom& c) {
    return DocumentRow::first(db, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orc"_s,
                              {{u"emp"_s, c.empresa}, {u"orc"_s, c.orcamento}});
}

// The mark occupies the column of the invoice number, so a marked coupon has no real number there.
// AtualizaCupons puts 0 in its place.
bool marcado(const DocumentRow& cupom) { return cupom.integer(u"ONF_NOTA"_s) == MarcaCupom; }

// The running state of one NotaDeCupons call. It keeps references to the connection and the
// request, so both must outlive it.
class Preenchimento {
public:
    Preenchimento(Connection& db, const PedidoCupons& p, const QString& cfopDocumento)
        : db_(db), p_(p), cfopDocumento_(cfopDocumento) {}

    // One coupon item summed into the document's items.
    void soma(const DocumentRow& origem) {
        // Summed before the quantity is tested below, so the total covers the items of the coupons
        // whether or not they change the document's item.
        totalProdutos_ += origem.money(u"ITE_TOTAL"_s);
        // The description comes from the product lookup, not from the coupon's item, and serves
        // both the search and the insert below; with two sources the same product would not find
        // its own earlier item.
        const DocumentRow produto = BuscaProdutoNota(db_, origem.text(u"PRO_CODIGO"_s), p_.tipoLoja).produto;
        const DocumentRow atual = DocumentRow::first(
            db_,
            u"select * from itensorca where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro and "
            "pro_descricao = :descr"_s,
            {{u"emp"_s, p_.empresa},
             {u"orc"_s, p_.orcamento},
             {u"pro"_s, origem.value(u"PRO_CODIGO"_s)},
             {u"descr"_s, produto.text(u"DESCRICAO"_s)}});
        // With no such item yet, the empty row reads as zero and the sums are simply the coupon's
        // own figures.
        const Currency quantidade = atual.money(u"ITE_QUANTIDADE"_s) + origem.money(u"ITE_QUANTIDADE"_s);
        const Currency total = atual.money(u"ITE_TOTAL"_s) + origem.money(u"ITE_TOTAL"_s);
        if (quantidade <= Currency()) return;  // the item's changes are dropped
        // The unit price is the average of what was summed: 2 for 10.00 and then 1 for 4.00 give 3
        // for 14.00, at 4.6667 each. The quantity is above zero here, so the division is defined.
        const Params item{{u"emp"_s, p_.empresa},
                          {u"orc"_s, p_.orcamento},
                          {u"pro"_s, origem.value(u"PRO_CODIGO"_s)},
                          {u"quantidade"_s, currencyValue(quantidade)},
                          {u"total"_s, currencyValue(total)},
                          {u"unitario"_s, currencyValue((total / quantidade).rounded(4))},
                          {u"pedido"_s, origem.value(u"ORC_PEDIDO"_s)},
                          {u"tipo"_s, origem.value(u"ORC_TIPO"_s)}};
        if (atual.found()) {
            // The item keeps the tax codes, CFOP and unit of its first insert; only the summed
            // figures and the order it came from change. ITE_ITEM narrows the update to the one
            // row that was read.
            Params chave = item;
            chave.insert(u"item"_s, atual.value(u"ITE_ITEM"_s));
            db_.execute(
                u"update itensorca set ite_quantidade = :quantidade, ite_total = :total, ite_unitario = :unitario, "
                "orc_pedido = :pedido, orc_tipo = :tipo where emp_codigo = :emp and orc_numero = :orc and "
                "pro_codigo = :pro and ite_item = :item"_s,
                chave);
        } else {
            Params novo = item;
            // 5929 and 6929 are the CFOPs of a note for sales already registered by coupon. With
            // them ITE_CFOP takes the document's code on each new item, while CFO_CODIGO still
            // takes the product's own when it has one.
            const bool cupomDeCupom = cfopDocumento_ == u"5929" || cfopDocumento_ == u"6929";
            // Just one of the two codes is filled: CSOSN for a company under Simples, STRIB for
            // the others. The other is stored as null.
            novo.insert(u"strib"_s, p_.simples ? QVariant() : produto.value(u"STRIB"_s));
            novo.insert(u"csosn"_s, p_.simples ? produto.value(u"CSOSN"_s) : QVariant());
            novo.insert(u"descupom"_s, origem.value(u"ITE_DESCUPOM"_s));
            novo.insert(u"descr"_s, produto.text(u"DESCRICAO"_s));
            // A product without a CFOP of its own takes the document's, as when typed on the screen.
            const QString cfopProduto = produto.trimmed(u"CFOP"_s);
            const QString cfo = cfopProduto.isEmpty() ? cfopDocumento_ : cfopProduto;
            novo.insert(u"cfo"_s, cfo);
            novo.insert(u"cfop"_s, cupomDeCupom ? cfopDocumento_ : cfo);
            novo.insert(u"unidade"_s, produto.value(u"UNIDADE"_s));
            novo.insert(u"ncm"_s, produto.value(u"NCM"_s));
            novo.insert(u"cest"_s, produto.value(u"PRO_CODCEST"_s));
            novo.insert(u"imposto"_s, produto.value(u"IMPOSTO"_s));
            // The item number is found inside the insert itself: the highest of the document plus
            // one, or 1 when it has no items.
            db_.execute(
                u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_strib, ite_csosn, "
                "ite_descupom, pro_descricao, ite_unitario, ite_quantidade, ite_total, cfo_codigo, ite_cfop, "
                "ite_unidade, ite_ncm, ite_codcest, ite_imposto, orc_pedido, orc_tipo) values (:emp, :orc, :pro, "
                "(select coalesce(max(ite_item), 0) + 1 from itensorca where emp_codigo = :emp and orc_numero = :orc), "
                ":strib, :csosn, :descupom, :descr, :unitario, :quantidade, :total, :cfo, :cfop, :unidade, :ncm, "
                ":cest, :imposto, :pedido, :tipo)"_s,
                novo);
        }
        // Reached only when an item was written. The same values are stored again for each item,
        // so repeating it changes nothing.
        turnoNoDocumento();
    }

    // A coupon's reference and its number in the observation.
    void referencia(const DocumentRow& cupom) {
        // A coupon number without a SAT key gives a reference and a place in the observation; a
        // key longer than 20 characters gives a reference alone. A coupon with neither leaves no
        // reference.
        const QString chaveSat = cupom.trimmed(u"ONF_CHSAT"_s);
        if (cupom.integer(u"ONF_CUPOM"_s) > 0 && chaveSat.isEmpty()) {
            // The line is closed when the next number arrives, not when the fourth is added. With
            // five numbered coupons, the fifth closes the first line and starts the second, and
            // that one stays in `linha_` for observacao() to collect.
            if (posicao_ > CuponsPorLinha) {
                observacao_ << linha_ + u";"_s;
                linha_.clear();
                posicao_ = 1;
            }
            // Coupon 123 adds ", 000123 de " and the sale's date: six digits, filled with zeros.
            linha_ += u", %1 de %2"_s.arg(cupom.integer(u"ONF_CUPOM"_s), 6, 10, QLatin1Char('0'))
                          .arg(cupom.date(u"ORC_DATA"_s).toString(u"dd/MM/yyyy"_s));
            referencia(cupom.text(u"ONF_CUPOM"_s));
        } else if (chaveSat.size() > 20) {
            referencia(chaveSat);
        }
        ++posicao_;
    }

    // The coupons' numbers under their title; nothing when no coupon had one
    // (SAT coupons go by their keys alone).
    QString observacao() {
        // Moves the pending line into the list without clearing it, so it is to be called once,
        // after the last coupon.
        if (!linha_.isEmpty()) observacao_ << linha_;
        if (observacao_.isEmpty()) return {};
        return (QStringList{u"Referente COO:"_s} + observacao_).join(u"\r\n"_s);
    }
    Currency totalProdutos() const { return totalProdutos_; }

private:
    // The overload for text writes the NFREF row; the one for a coupon decides what to write.
    void referencia(const QString& nfref) {
        db_.execute(u"insert into nfref (emp_codigo, orc_numero, nfref) values (:emp, :orc, :ref)"_s,
                    {{u"emp"_s, p_.empresa}, {u"orc"_s, p_.orcamento}, {u"ref"_s, nfref}});
    }

    // The document takes the shift of the request, not the shifts in which the coupons were sold.
    void turnoNoDocumento() {
        db_.execute(
            u"update orcamento set orc_caixa = :caixa, cax_data = :data, cax_terminal = :terminal, cax_turno = :turno "
            "where emp_codigo = :emp and orc_numero = :orc"_s,
            {{u"caixa"_s, p_.turno.caixa},
             // No shift open on this terminal: none.
             {u"data"_s, p_.turno.data.isValid() ? QVariant(p_.turno.data) : QVariant()},
             {u"terminal"_s, p_.turno.terminal},
             {u"turno"_s, p_.turno.turno},
             {u"emp"_s, p_.empresa},
             {u"orc"_s, p_.orcamento}});
    }

    Connection& db_;
    const PedidoCupons& p_;
    // Already trimmed by NotaDeCupons, since soma() compares it with exact codes.
    QString cfopDocumento_;
    QStringList observacao_;
    // The line of the observation still being filled; closed lines are in `observacao_`.
    QString linha_;
    // Place the next coupon takes on the line, counted from 1.
    int posicao_ = 1;
    Currency totalProdutos_;
};

}  // namespace

Currency NotaDeCupons(Connection& db, const PedidoCupons& p) {
    const Params chave{{u"emp"_s, p.empresa}, {u"orc"_s, p.orcamento}};
    TransactionGuard transacao(db);
    // References and observation are written anew from the coupons below, so the earlier ones go
    // first.
    db.execute(u"delete from nfref where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    db.execute(u"update orcamento set orc_tipo = 'A', onf_obs = null where emp_codigo = :emp and orc_numero = :orc"_s,
               chave);
    const QString cfop =
        db.value(u"select cfo_codigo from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, chave)
            .toString()
            .trimmed();
    Preenchimento preenchimento(db, p, cfop);
    // Null until a marked coupon has a payment form: the first one found decides for the note.
    // When none has, the coalesce in the update keeps what the document already had.
    QVariant forma;
    QList<Cupom> vendas;
    for (const Cupom& c : p.cupons) {
        const DocumentRow cupom = leCupom(db, c);
        // A coupon that lost its mark since it was picked is passed over without a message, and is
        // not linked at the end either.
        if (!marcado(cupom)) continue;
        // A sale another note invoices is not brought into this one.
        if (const auto outra = NotaQueFaturou(db, c.empresa, c.orcamento, {p.empresa, p.orcamento}))
            throw VendaJaFaturada(MensagemVendaFaturada(db, c.empresa, c.orcamento, outra->nota));
        // Only the sales really taken go into this list, which VinculaVendas links to the note.
        vendas << c;
        if (forma.isNull()) forma = cupom.value(u"ORC_FORMAPG"_s);
        // Read in item order, so that new items of the document are numbered in the order of the
        // coupon.
        const QList<DocumentRow> itens = DocumentRow::all(
            db, u"select * from itensorca where emp_codigo = :emp and orc_numero = :orc order by ite_item"_s,
            {{u"emp"_s, c.empresa}, {u"orc"_s, c.orcamento}});
        for (const DocumentRow& item : itens) preenchimento.soma(item);
        preenchimento.referencia(cupom);
    }
    // The note is paid as the sale was, and its items taxed as the products typed on the screen are.
    db.execute(
        u"update orcamento set onf_obs = :obs, orc_formapg = coalesce(:forma, orc_formapg) "
        "where emp_codigo = :emp and orc_numero = :orc"_s,
        {{u"obs"_s, preenchimento.observacao()}, {u"forma"_s, forma}, {u"emp"_s, p.empresa}, {u"orc"_s, p.orcamento}});
    // Waits for the last coupon, because a later one can still raise the quantity and total of an
    // item already written.
    RecalculaImpostos(db, p.empresa, p.orcamento, FonteDasAliquotas::Produto);
    VinculaVendas(db, p.empresa, p.orcamento, vendas);
    transacao.commit();
    return preenchimento.totalProdutos();
}

// Run after the emission, when the document has its number. A coupon without the mark is skipped,
// so a second run does not touch those already released.
void AtualizaCupons(Connection& db, int empresa, int orcamento, const QList<Cupom>& cupons, bool alterarVencimentos) {
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    const DocumentRow doc =
        DocumentRow::first(db, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orc"_s, chave);
    if (doc.integer(u"ONF_NOTA"_s) <= 0) return;
    // The first instalment of the invoice by its order; its due date goes to the coupons'
    // receivables when the caller asks for new due dates.
    const DocumentRow primeira = DocumentRow::first(
        db,
        u"select first 1 pag_vencimento from pagamento where emp_numero = :emp and orc_numero = :orc "
        "order by pag_ordem"_s,
        chave);
    TransactionGuard transacao(db);
    for (const Cupom& c : cupons) {
        if (!marcado(leCupom(db, c))) continue;
        const Params cupom{{u"emp"_s, c.empresa}, {u"orc"_s, c.orcamento}};
        // A copy of the key with the invoice's data added; `cupom` itself stays with two
        // parameters for the update that takes off the mark.
        Params receber = cupom;
        receber.insert(u"banco"_s, doc.text(u"ONF_NOTA"_s));
        receber.insert(u"serie"_s, doc.value(u"ONF_SERIE"_s));
        if (alterarVencimentos) receber.insert(u"vencto"_s, primeira.value(u"PAG_VENCIMENTO"_s));
        // The due date's column enters the SQL under the same condition that bound :vencto above,
        // so text and parameters always agree. Only receivables with a positive debit are touched.
        db.execute(
            u"update receber set ctr_banco = :banco, ctr_serie = :serie%1 "
            "where emp_codigo = :emp and orc_numero = :orc and ctr_debito > 0"_s.arg(
                alterarVencimentos ? u", ctr_vencto = :vencto"_s : QString()),
            receber);
        // Done last for the coupon, since the mark is what lets it through the test at the top of
        // the loop.
        db.execute(u"update orcamento set onf_nota = 0 where emp_codigo = :emp and orc_numero = :orc"_s, cupom);
    }
    transacao.commit();
}
