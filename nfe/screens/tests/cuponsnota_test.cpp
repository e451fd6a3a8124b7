/*
 * Checks the making of one invoice from several coupon sales, from gathering their items to
 * releasing them after emission. NotaDeCupons copies the marked coupons' items into document 200,
 * and writes their references and a remark; GravaPedido then numbers the note, and AtualizaCupons
 * passes that number on to the coupons' receivables. The later tests follow a sale through
 * competing notes, copies, cancellation and deletion, to show that one valid note at a time
 * invoices it. The tests share the fixture's coupon list, so coupons have to be created before a
 * request is built from it.
 */
#include "nfe/screens/cuponsnota.h"
#include "nfe/screens/acoesdocumento.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/salvanota.h"
#include "nfe/screens/vendafaturada.h"

#include "app/datamodule.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

namespace {

// Coupons 301 to 30n of customer 10, each with items of products 501 and 502.
class NotaDeCuponsTeste : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        // These fiscal fields belong to the products, and the coupons' items are inserted without
        // them. The values expected on the note's items therefore have to come from here.
        db->execute(
            "update produtos set cfop = '5102', strib = '060', csosn = '500', ncm = '96081000' "
            "where pro_codigo in (501, 502)");
        db->execute(
            "insert into orcamento (emp_codigo, orc_numero, orc_tipo, cli_codigo, cfo_codigo, onf_nota) "
            "values (1, 200, 'O', 10, '5102', 0)");
    }
    // The number sets the date, so coupon 301 is dated 01/05/2026 and 306 is dated 06/05/2026; use
    // numbers 301 to 331 only. A marked coupon holds 99999999 as its invoice number, an unmarked
    // one 0. Both kinds join the list, which lets a test show that the unmarked one is skipped.
    void cupom(int numero, int coo, const QString& chaveSat = {}, bool marcado = true) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, onf_cupom, onf_chsat, onf_nota, "
            "orc_pedido, orc_tipo, cli_codigo) values (1, :n, :d, :coo, :sat, :nota, :n, 'O', 10)"_s,
            {{u"n"_s, numero},
             {u"d"_s, QDateTime(QDate(2026, 5, numero - 300), QTime())},
             {u"coo"_s, coo},
             {u"sat"_s, chaveSat.isEmpty() ? QVariant() : QVariant(chaveSat)},
             {u"nota"_s, marcado ? 99999999 : 0}});
        cupons << Cupom{1, numero};
    }
    // The unit price is worked out from the total, so the quantity must not be zero.
    void itemDoCupom(int cupom, int produto, int item, double quantidade, double total) {
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
            "ite_unitario, ite_total, orc_pedido, orc_tipo) values (1, :c, :p, :i, :q, :u, :t, :c, 'O')"_s,
            {{u"c"_s, cupom},
             {u"p"_s, produto},
             {u"i"_s, item},
             {u"q"_s, quantidade},
             {u"u"_s, total / quantidade},
             {u"t"_s, total}});
    }
    // Takes a copy of the coupon list as it stands at the call; coupons added afterwards are not
    // in the request.
    PedidoCupons pedido() const { return {1, 200, cupons, false, {7, QDate(2026, 5, 20), 3, 1}, u"COME"_s}; }
    QString obs() { return valor("select onf_obs from orcamento where orc_numero = 200").toString(); }
    QStringList referencias() {
        QStringList r;
        for (const QVariantList& l : db->query(u"select nfref from nfref where orc_numero = 200 order by nfref"_s).rows)
            r << l[0].toString().trimmed();
        return r;
    }
    QList<Cupom> cupons;
};

