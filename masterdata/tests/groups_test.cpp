/*
 * Checks the price adjustment of a product group and the group screen that offers it. The fixture
 * stores one group with three products and one without; the tests then call the adjustment
 * functions directly or drive the form with keys, clicks and scripted dialog answers. What counts
 * is read back from the database, mostly through a flat list of the prices taken before and after.
 * The form works on the data module's group table, so a test first places that table on the group
 * it means.
 */
#include "masterdata/frmgrupo.h"
#include "masterdata/groupprices.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class GroupsTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        db->execute(u"insert into grupo (codigo, nome, estoque, gru_servico) values (1, 'PECAS', 'S', 'N')"_s);
        // GRU_SERVICO is left out here, and no product belongs to this group, so it is the one
        // that can be deleted.
        db->execute(u"insert into grupo (codigo, nome, estoque) values (2, 'VAZIO', 'N')"_s);
        // Product 2 has no term price nor margin.
        for (const char* values : {"1, 'A', 1, 10, 12, 50, 8", "2, 'B', 1, 20, null, 0, 10", "3, 'C', 1, 5, 6, 20, 4"})
            db->execute(
                u"insert into produtos (pro_codigo, descricao, gru_codigo, preco, prprazo, margem, custo) "
                "values (%1)"_s.arg(QLatin1String(values)));
        // The table was open before the rows were inserted by SQL; reopening it lets the form see
        // them.
        dmvend->tblgrupo->close();
        dmvend->tblgrupo->open();
    }
    // PRECO and PRPRAZO of the three products, "-" for none.
    QStringList prices() {
        QStringList values;
        for (int code = 1; code <= 3; ++code) {
            const ResultSet r =
                db->query(u"select preco, prprazo from produtos where pro_codigo = :c"_s, {{u"c"_s, code}});
            for (const QVariant& v : r.rows[0]) values << (v.isNull() ? u"-"_s : v.value<Currency>().format(4));
        }
        return values;
    }
};

// Cleaning drops the letter, the separators and the signs, so 1.000,5 ends as 10005 and the
// decimals must be counted on the text before it is cleaned. The count is -1 without a separator
// and 0 when nothing follows it.
TEST_F(GroupsTest, CleaningAndCountingDecimals) {
    EXPECT_EQ(LimpaValor(u"M1.000,5$%/\\"_s), u"10005"_s);
    EXPECT_EQ(ContaDecimais(u"1,50"_s), 2);
    EXPECT_EQ(ContaDecimais(u"10"_s), -1);
    EXPECT_EQ(ContaDecimais(u"5."_s), 0);
}

