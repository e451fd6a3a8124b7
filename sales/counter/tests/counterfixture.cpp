/*
 * Prepares the rows and global settings a counter test starts from, and works the counter screen
 * through its own controls. SetUp runs first, the add functions then write straight into the
 * tables without going through the sale code, and openCounter shows the screen that scan, press
 * and typeAndPress act on. Tests read the outcome back with count and value over the same
 * connection.
 */
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dbedit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// The base comes first because it provides db. The globals outlive a single test, so they are set
// afresh here, or a document number left by one sale would reach the next test.
void CounterFixture::SetUp() {
    StartedDataModule::SetUp();
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome, fun_comissao) values (1, 7, 'ANA', 0)"_s);
    // The shift belongs to terminal 0 and salesperson 7, matching gTerminal below and the employee
    // above.
    db->execute(
        u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
        "values (current_date, 0, 1, 7, 1)"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque) values (1, 'GERAL', 'S')"_s);
    gTerminal = 0;
    gTipoLoja = u"LOJA"_s;
    gQtdVenda = u"AUTO"_s;
    gTela = u"TELA"_s;
    ClienteBalcao = 1;
    NumeroOrcamento = 0;
}

// An empty barcode or reference and a group of 0 are stored as NULL, not as an empty text or a
// zero. A product is therefore in no group unless the test asks for one, such as group 1 from
// SetUp.
void CounterFixture::addProduct(const TestProduct& p) {
    db->execute(
        u"insert into produtos (pro_codigo, descricao, preco, prprazo, tab2preco, acimade, qtdatual, "
        "aliquota, comissao, ipi, pro_codbarras, referencia, gru_codigo, materiaprima, ativo, unidade, custo) "
        "values (:pro, :descricao, :preco, :prprazo, :tab2, :acimade, :qtd, :aliquota, :comissao, :ipi, :barras, "
        ":referencia, :grupo, 'S', 'N', 'UN', 1)"_s,
        {{u"pro"_s, p.code},
         {u"descricao"_s, p.description},
         {u"preco"_s, currencyValue(p.preco)},
         {u"prprazo"_s, currencyValue(p.prprazo)},
         {u"tab2"_s, currencyValue(p.tab2preco)},
         {u"acimade"_s, currencyValue(p.acimade)},
         {u"qtd"_s, currencyValue(p.qtdatual)},
         {u"aliquota"_s, currencyValue(p.aliquota)},
         {u"comissao"_s, currencyValue(p.comissao)},
         {u"ipi"_s, currencyValue(p.ipi)},
         {u"barras"_s, p.barcode.isEmpty() ? QVariant() : QVariant(p.barcode)},
         {u"referencia"_s, p.reference.isEmpty() ? QVariant() : QVariant(p.reference)},
         {u"grupo"_s, p.group ? QVariant(p.group) : QVariant()}});
}

// The receivable of 20 is the item's total, 2 x 10. No payment line or instalment is written.
void CounterFixture::addClosedOrder() {
    addProduct({.code = 5, .preco = 10, .qtdatual = 10});
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
        "orc_tipo) values (1, 700, 1, 'CONSUMIDOR', 55, 1, 'O')"_s);
    db->execute(
        u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
        "ite_unitario, ite_total, orc_pedido) values (1, 700, 5, 1, 2, 10, 20, 55)"_s);
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_debito) "
        "values (1, 1, 1, 700, 20)"_s);
}

// Replaces the whole file. A failed ASSERT leaves only this function, so the calling test would
// still go on.
void CounterFixture::writeParecf(const QString& text) {
    QFile file(QDir(database.folder()).filePath(u"parecf.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The trigger looks at no column, so any update of produtos fails, while inserts still work and
// addProduct can be called afterwards.
void CounterFixture::refuseStockChanges() {
    db->executeDirect(u"create exception stock_refused 'estoque recusado'"_s);
    db->executeDirect(
        u"create trigger refuse_stock for produtos active before update position 50 as "
        "begin exception stock_refused; end"_s);
}

// Focus changes only take effect in the active window, and the helpers below depend on them.
FormHandle<Tfrmbalcao0> CounterFixture::openCounter() {
    FormHandle<Tfrmbalcao0> form = openScreen<Tfrmbalcao0>();
    activateCounter(*form);
    return form;
}

// No key is sent: the code field losing the focus is what the form gets to react to.
void CounterFixture::scan(Tfrmbalcao0& form, const QString& code) {
    form.editbar->setFocus();
    form.editbar->setText(code);
    form.dbeqtd->setFocus();
}

void CounterFixture::press(Tfrmbalcao0& form, QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
    control->setFocus();
    Q_UNUSED(form);
    QTest::keyClick(control, Qt::Key(key), modifiers);
}

// The focus stays in the code field, so the key arrives with the text still unprocessed, unlike
// after scan.
void CounterFixture::typeAndPress(Tfrmbalcao0& form, const QString& text, int key) {
    form.editbar->setFocus();
    form.editbar->setText(text);
    QTest::keyClick(form.editbar, Qt::Key(key));
}

// A NULL result reads as 0.
int CounterFixture::count(const QString& sql, const Params& params) { return db->value(sql, params).toInt(); }

QVariant CounterFixture::value(const QString& sql, const Params& params) { return db->value(sql, params); }