TEST_F(NotaDeCuponsTeste, MesmoProdutoDeDoisCuponsViraUmItemComUnitarioRecalculado) {
    cupom(301, 11);
    cupom(302, 12);
    cupom(303, 13, {}, false);
    itemDoCupom(301, 501, 1, 2, 20);
    itemDoCupom(302, 501, 1, 1, 11);
    itemDoCupom(303, 502, 1, 1, 99);
    // 20 and 11 from the marked coupons make 31. The 99 of coupon 303 stays out because it is
    // unmarked, though it is in the list.
    EXPECT_EQ(NotaDeCupons(*dmvend->juxdados, pedido()), Currency(31));
    const ResultSet itens = db->query(
        u"select pro_codigo, ite_quantidade, ite_total, ite_unitario, ite_strib, ite_cfop, orc_tipo, ite_item from "
        "itensorca where orc_numero = 200"_s);
    ASSERT_EQ(itens.rows.size(), 1);
    EXPECT_EQ(itens.rows[0][0].toInt(), 501);
    EXPECT_EQ(valueconversion::toCurrency(itens.rows[0][1]), Currency(3));
    EXPECT_EQ(valueconversion::toCurrency(itens.rows[0][2]), Currency(31));
    // The merged item has quantity 2 + 1 = 3 and total 31, so its unit price becomes 31 / 3 =
    // 10.3333 at four decimals, neither of the coupons' own prices of 10 and 11.
    EXPECT_EQ(valueconversion::toCurrency(itens.rows[0][3]), Currency::fromScaled(103333, 4));
    EXPECT_EQ(itens.rows[0][4].toString(), u"060"_s);
    EXPECT_EQ(itens.rows[0][5].toString(), u"5102"_s);
    EXPECT_EQ(itens.rows[0][7].toInt(), 1);
    EXPECT_EQ(valor("select orc_tipo from orcamento where orc_numero = 200").toString(), u"A"_s);
    EXPECT_EQ(valor("select orc_caixa from orcamento where orc_numero = 200").toInt(), 7);
    // Only the coupons used are referenced, by COO; 13 is missing along with its item.
    EXPECT_EQ(referencias(), (QStringList{u"11"_s, u"12"_s}));
}

// A product's CFOP the CFOP table lacks reaches the note of coupons as it
// reaches a note typed: the save's checks refuse it the same way.
TEST_F(NotaDeCuponsTeste, UmCfopForaDaTabelaERecusadoComoNaNotaDigitada) {
    db->execute("update produtos set cfop = '5101' where pro_codigo = 501");
    cupom(301, 11);
    itemDoCupom(301, 501, 1, 2, 20);
    NotaDeCupons(*dmvend->juxdados, pedido());
    // The item is read back with ItensConferidos, the query whose rows ProblemasDosItens takes, so
    // the test runs from the product's CFOP to the message the user sees.
    const QList<DocumentRow> itens =
        DocumentRow::all(*db, ItensConferidos, {{u"emp"_s, 1}, {u"orc"_s, 200}});
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].trimmed(u"CFO_CODIGO"_s), u"5101"_s);
    EXPECT_EQ(ProblemasDosItens(itens, false, false), QStringList{u"Item: 00001 CFOP inválido"_s});
}

TEST_F(NotaDeCuponsTeste, SeisCuponsDaoLinhasDeQuatroEDois) {
    for (int i = 1; i <= 6; ++i) {
        cupom(300 + i, 100 + i);
        itemDoCupom(300 + i, 502, 1, 1, 5);
    }
    NotaDeCupons(*dmvend->juxdados, pedido());
    // Each line takes up to four coupons, a semicolon closes a full line, and each entry starts
    // with a comma, even the first of a line. The COO is padded to six digits, so 101 appears as
    // 000101. The break affects only the remark: all six coupons get a reference.
    EXPECT_EQ(obs(),
              u"Referente COO:\r\n, 000101 de 01/05/2026, 000102 de 02/05/2026, 000103 de 03/05/2026, 000104 "
              "de 04/05/2026;\r\n, 000105 de 05/05/2026, 000106 de 06/05/2026"_s);
    EXPECT_EQ(referencias().size(), 6);
}

TEST_F(NotaDeCuponsTeste, CupomSatSoDeixaAChave) {
    const QString chave = u"35260511222333000181590000000000011234567890"_s;
    // With a COO of 0 and a SAT key, the coupon adds nothing to the remark, and its reference is
    // the key instead of a number.
    cupom(301, 0, chave);
    itemDoCupom(301, 502, 1, 1, 5);
    NotaDeCupons(*dmvend->juxdados, pedido());
    EXPECT_EQ(obs(), QString());
    EXPECT_EQ(referencias(), QStringList{chave});
}

TEST_F(NotaDeCuponsTeste, DocumentoDeCfop5929LevaOCfopEmCadaItemNovo) {
    // The header's CFOP has to win over the 5102 that the setup gave both products.
    db->execute("update orcamento set cfo_codigo = '5929' where orc_numero = 200");
    cupom(301, 11);
    itemDoCupom(301, 501, 1, 1, 10);
    itemDoCupom(301, 502, 2, 1, 10);
    NotaDeCupons(*dmvend->juxdados, pedido());
    EXPECT_EQ(db->value(u"select count(*) from itensorca where orc_numero = 200 and ite_cfop = '5929'"_s).toInt(), 2);
}