// M raises the margin itself by the percentage and prices from the cost: with M10, margin 50
// becomes 55 and 8 x 1.55 = 12.40, while the term price stays. A zero margin leaves the price
// alone. % scales both prices, $ or a bare number adds to both, and a missing term price stays
// missing. With $-5 the 5,00 of product 3 becomes exactly zero, which is allowed.
TEST_F(GroupsTest, EachAnswerAdjustsThePricesOfTheGroup) {
    struct Case {
        QString answer;
        QStringList expected;
    } cases[] = {
        {u"M10"_s, {u"12,4000"_s, u"12,0000"_s, u"20,0000"_s, u"-"_s, u"4,8800"_s, u"6,0000"_s}},
        {u"%5"_s, {u"10,5000"_s, u"12,6000"_s, u"21,0000"_s, u"-"_s, u"5,2500"_s, u"6,3000"_s}},
        {u"$1,50"_s, {u"11,5000"_s, u"13,5000"_s, u"21,5000"_s, u"-"_s, u"6,5000"_s, u"7,5000"_s}},
        {u"%-10"_s, {u"9,0000"_s, u"10,8000"_s, u"18,0000"_s, u"-"_s, u"4,5000"_s, u"5,4000"_s}},
        {u"5,5"_s, {u"15,5000"_s, u"17,5000"_s, u"25,5000"_s, u"-"_s, u"10,5000"_s, u"11,5000"_s}},
        {u"$-5"_s, {u"5,0000"_s, u"7,0000"_s, u"15,0000"_s, u"-"_s, u"0,0000"_s, u"1,0000"_s}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same prices and margins, since the previous adjustment was
        // stored and an M answer depends on the margin.
        db->execute(u"update produtos set preco = 10, prprazo = 12, margem = 50 where pro_codigo = 1"_s);
        db->execute(u"update produtos set preco = 20, prprazo = null, margem = 0 where pro_codigo = 2"_s);
        db->execute(u"update produtos set preco = 5, prprazo = 6, margem = 20 where pro_codigo = 3"_s);
        const auto adjustment = readAdjustment(c.answer);
        ASSERT_TRUE(adjustment) << c.answer.toStdString();
        // The result counts the products of the group, including product 2 under M10, whose price
        // does not change.
        EXPECT_EQ(AjustaPrecosGrupo(*dmvend->juxdados, 1, *adjustment), 3);
        EXPECT_EQ(prices(), c.expected) << c.answer.toStdString();
    }
}

// The trigger fails the update of product 2 only. Whatever was changed before it must be rolled
// back, so the adjustment has to run as one transaction.
TEST_F(GroupsTest, AFailureHalfWayLeavesEveryPriceAsItWas) {
    db->executeDirect(u"create exception E_TESTE 'falha'"_s);
    db->executeDirect(
        u"create trigger T_TESTE for PRODUTOS before update as begin "
        "if (new.PRO_CODIGO = 2) then exception E_TESTE; end"_s);
    const QStringList before = prices();
    EXPECT_ANY_THROW(AjustaPrecosGrupo(*dmvend->juxdados, 1, *readAdjustment(u"%5"_s)));
    EXPECT_EQ(prices(), before);
}

TEST_F(GroupsTest, TheFormAdjustsAfterTheQuestionAndRefusesMisreadAnswers) {
    FormHandle<Tfrmgrupo> form(new Tfrmgrupo);
    showScreen(*form);
    // F7 in the grid adjusts the group the table stands on.
    ASSERT_TRUE(dmvend->tblgrupo->locate(u"CODIGO"_s, 1));
    saveScreenshot(*form, u"frmgrupo"_s);
    const QStringList before = prices();
    // No number, or one that would be misread: refused before the question.
    for (const char* misread : {"1.000,50", "%1,12345", "%abc", "", "M", "$"}) {
        // No Yes is scripted: the answer is followed directly by the error message.
        ScriptedDialogs answers{misread, Answer::Ok};
        press(form->DBGrid1, Qt::Key_F7);
        EXPECT_TRUE(answers.texts().last().startsWith(u"Valor inválido"_s)) << misread;
    }
    EXPECT_EQ(prices(), before);
    {
        // Prices 10, 20 and 5 (term 12 and 6): 6 off takes product 3 below
        // zero, and nothing changes; the message names it.
        ScriptedDialogs answers{u"$-6"_s, Answer::Yes, Answer::Ok};
        press(form->DBGrid1, Qt::Key_F7);
        EXPECT_EQ(answers.texts().last(),
                  u"Este ajuste deixaria abaixo de zero o preço de:\n3 C: 5,00 para -1,00\nNenhum preço foi alterado."_s);
    }
    EXPECT_EQ(prices(), before);
    // %-101 turns 10 into -0,10. M-400 turns margin 50 into -150, and 8 x -0.5 gives -4.
    for (const char* below : {"%-101", "M-400"}) {
        ScriptedDialogs answers{below, Answer::Yes, Answer::Ok};
        press(form->DBGrid1, Qt::Key_F7);
        EXPECT_TRUE(answers.texts().last().startsWith(u"Este ajuste deixaria"_s)) << below;
    }
    EXPECT_EQ(prices(), before);
    // The margin is checked too, because a refused M answer must not leave a new margin beside the
    // old price.
    EXPECT_EQ(db->value(u"select margem from produtos where pro_codigo = 1"_s).value<Currency>(), Currency(50));
    {
        ScriptedDialogs answers{u"%10"_s, Answer::No};
        press(form->DBGrid1, Qt::Key_F7);
    }
    EXPECT_EQ(prices(), before);
    ScriptedDialogs answers{u"%10"_s, Answer::Yes, Answer::Ok};
    press(form->DBGrid1, Qt::Key_F7);
    EXPECT_EQ(answers.texts().last(), u"Ajuste concluído!"_s);
    EXPECT_EQ(prices().first(), u"11,0000"_s);
}

// The stock box works the other way round from the service box: ESTOQUE 'N' shows ticked. Saving
// untouched boxes therefore gives 'S' for service and 'N' for stock, read here as "SN".
TEST_F(GroupsTest, AnEmptyServiceFlagShowsTickedAndIsSavedAsS) {
    db->execute(u"update grupo set gru_servico = null where codigo = 2"_s);
    dmvend->tblgrupo->refresh();
    FormHandle<Tfrmgrupo> form(new Tfrmgrupo);
    showScreen(*form);
    ASSERT_TRUE(dmvend->tblgrupo->locate(u"CODIGO"_s, 2));
    form->btnalterar->click();
    EXPECT_TRUE(form->chkservico->isChecked());
    EXPECT_TRUE(form->chkestoque->isChecked());
    ScriptedDialogs answers{Answer::Yes};
    // While a record is being edited, this same button saves it.
    form->btnincluir->click();  // "&Gravar"
    EXPECT_EQ(db->value(u"select gru_servico || estoque from grupo where codigo = 2"_s).toString(), u"SN"_s);
}

// The code shown on a new record is provisional. Another terminal stores 3 in the meantime, so
// saving must move this record to 4 instead of failing or overwriting.
TEST_F(GroupsTest, IncludingTakesTheNextCode) {
    FormHandle<Tfrmgrupo> form(new Tfrmgrupo);
    showScreen(*form);
    form->btnincluir->click();
    EXPECT_EQ(dmvend->tblgrupo->fieldByName(u"CODIGO"_s).asInteger(), 3);
    db->execute(u"insert into grupo (codigo, nome) values (3, 'OUTRO TERMINAL')"_s);
    dmvend->tblgrupo->fieldByName(u"NOME"_s).setValue(u"NOVO"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluir->click();
    EXPECT_EQ(dmvend->tblgrupo->fieldByName(u"CODIGO"_s).asInteger(), 4);
    EXPECT_EQ(db->value(u"select nome from grupo where codigo = 4"_s).toString(), u"NOVO"_s);
    EXPECT_EQ(db->value(u"select proprio from grupo where codigo = 4"_s).toString(), u"S"_s);
}

// Group 1 has products: after the confirmation comes a message and the row stays. Group 2 has
// none, so the confirmation alone is enough to delete it.
TEST_F(GroupsTest, AGroupProductsNameIsNotDeleted) {
    FormHandle<Tfrmgrupo> form(new Tfrmgrupo);
    showScreen(*form);
    ASSERT_TRUE(dmvend->tblgrupo->locate(u"CODIGO"_s, 1));
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btnexcluir->click();
    }
    EXPECT_EQ(count(u"select count(*) from grupo where codigo = 1"_s), 1);
    ASSERT_TRUE(dmvend->tblgrupo->locate(u"CODIGO"_s, 2));
    ScriptedDialogs answers{Answer::Yes};
    form->btnexcluir->click();
    EXPECT_EQ(count(u"select count(*) from grupo where codigo = 2"_s), 0);
}

}  // namespace