TEST_F(NotaDeCuponsTeste, ItemQueFalhaDeixaODocumentoComoEstava) {
    // A remark and a reference are planted first, so that the checks can tell a restored document
    // from one that was merely emptied.
    db->execute("update orcamento set onf_obs = 'ANTES' where orc_numero = 200");
    db->execute("insert into nfref (emp_codigo, orc_numero, nfref) values (1, 200, '999')");
    cupom(301, 11);
    itemDoCupom(301, 501, 1, 1, 10);
    itemDoCupom(301, 502, 2, 150, 10);
    // The second item is refused after the first went in.
    db->executeDirect(
        u"alter table itensorca add constraint ck_teste check (ite_quantidade < 100 or orc_numero <> 200)"_s);
    EXPECT_ANY_THROW(NotaDeCupons(*dmvend->juxdados, pedido()));
    // The remark, the references, the type and the first item must all be back as they were, so
    // the whole operation has to succeed or fail as one transaction.
    EXPECT_EQ(obs(), u"ANTES"_s);
    EXPECT_EQ(referencias(), QStringList{u"999"_s});
    EXPECT_EQ(valor("select orc_tipo from orcamento where orc_numero = 200").toString(), u"O"_s);
    EXPECT_EQ(valor("select count(*) from itensorca where orc_numero = 200").toInt(), 0);
}

TEST_F(NotaDeCuponsTeste, AtualizaCuponsLigaOsRecebiveisANotaELiberaAsMarcas) {
    cupom(301, 11);
    // Left unmarked as a control: its receivable must keep NOTA even after the note is numbered.
    cupom(302, 12, {}, false);
    for (int c : {301, 302})
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_vencto, "
            "ctr_banco) values (1, :l, :c, 10, 10, '2026-05-01', 'NOTA')"_s,
            {{u"l"_s, c}, {u"c"_s, c}});
    db->execute(
        "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor) values "
        "(1, 200, 1, '2026-06-15', 20)");
    // Without an invoice number nothing changes.
    AtualizaCupons(*dmvend->juxdados, 1, 200, cupons, true);
    EXPECT_EQ(valor("select onf_nota from orcamento where orc_numero = 301").toInt(), 99999999);
    EXPECT_EQ(valor("select ctr_banco from receber where orc_numero = 301").toString(), u"NOTA"_s);

    db->execute("update orcamento set onf_nota = 555, onf_serie = '1' where orc_numero = 200");
    AtualizaCupons(*dmvend->juxdados, 1, 200, cupons, true);
    // Once the note has number 555, the coupon's mark goes back to 0. Its receivable takes the
    // number in ctr_banco and the due date of the note's instalment, 15/06/2026, in place of
    // 01/05/2026.
    EXPECT_EQ(valor("select onf_nota from orcamento where orc_numero = 301").toInt(), 0);
    EXPECT_EQ(valor("select ctr_banco from receber where orc_numero = 301").toString(), u"555"_s);
    EXPECT_EQ(valor("select ctr_vencto from receber where orc_numero = 301").toDate(), QDate(2026, 6, 15));
    EXPECT_EQ(valor("select ctr_banco from receber where orc_numero = 302").toString(), u"NOTA"_s);
}

}  // namespace