// The keys are sent in lower case and the field shows capitals; the stored name must match the
// field, not the keys.
TEST_F(GroupsTest, ANewGroupIsStoredAsTheNameFieldShowsIt) {
    FormHandle<Tfrmgrupo> form(new Tfrmgrupo);
    showScreen(*form);
    form->btnincluir->click();
    form->edtnome->setFocus();
    QTest::keyClicks(form->edtnome, u"frios e laticinios"_s);
    EXPECT_EQ(form->edtnome->text(), u"FRIOS E LATICINIOS"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluir->click();
    }
    EXPECT_EQ(db->value(u"select nome from grupo where codigo = 3"_s).toString(), u"FRIOS E LATICINIOS"_s);
}

TEST_F(GroupsTest, ANameOfSpacesIsNoNameAndStoresNothing) {
    FormHandle<Tfrmgrupo> form(new Tfrmgrupo);
    showScreen(*form);
    form->btnincluir->click();
    form->edtnome->setFocus();
    QTest::keyClicks(form->edtnome, u"   "_s);
    // A single Ok is scripted, for the message: the name is refused before any question about
    // saving, and the two groups of the fixture remain the only ones.
    ScriptedDialogs answers{Answer::Ok};
    form->btnincluir->click();
    EXPECT_EQ(answers.texts(), QStringList{u"O nome do grupo deve ser digitado"_s});
    EXPECT_EQ(count(u"select count(*) from grupo"_s), 2);
}