namespace {

// Two terminals bring the marked sale 301 into their notes 200 and 210 before
// either is emitted: the first numbered invoices it, the second is refused
// and stays unnumbered, and no third note brings it in, until the first is
// cancelled.
TEST_F(NotaDeCuponsTeste, ASaleBroughtIntoTwoNotesIsNumberedInOneOnly) {
    db->execute(
        "insert into orcamento (emp_codigo, orc_numero, orc_tipo, cli_codigo, cfo_codigo, onf_nota) "
        "values (1, 210, 'O', 10, '5102', 0)");
    cupom(301, 11);
    itemDoCupom(301, 501, 1, 2, 20);
    NotaDeCupons(*db, pedido());
    PedidoCupons outra = pedido();
    // The second request differs only in its document, so both notes hold the same sale. Bringing
    // it in twice is allowed while neither note is numbered.
    outra.orcamento = 210;
    NotaDeCupons(*db, outra);
    // Saves the note with emission requested and returns the number it got. A sale already
    // invoiced by another note makes it throw instead.
    const auto numera = [&](int nota) {
        PedidoSalvar salvar;
        salvar.empresa = 1;
        salvar.orcamento = nota;
        salvar.hoje = QDate(2026, 5, 20);
        salvar.emitir = true;
        salvar.receber = {1, nota, {7, 1, {}}, false, {}};
        return GravaPedido(*db, salvar).nota;
    };
    const int primeira = numera(200);
    ASSERT_GT(primeira, 0);
    EXPECT_THROW(numera(210), VendaJaFaturada);
    // The refusal must leave the note without a number, so that it can still be emitted once the
    // sale is free again.
    EXPECT_EQ(valor("select onf_nota from orcamento where orc_numero = 210").toInt(), 0);
    EXPECT_EQ(NotaQueFaturou(*db, 1, 301)->nota, primeira);

    // With the mark in place, the sale looks available, so the refusal that follows comes from
    // note 200 having invoiced it.
    db->execute("update orcamento set onf_nota = 99999999 where orc_numero = 301");
    PedidoCupons terceira = pedido();
    terceira.orcamento = 210;
    EXPECT_THROW(NotaDeCupons(*db, terceira), VendaJaFaturada);

    // "Duplicar Nota" of the note: the copy holds the same sale.
    const int copia = DuplicaDocumento(*db, 1, 200, QDateTime(QDate(2026, 5, 20), QTime(15, 0)));
    EXPECT_THROW(numera(copia), VendaJaFaturada);

    // A cancellation date on note 200 is enough to free the sale: no note counts as invoicing it,
    // and the waiting note 210 can be numbered.
    db->execute("update orcamento set orc_datacancel = '2026-05-21' where orc_numero = 200");
    EXPECT_FALSE(NotaQueFaturou(*db, 1, 301));
    const int segunda = numera(210);
    // The cancelled note keeps its number, and the next one goes above it.
    EXPECT_GT(segunda, primeira);
    // The copy is still refused, now because note 210 holds the sale.
    EXPECT_THROW(numera(copia), VendaJaFaturada);
}


// Sale 301's receivable names note 200 while the note invoices it: marked
// cancelled by F7 (or deleted) the note frees the sale and the receivable
// names no note; unmarked, it names the note again.
TEST_F(NotaDeCuponsTeste, TheSalesReceivablesNameTheNoteOnlyWhileItInvoicesThem) {
    cupom(301, 11);
    itemDoCupom(301, 501, 1, 2, 20);
    db->execute(
        "insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_vencto) "
        "values (1, 301, 301, 10, 20, '2026-05-01')");
    NotaDeCupons(*db, pedido());
    PedidoSalvar salvar;
    salvar.empresa = 1;
    salvar.orcamento = 200;
    salvar.hoje = QDate(2026, 5, 20);
    salvar.emitir = true;
    salvar.receber = {1, 200, {7, 1, {}}, false, {}};
    const QString nota = QString::number(GravaPedido(*db, salvar).nota);
    AtualizaCupons(*db, 1, 200, cupons, false);
    // Trimmed in the query so that padding does not spoil the comparison with the number. A null
    // stays null through trim, which lets the checks tell a cleared column from a blank one.
    const auto banco = [&] { return valor("select trim(ctr_banco) from receber where orc_numero = 301"); };
    ASSERT_EQ(banco().toString(), nota);

    const QDate hoje(2026, 5, 21);
    // The same call marks and unmarks the cancellation, so the second call below undoes this one
    // and has to restore the note's number on the receivable.
    AlternaCancelamento(*db, 1, 200, hoje);
    EXPECT_TRUE(banco().isNull());
    EXPECT_TRUE(valor("select ctr_serie from receber where orc_numero = 301").isNull());
    AlternaCancelamento(*db, 1, 200, hoje);
    EXPECT_EQ(banco().toString(), nota);
    // Deletion starts from the restored state, where the receivable names the note again, so the
    // null below is the work of ExcluiDocumento.
    ExcluiDocumento(*db, 1, 200, {hoje, true, true, {}});
    EXPECT_TRUE(banco().isNull());
}

}  // namespace
