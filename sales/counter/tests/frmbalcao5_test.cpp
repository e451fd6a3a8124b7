#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/typedrefusals.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/frmitform.h"
#include "sales/counter/registration.h"
#include "sales/counter/tests/closedorderrecall.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class PharmacyCounter : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        gTipoLoja = u"FARMA"_s;
        gTroca = 0;
        // The counter puts the number of the item in ItemFormula for the formula screen, which
        // hands its price back in ValorFormula. Both outlive a screen, so a value left by another
        // test would pass for an answer.
        ItemFormula = 0;
        ValorFormula = 0;
    }

    // The default counter or the pharmacy's, shown as the menu shows it.
    FormHandle<Tfrmbalcao0> openVariant(bool pharmacy) {
        // A Tfrmbalcao5 is handed out as the Tfrmbalcao0 it derives from, so one step written
        // against the default counter drives either screen.
        return showCounter<Tfrmbalcao0>(pharmacy ? new Tfrmbalcao5 : new Tfrmbalcao0);
    }
    FormHandle<Tfrmbalcao5> openPharmacy() {
        FormHandle<Tfrmbalcao5> form = openScreen<Tfrmbalcao5>();
        activateCounter(*form);
        return form;
    }

    // The column goes into the SQL text as it stands, so it may be an expression. Rows are counted
    // from 0 over the items of all documents. A missing row gives -999, which no test expects, so
    // it fails the comparison instead of passing for a zero.
    Currency itemValue(const QString& column, int row = 0) {
        const ResultSet rows = db->query(u"select %1 from itensorca order by orc_numero, ite_item"_s.arg(column));
        return rows.rows.size() > row ? valueconversion::toCurrency(rows.rows[row][0]) : Currency(-999);
    }
    int rows(const QString& table) { return count(u"select count(*) from %1"_s.arg(table)); }
    Currency stock(int product) {
        return valueconversion::toCurrency(
            value(u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}}));
    }
    // The 'F' in materiaprima is what makes a scanned product open Tfrmitform. No price is given
    // here, as the sale takes it from ValorFormula.
    void addFormulaProduct(int code) {
        addProduct({.code = code, .description = u"FORMULA MANIPULADA"_s, .group = 1});
        db->execute(u"update produtos set materiaprima = 'F' where pro_codigo = :pro"_s, {{u"pro"_s, code}});
    }
    void mapPorts(const QString& table) { writeSettings(u"[PORTAS]\n"_s + table); }
    QString file(const QString& name) { return QDir(database.folder()).filePath(name); }
    // A port that was not written to reads as empty bytes; the drawer row of the differences
    // relies on that to show which port stayed silent.
    QByteArray contents(const QString& name) {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The formula screen as its opener sees it: the price and posology fields,
// and ingredient lines written under ItemFormula.
class FormulaScreen {
public:
    // The handler is registered once and reads the fields through this whenever the screen opens,
    // so a test can change lines, price and posology between two scans. The object has to outlive
    // the openings and stay where it is.
    FormulaScreen() : screen_(u"Tfrmitform"_s) {
        screen_.withControls([](Form& form) {
            (new AmountEdit(&form))->setObjectName(u"CurrencyEdit1"_s);
            (new QPlainTextEdit(&form))->setObjectName(u"RichEdit1"_s);
        });
        screen_.onShow([this](Form& form) {
            // The presets are taken before anything is written, because they show what the counter
            // passed in; the posology field is overwritten further down.
            presetPrice = form.findChild<AmountEdit*>(u"CurrencyEdit1"_s)->value();
            presetPosology = form.findChild<QPlainTextEdit*>(u"RichEdit1"_s)->toPlainText();
            caption = form.windowTitle();
            // The order is one above the highest of this item, or 1 for its first line. On a
            // second opening the lines are thus added to the earlier ones: CAFEINA keeps 1 and
            // GUARANA gets 2.
            for (const QString& line : lines)
                dmvend->zcon->execute(
                    u"insert into itensform (emp_codigo, orc_numero, ite_item, pro_codigo, itf_ordem, "
                    "itf_descricao, itf_compl) values (:emp, :orc, :item, 1, "
                    "(select coalesce(max(itf_ordem), 0) + 1 from itensform where emp_codigo = :emp and "
                    "orc_numero = :orc and ite_item = :item), :descricao, '10MG')"_s,
                    {{u"emp"_s, EmpresaOrcamento},
                     {u"orc"_s, NumeroOrcamento},
                     {u"item"_s, ItemFormula},
                     {u"descricao"_s, line}});
            // The two results go back by different ways: the posology is left in the field, while
            // the price travels in the global ValorFormula and not in CurrencyEdit1.
            form.findChild<QPlainTextEdit*>(u"RichEdit1"_s)->setPlainText(posology);
            ValorFormula = price;
        });
    }
    int timesOpened() const { return screen_.timesOpened(); }

    QStringList lines;
    Currency price;
    QString posology;
    Currency presetPrice;
    QString presetPosology, caption;

private:
    StandInScreen screen_;
};

// The two variants, point by point.

TEST(CounterVariantTest, ThePharmacyPolicyDiffersInEachListedPoint) {
    const CounterVariant standard = CounterVariant::standard(), pharmacy = CounterVariant::pharmacy();
    // The pointer to member lets one loop read the same flag from both variants; the name goes
    // into the failure message. A flag added to CounterVariant is not picked up by itself and
    // needs a row here.
    struct Flag {
        const char* name;
        bool CounterVariant::*member;
    };
    const Flag flags[] = {{"cost display", &CounterVariant::costDisplay},
                          {"A4 print choice", &CounterVariant::a4PrintChoice},
                          {"exchange voucher", &CounterVariant::exchangeVoucher},
                          {"conditional sales", &CounterVariant::conditionalSales},
                          {"item deletion password", &CounterVariant::itemDeletionPassword},
                          {"description complement", &CounterVariant::descriptionComplement},
                          {"ITE_UNITARIO format on show", &CounterVariant::unitPriceFormatOnShow},
                          {"TextoSelecionado cleared on show", &CounterVariant::clearsSelectedTextOnShow},
                          {"F6 clears the code", &CounterVariant::recallClearsCode},
                          {"code entry selects the code", &CounterVariant::codeEntrySelectsCode},
                          {"SATREFEREN read", &CounterVariant::readsSearchOrder},
                          {"DESISTIRDEL read", &CounterVariant::readsDesistirDel},
                          {"lookup while typing", &CounterVariant::lookupWhileTyping},
                          {"F2 takes a typed code", &CounterVariant::customerCodeInField},
                          {"F4 supplier prices", &CounterVariant::supplierPricesKey},
                          {"F5 by TELA", &CounterVariant::lookupByTela},
                          {"F7 sale by value", &CounterVariant::saleByValue},
                          {"F8 negative check", &CounterVariant::negativeSaleCheck},
                          {"wholesale prices", &CounterVariant::wholesalePrices},
                          {"2-decimal item totals", &CounterVariant::roundsItemTotals},
                          {"typed price is the list price", &CounterVariant::typedPriceIsListPrice},
                          {"stock display", &CounterVariant::stockDisplay},
                          {"ITE_FALTA written", &CounterVariant::recordsStockOnItem},
                          {"quantity preset on entry", &CounterVariant::quantityPresetOnEntry},
                          {"balance sets BC", &CounterVariant::balanceSetsCounterOrigin}};
    for (const Flag& flag : flags) {
        EXPECT_TRUE(standard.*flag.member) << flag.name;
        EXPECT_FALSE(pharmacy.*flag.member) << flag.name;
    }
    const Flag added[] = {{"F11 keeps the payments", &CounterVariant::keepsPaymentsOnPayment},
                          {"formula items", &CounterVariant::formulaItems},
                          {"UNITNAO N goes to % Desc", &CounterVariant::fixedPriceGoesToDiscount},
                          {"quote models", &CounterVariant::quoteModels},
                          {"recalled items posted again", &CounterVariant::repostsRecalledItems},
                          {"number on the company", &CounterVariant::recordsNumberOnCompany},
                          {"shift by date and turn", &CounterVariant::shiftByDateAndTurn}};
    for (const Flag& flag : added) {
        EXPECT_FALSE(standard.*flag.member) << flag.name;
        EXPECT_TRUE(pharmacy.*flag.member) << flag.name;
    }
    EXPECT_EQ(pharmacy.documentBrowser, u"Tfrmedorcafarma"_s);
    EXPECT_EQ(standard.documentBrowser, u"Tfrmedorca"_s);
    EXPECT_EQ(pharmacy.drawerPort, u"lpt2"_s);
    EXPECT_TRUE(standard.drawerPort.isEmpty());
}

// Each difference run on both screens: what the operator sees on the default
// counter and on the pharmacy's, and the dialogs each shows (answered Ok or Yes).
TEST_F(PharmacyCounter, EachDifferenceShowsOnBothScreens) {
    addProduct({.code = 100, .preco = 10});
    addProduct({.code = 101, .preco = 3, .qtdatual = 0});
    mapPorts(u"LPT1="_s + file(u"lpt1.prn"_s) + u"\nLPT2="_s + file(u"lpt2.prn"_s) + u'\n');
    // A row drives one screen and boils what it saw down to a string, compared with the text
    // expected for that variant. The dialogs are listed in the order of their showing, parecf adds
    // lines to the [PARAM] section, and beforeShow prepares what the opening itself reads, since
    // run comes too late for that.
    struct Difference {
        const char* name;
        std::function<QString(Tfrmbalcao0&)> run;
        QString standard, pharmacy;
        QStringList standardDialogs = {}, pharmacyDialogs = {};
        QString parecf = {};
        std::function<void()> beforeShow = [] {};
    };
    const auto shown = [](QWidget* widget) { return widget->isVisible() ? u"shown"_s : u"hidden"_s; };
    const Difference differences[] = {
        {"Impr. em A4", [&](Tfrmbalcao0& f) { return shown(f.jva4); }, u"shown"_s, u"hidden"_s},
        {"Condicionais", [&](Tfrmbalcao0& f) { return shown(f.btncondicionais); }, u"shown"_s, u"hidden"_s},
        {"F12 cost",
         [&](Tfrmbalcao0& f) {
             press(f, f.editbar, Qt::Key_F12);
             return shown(f.stcusto);
         },
         u"shown"_s, u"hidden"_s},
        {"F7 sale by value",
         [&](Tfrmbalcao0& f) {
             // On the default counter F7 takes the typed 5 as an amount to sell for and keeps it
             // pending; on the pharmacy's nothing becomes pending.
             typeAndPress(f, u"5"_s, Qt::Key_F7);
             return formatFloat(u"0.00", f.ValorPendente);
         },
         u"5,00"_s, u"0,00"_s},
        {"F8 negative with TELA M",
         [&](Tfrmbalcao0& f) {
             // gTela is changed for the one key press and put back, since the rows after it run on
             // the same global. The default counter refuses -2 with a message and stays at a
             // pending 1; the pharmacy's takes -2 without a word.
             gTela = u"M"_s;
             typeAndPress(f, u"-2"_s, Qt::Key_F8);
             gTela = u"TELA"_s;
             return formatFloat(u"0", f.QuantidadePendente);
         },
         u"1"_s,
         u"-2"_s,
         {u"Venda negativa proibida!"_s}},
        {"F2 after a typed code",
         [&](Tfrmbalcao0& f) {
             // The default counter takes the typed 1 as the customer code and leaves the picker
             // shut, so the count is 0. The pharmacy's opens the picker although a code was typed.
             StandInScreen picker(u"Tfrmccli"_s);
             picker.onShow([](Form&) { CodigoSelecionado = 1; });
             typeAndPress(f, u"1"_s, Qt::Key_F2);
             return QString::number(picker.timesOpened());
         },
         u"0"_s, u"1"_s},
        {"F4",
         [&](Tfrmbalcao0& f) {
             StandInScreen suppliers(u"Tfrmcfor"_s);
             press(f, f.editbar, Qt::Key_F4);
             return QString::number(suppliers.timesOpened());
         },
         u"1"_s,
         u"0"_s,
         {},
         {u"Digite o CPF do consumidor"_s}},
        {"F5 with TELA PGM",
         [&](Tfrmbalcao0& f) {
             StandInScreen lookup(u"Tfrmcpro"_s), lookupM(u"Tfrmcpro_m"_s);
             gTela = u"PGM"_s;
             press(f, f.editbar, Qt::Key_F5);
             gTela = u"TELA"_s;
             return lookup.timesOpened() ? u"Tfrmcpro"_s : u"Tfrmcpro_m"_s;
         },
         u"Tfrmcpro_m"_s, u"Tfrmcpro"_s},
        {"3 x 0,3333",
         [&](Tfrmbalcao0& f) {
             // With gQtdVenda at 1 the scan stops for the quantity instead of posting the item. 3
             // × 0,3333 is 0,9999: the default counter rounds the total to two decimals, 1,00, and
             // the pharmacy's keeps the four. Moving the focus to dbetot makes the screen take the
             // typed price before the row is read.
             gQtdVenda = u"1"_s;
             scan(f, u"100"_s);
             f.dbeqtd->selectAll();
             QTest::keyClicks(f.dbeqtd, u"3"_s);
             f.dbeunit->setFocus();
             f.dbeunit->selectAll();
             QTest::keyClicks(f.dbeunit, u"0,3333"_s);
             f.dbetot->setFocus();
             gQtdVenda = u"AUTO"_s;
             return formatFloat(u"0.0000", itemValue(u"ite_total"_s));
         },
         u"1,0000"_s, u"0,9999"_s},
        {"12,00 typed over a list price of 10,00",
         [&](Tfrmbalcao0& f) {
             // The typed 12 replaces the list price as well on the default counter; the pharmacy's
             // keeps 10 in ite_unitv, so the difference from the list price stays readable on the
             // item.
             gQtdVenda = u"1"_s;
             scan(f, u"100"_s);
             f.dbeqtd->selectAll();
             QTest::keyClicks(f.dbeqtd, u"1"_s);
             f.dbeunit->setFocus();
             f.dbeunit->selectAll();
             QTest::keyClicks(f.dbeunit, u"12"_s);
             f.dbetot->setFocus();
             gQtdVenda = u"AUTO"_s;
             return formatFloat(u"0.00", itemValue(u"ite_unitario"_s)) + u" / "_s +
                    formatFloat(u"0.00", itemValue(u"ite_unitv"_s));
         },
         u"12,00 / 12,00"_s, u"12,00 / 10,00"_s},
        {"the same product twice with NITEMX SOMA",
         [&](Tfrmbalcao0& f) {
             // NITEMX=SOMA makes the default counter add the second scan to item 1. The pharmacy's
             // does not follow the setting and writes item 2.
             scan(f, u"100"_s);
             scan(f, u"100"_s);
             return db->value(u"select list(ite_item) from itensorca"_s).toString();
         },
         u"1"_s,
         u"1,2"_s,
         {},
         {},
         u"NITEMX=SOMA\n"_s},
        {"Delete on the items grid",
         [&](Tfrmbalcao0& f) {
             // The default counter puts Panel10 in the way and the row stays; the pharmacy's asks
             // a plain question and, on Yes, deletes it.
             scan(f, u"100"_s);
             press(f, f.dbgitens, Qt::Key_Delete);
             return shown(f.Panel10) + u' ' + QString::number(rows(u"itensorca"_s));
         },
         u"shown 1"_s,
         u"hidden 0"_s,
         {},
         {u"Deseja excluir este item?"_s}},
        {"ITE_UNITARIO as the grid shows it",
         [&](Tfrmbalcao0& f) {
             // The format is emptied before the screen opens, so the text shows whether the
             // opening sets it: the default counter brings it to two decimals, the pharmacy's
             // leaves the field with its four.
             scan(f, u"100"_s);
             return dmvend->tblitensorca->fieldByName(u"ITE_UNITARIO"_s).displayText();
         },
         u"10,00"_s,
         u"10,0000"_s,
         {},
         {},
         {},
         [] { dmvend->tblitensorca->defineField(u"ITE_UNITARIO"_s).setDisplayFormat({}); }},
        {"a code another screen left in TextoSelecionado",
         [&](Tfrmbalcao0& f) {
             // beforeShow plants the 100. The default counter drops it on opening and the
             // pharmacy's puts it into the code field, which is emptied again here so that the
             // code does not reach the key press that ends the pass.
             const QString shown = f.editbar->text();
             f.editbar->clear();
             return shown;
         },
         u""_s,
         u"100"_s,
         {},
         {},
         {},
         [] { TextoSelecionado = u"100"_s; }},
        {"F6 on a document number",
         [&](Tfrmbalcao0& f) {
             db->execute(
                 u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_formapg, orc_tipo) "
                 "values (1, 900, 1, 0, 1, 'O')"_s);
             typeAndPress(f, u"900"_s, Qt::Key_F6);
             const QString shown = QString::number(DocumentoAberto) + u" / "_s + f.editbar->text();
             f.editbar->clear();
             return shown;
         },
         u"1 / "_s, u"1 / 900"_s},
        {"entering the code field, and again after an item was edited",
         [&](Tfrmbalcao0& f) {
             // editbarEnter is called directly, so both cases can be had without moving the focus.
             // EditandoItem at 1 makes the second entry look like a return from an edited item, on
             // which the default counter empties the field; the pharmacy's neither selects nor
             // empties.
             scan(f, u"100"_s);
             f.editbar->setText(u"123"_s);
             f.editbarEnter();
             const QString selected = f.editbar->selectedText();
             f.EditandoItem = 1;
             f.editbarEnter();
             const QString shown = u"selected '"_s + selected + u"', kept '"_s + f.editbar->text() + u"'"_s;
             f.editbar->clear();
             return shown;
         },
         u"selected '123', kept ''"_s, u"selected '', kept '123'"_s},
        {"entering the quantity of a new row in manual mode",
         [&](Tfrmbalcao0& f) {
             gQtdVenda = u"1"_s;
             scan(f, u"100"_s);
             gQtdVenda = u"AUTO"_s;
             return QApplication::focusWidget()->objectName() + u" ["_s + f.dbeqtd->text() + u']';
         },
         u"dbeqtd [0,000]"_s, u"dbeqtd []"_s},
        {"UNITNAO N after the quantity",
         [&](Tfrmbalcao0& f) {
             // With UNITNAO=N the price field is passed over. After the quantity the default
             // counter posts the item and goes back to the code field; the pharmacy's stops at the
             // discount, with no row yet. The total is 2 × 10,00 on both.
             gQtdVenda = u"1"_s;
             scan(f, u"100"_s);
             QTest::keyClicks(f.dbeqtd, u"2"_s);
             QTest::keyClick(f.dbeqtd, Qt::Key_Return);
             gQtdVenda = u"AUTO"_s;
             return QApplication::focusWidget()->objectName() + u' ' + QString::number(rows(u"itensorca"_s)) + u' ' +
                    formatFloat(u"0.00", f.TotalItem);
         },
         u"editbar 1 20,00"_s,
         u"DBEdit1 0 20,00"_s,
         {},
         {},
         u"UNITNAO=N\n"_s},
        {"ITE_FALTA of a posted item",
         [&](Tfrmbalcao0& f) {
             scan(f, u"100"_s);
             return db->value(u"select cast(ite_falta as varchar(20)) from itensorca"_s).toString();
         },
         u"100.0000"_s, u""_s},
        {"instalments shown by a document chosen in the browser",
         [&](Tfrmbalcao0& f) {
             db->execute(
                 u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_formapg, orc_tipo) "
                 "values (1, 900, 1, 0, 1, 'O')"_s);
             for (int order : {1, 2})
                 db->execute(
                     u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor) values (1, 900, :o, 5)"_s,
                     {{u"o"_s, order}});
             // The number in NumeroOrcamento together with the Tag is how a chosen document is
             // passed to the counter; FormActivate then takes it up.
             NumeroOrcamento = 900;
             f.Tag = TagDocumento;
             f.FormActivate();
             const QString shown = QString::number(f.DBGrid1->model()->rowCount()) +
                                   (dmvend->tblcondic->isActive() ? u" conditions"_s : QString());
             // The loop clears items and documents but not pagamento, so these rows are removed
             // here; otherwise the second screen's inserts would meet them.
             db->execute(u"delete from pagamento"_s);
             return shown;
         },
         u"2 conditions"_s, u"2"_s},
        {"double click on the balance",
         [&](Tfrmbalcao0& f) {
             // OrigemChamada starts as balcao, so BC proves that the default counter wrote it and
             // balcao that the pharmacy's left it alone.
             StandInScreen account(u"Tfrmpgcli"_s);
             QString origin;
             account.onShow([&](Form&) { origin = OrigemChamada; });
             OrigemChamada = u"balcao"_s;
             f.saldo1DblClick();
             return origin;
         },
         u"BC"_s, u"balcao"_s},
        {"&Gaveta",
         [&](Tfrmbalcao0& f) {
             // The two port files are joined by a bar, 7c in hex, so the side that is empty tells
             // which port was not used. GAVLPT names LPT1 and GAVMOD names BEMATECH; the
             // pharmacy's follows neither and sends its own sequence to LPT2.
             f.BitBtn3->click();
             return QString::fromLatin1((contents(u"lpt1.prn"_s) + '|' + contents(u"lpt2.prn"_s)).toHex(' '));
         },
         u"1d f9 20 00 1b 74 08 1b 76 8c 0d 0a 7c"_s, u"7c 1b 70 00 30 32 0d 0a"_s},
    };
    for (const Difference& difference : differences) {
        for (const bool pharmacy : {false, true}) {
            SCOPED_TRACE(std::string(difference.name) + (pharmacy ? " (pharmacy)" : " (default)"));
            // Both screens must start from the same state, or the second would see the documents,
            // prints and globals of the first.
            db->execute(u"delete from itensorca"_s);
            db->execute(u"delete from orcamento"_s);
            QFile::remove(file(u"lpt1.prn"_s));
            QFile::remove(file(u"lpt2.prn"_s));
            writeParecf(u"[PARAM]\nGAVLPT=LPT1\nGAVMOD=BEMATECH\n"_s + difference.parecf);
            NumeroOrcamento = 0;
            ClienteBalcao = 1;
            TextoSelecionado.clear();
            // Has to come after the resets, as one row sets the TextoSelecionado that the line
            // above clears, and before the opening that reads it.
            difference.beforeShow();
            const QStringList expected = pharmacy ? difference.pharmacyDialogs : difference.standardDialogs;
            ScriptedDialogs answers;
            // Questions beginning with Deseja are answered Yes, the rest with Ok, which takes an
            // input box with its preset text.
            for (const QString& text : expected) answers.add(text.startsWith(u"Deseja"_s) ? Answer::Yes : Answer::Ok);
            auto form = openVariant(pharmacy);
            EXPECT_EQ(difference.run(*form), pharmacy ? difference.pharmacy : difference.standard);
            EXPECT_EQ(answers.texts(), expected);
            press(*form, form->editbar, Qt::Key_End, Qt::ControlModifier);
        }
    }
}

// F4: the consumer's document.

TEST_F(PharmacyCounter, F4ProposesTheCustomersDocumentAndChecksTheAnswer) {
    db->execute(
        u"insert into cliente (cli_codigo, cli_nome, cli_cgc, cli_cpf) "
        "values (20, 'DROGARIA', '11.222.333/0001-81', '')"_s);
    auto form = openPharmacy();
    {
        ScriptedDialogs answers{Answer::Ok};  // the preset text as it is
        press(*form, form->editbar, Qt::Key_F4);
        EXPECT_EQ(form->DocumentoConsumidor, QString());
    }
    ClienteBalcao = 20;
    dmvend->tblcliente->reopen({{u"cli"_s, 20}});
    {
        ScriptedDialogs answers{Answer::Ok};
        press(*form, form->editbar, Qt::Key_F4);
        EXPECT_EQ(form->DocumentoConsumidor, u"11.222.333/0001-81"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Digite o CPF do consumidor"_s});
    }
    {
        // Eleven equal digits are no valid CPF. The message warns but takes nothing back: the
        // typed text stays in DocumentoConsumidor.
        ScriptedDialogs answers{u"11111111111"_s, Answer::Ok};
        press(*form, form->editbar, Qt::Key_F4);
        EXPECT_EQ(answers.texts(), (QStringList{u"Digite o CPF do consumidor"_s, u"CPF ou CNPJ Inválido"_s}));
        EXPECT_EQ(form->DocumentoConsumidor, u"11111111111"_s);
    }
    {
        ScriptedDialogs answers{u""_s};
        press(*form, form->editbar, Qt::Key_F4);
        EXPECT_EQ(answers.texts(), QStringList{u"Digite o CPF do consumidor"_s});
    }
    EXPECT_EQ(QApplication::focusWidget(), form->editbar);
}

// Items.

TEST_F(PharmacyCounter, TheSameProductTwiceGivesRowsNumberedOneAfterTheOther) {
    addProduct({.code = 100, .preco = 10});
    auto form = openPharmacy();
    scan(*form, u"100"_s);
    scan(*form, u"100"_s);
    EXPECT_EQ(db->value(u"select list(ite_item) from itensorca"_s).toString(), u"1,2"_s);
    // ItemFormula stands at the number the next item will get: with items 1 and 2 written it is 3.
    EXPECT_EQ(ItemFormula, 3);
    EXPECT_EQ(form->lblitens->text(), u"002"_s);
}

TEST_F(PharmacyCounter, AProductWithoutStockIsRefusedWhenTheCompanySaysSo) {
    addProduct({.code = 101, .preco = 3, .qtdatual = 0});
    db->execute(u"update empresa set emp_vendezero = 'N'"_s);
    dmvend->tblempresa->refresh();
    auto form = openPharmacy();
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClicks(form->editbar, u"101"_s);
        QTest::keyClick(form->editbar, Qt::Key_Return);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto sem estoque!"_s});
    }
    EXPECT_EQ(rows(u"itensorca"_s), 0);

    db->execute(u"update empresa set emp_vendezero = 'S'"_s);
    // The form stays open, so the refreshed company row is what lets it sell the same product now.
    dmvend->tblempresa->refresh();
    form->editbar->clear();
    QTest::keyClicks(form->editbar, u"101"_s);
    QTest::keyClick(form->editbar, Qt::Key_Return);
    EXPECT_EQ(rows(u"itensorca"_s), 1);
}

// Formulas.

TEST_F(PharmacyCounter, AFormulaBecomesOneItemOnlyWithIngredients) {
    addProduct({.code = 100, .preco = 10});
    addFormulaProduct(300);
    FormulaScreen formula;
    auto form = openPharmacy();
    scan(*form, u"300"_s);  // closed without lines
    EXPECT_EQ(formula.timesOpened(), 1);
    EXPECT_EQ(formula.caption, u"FORMULA MANIPULADA"_s);
    EXPECT_EQ(rows(u"itensorca"_s), 0);

    formula.lines = {u"CAFEINA"_s, u"GUARANA"_s};
    formula.price = 35;
    formula.posology = u"1 CAPSULA AO DIA"_s;
    scan(*form, u"300"_s);
    ASSERT_EQ(rows(u"itensorca"_s), 1);
    EXPECT_EQ(itemValue(u"ite_quantidade"_s), Currency(1));
    EXPECT_EQ(itemValue(u"ite_unitario"_s), Currency(35));
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(35));
    EXPECT_EQ(value(u"select ite_complemento from itensorca"_s).toString(), u"1 CAPSULA AO DIA"_s);
    EXPECT_EQ(value(u"select ite_item from itensorca"_s).toInt(), 1);
    // The price is used up once the item has it; left standing it could reach the next formula.
    EXPECT_EQ(ValorFormula, Currency());
    EXPECT_EQ(form->lbltotal->text(), u"35,00 "_s);
    EXPECT_EQ(form->JvDBGrid1->model()->rowCount(), 2);

    // The next item follows it; the grid "Matéria Prima" follows the items.
    scan(*form, u"100"_s);
    EXPECT_EQ(value(u"select ite_item from itensorca where pro_codigo = 100"_s).toInt(), 2);
    // JvDBGrid1 shows the lines of the current item. The new item has none, and going back to the
    // first brings the two of the formula into view again.
    EXPECT_EQ(form->JvDBGrid1->model()->rowCount(), 0);
    dmvend->tblitensorca->first();
    EXPECT_EQ(form->JvDBGrid1->model()->rowCount(), 2);

    // Deleting the formula deletes its lines; the grid shows the next item's.
    ScriptedDialogs answers{Answer::Yes};
    press(*form, form->JvDBGrid1, Qt::Key_Delete);
    EXPECT_EQ(rows(u"itensorca"_s), 1);
    EXPECT_EQ(rows(u"itensform"_s), 0);
    EXPECT_EQ(form->JvDBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(form->lbltotal->text(), u"10,00 "_s);
}

TEST_F(PharmacyCounter, AFormulaReenteredFromTheGridKeepsItsNumberAndTakesTheNewPrice) {
    addFormulaProduct(300);
    FormulaScreen formula;
    formula.lines = {u"CAFEINA"_s};
    formula.price = 35;
    formula.posology = u"1 CAPSULA"_s;
    auto form = openPharmacy();
    scan(*form, u"300"_s);
    formula.lines = {u"GUARANA"_s};
    formula.price = 40;
    formula.posology = u"2 CAPSULAS"_s;
    // The formula's item is current, so the double click opens its screen with the stored price
    // and posology. The answer overwrites item 1, 35 becoming 40, while the new ingredient line is
    // added to the earlier one.
    form->dbgitensDblClick();
    EXPECT_EQ(formula.presetPrice, Currency(35));
    EXPECT_EQ(formula.presetPosology, u"1 CAPSULA"_s);
    ASSERT_EQ(rows(u"itensorca"_s), 1);
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(40));
    EXPECT_EQ(value(u"select ite_complemento from itensorca"_s).toString(), u"2 CAPSULAS"_s);
    EXPECT_EQ(count(u"select count(*) from itensform where ite_item = 1"_s), 2);
}

// The formula screen looks its ingredients up in the data module's shared
// product rows; the sale's line is still the formula's own product, and
// closing the screen opens nothing else.
TEST_F(PharmacyCounter, TheFormulasLineIsItsOwnProductWhateverItsScreenLookedUp) {
    addProduct({.code = 1, .description = u"PARAFUSO SEXTAVADO"_s, .preco = 5});
    addProduct({.code = 4, .description = u"CAFEINA"_s});
    addFormulaProduct(5);
    registerCounterSales();
    StandInScreen lookup(u"Tfrmcpro"_s);
    auto form = openPharmacy();
    // One Yes for each of the two ingredients. Both scripts are set before the code is entered,
    // because the whole formula screen runs inside that Return.
    ScriptedDialogs answers{Answer::Yes, Answer::Yes};
    ScriptedModals modals{modalStep<Tfrmitform>([](Tfrmitform& f) {
        // QApplication::focusWidget gives null while no window of the program is active, so the
        // focus checks below need the dialog to be active first.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.editbar->setFocus();
        for (const auto& [code, potency] : {std::pair{u"1"_s, u"5MG"_s}, std::pair{u"4"_s, u"10MG"_s}}) {
            QTest::keyClicks(f.editbar, code);
            QTest::keyClick(f.editbar, Qt::Key_Tab);  // resolved: on to the potency
            ASSERT_EQ(QApplication::focusWidget(), f.Edit3);
            QTest::keyClicks(f.Edit3, potency);
            QTest::keyClick(f.Edit3, Qt::Key_Tab);  // "Confirma a gravação deste item?" Sim
        }
        QTest::keyClick(f.editbar, Qt::Key_F9);
        QTest::keyClicks(f.RichEdit1, u"1 CAPSULA AO DIA"_s);
        QTest::keyClick(f.RichEdit1, Qt::Key_Tab);
        QTest::keyClicks(f.CurrencyEdit1, u"30,00"_s);
        QTest::keyClick(f.CurrencyEdit1, Qt::Key_Return);
    })};
    form->editbar->setFocus();
    QTest::keyClicks(form->editbar, u"5"_s);
    QTest::keyClick(form->editbar, Qt::Key_Return);
    EXPECT_EQ(modals.shown(), QStringList{u"Tfrmitform"_s});
    EXPECT_EQ(lookup.timesOpened(), 0);
    const ResultSet items =
        db->query(u"select pro_codigo, pro_descricao, ite_quantidade, ite_total, ite_complemento from itensorca"_s);
    ASSERT_EQ(items.rows.size(), 1);
    // The last product looked up was 4, CAFEINA; a line filled from the shared row as the screen
    // left it would carry that code instead of 5.
    EXPECT_EQ(items.rows[0][0].toInt(), 5);
    EXPECT_EQ(items.rows[0][1].toString().trimmed(), u"FORMULA MANIPULADA"_s);
    EXPECT_EQ(valueconversion::toCurrency(items.rows[0][2]), Currency(1));
    EXPECT_EQ(valueconversion::toCurrency(items.rows[0][3]), Currency(30));
    EXPECT_EQ(items.rows[0][4].toString(), u"1 CAPSULA AO DIA"_s);
    EXPECT_EQ(count(u"select count(*) from itensform"_s), 2);
}

// Recall.

TEST_F(PharmacyCounter, ARecallPostsEachItemAgainAtItsStoredListPrice) {
    addProduct({.code = 100, .preco = 15, .aliquota = 18});
    // A promotion at 9,00 runs today with 2 of 10 sold. The recall must neither take its price nor
    // count the items as sold again.
    db->execute(
        u"insert into promocao (pro_codigo, pro_inicio, pro_fim, pro_precov, pro_qtde, pro_vendidos, pro_data) "
        "values (100, cast(shop_now() as date) - 1, cast(shop_now() as date) + 1, 9, 10, 2, cast(shop_now() as date))"_s);
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_formapg, orc_tipo) "
        "values (1, 800, 1, 0, 1, 'O')"_s);
    // The stored total is 0, so the totals checked below can only come from posting again. The
    // product's price is 15 now, the item's list price 10, and the item's own price 12.
    db->execute(
        u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
        "ite_unitv, ite_total) values (1, 800, 100, 1, 2, 12, 10, 0)"_s);
    db->execute(
        u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
        "ite_total) values (1, 800, 0, 2, 1, 5, 5)"_s);
    auto form = openPharmacy();
    typeAndPress(*form, u"800"_s, Qt::Key_F6);
    ASSERT_EQ(rows(u"itensorca"_s), 1);  // the item without a product goes
    // 2 × 12 = 24 for the total, 2 × 10 = 20 for the list total, and 18% of 24 = 4,32 for the
    // ICMS, written as 4'3200 ten-thousandths.
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(24));
    EXPECT_EQ(itemValue(u"ite_unitv"_s), Currency(10));
    EXPECT_EQ(itemValue(u"ite_totv"_s), Currency(20));
    EXPECT_EQ(itemValue(u"ite_icms"_s), units(4'3200));
    EXPECT_EQ(valueconversion::toCurrency(value(u"select pro_vendidos from promocao"_s)), Currency(2));
    EXPECT_EQ(form->lbltotal->text(), u"24,00"_s);
    // The item without a product was number 2 and is gone, so 2 is free for the next.
    EXPECT_EQ(ItemFormula, 2);
}

// Quote models.

TEST_F(PharmacyCounter, ARecalledModelOpensACopyAndStaysAsItWas) {
    addProduct({.code = 100, .preco = 10});
    addProduct({.code = 101, .preco = 5});
    auto form = openPharmacy();
    // Pressed before the first item, so that the document is created as a model, type L, and not
    // turned into one later.
    press(*form, form->editbar, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_TRUE(form->CheckBox2->isChecked());
    scan(*form, u"100"_s);
    scan(*form, u"101"_s);
    const int model = NumeroOrcamento;
    EXPECT_EQ(value(u"select orc_tipo from orcamento where orc_numero = :orc"_s, {{u"orc"_s, model}}).toString(),
              u"L"_s);
    EXPECT_EQ(value(u"select emp_orcamento from empresa where emp_empresa = 1"_s).toInt(), model);
    EXPECT_EQ(value(u"select emp_pedido from empresa where emp_empresa = 1"_s).toInt(), 0);
    form->DocumentoRecuperado = 1;  // kept as a model: leaving it deletes nothing
    form->btndesistirClick();
    EXPECT_FALSE(form->CheckBox2->isChecked());
    // The model is dated back so that a date or time copied from it can be told from one made
    // today.
    db->execute(u"update orcamento set orc_data = '2026-01-05', orc_hora = '08:00:00' where orc_numero = :orc"_s,
                {{u"orc"_s, model}});

    // A second recall has to give the same result, which it would not if the first had changed or
    // used up the model.
    for (int recall = 0; recall < 2; ++recall) {
        typeAndPress(*form, QString::number(model), Qt::Key_F6);
        EXPECT_NE(NumeroOrcamento, model);
        EXPECT_EQ(DocumentoAberto, 1);
        EXPECT_EQ(value(u"select orc_tipo from orcamento where orc_numero = :orc"_s, {{u"orc"_s, NumeroOrcamento}})
                      .toString(),
                  u"O"_s);
        EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orc"_s, {{u"orc"_s, NumeroOrcamento}}), 2);
        // The copy is a sale of today, timed when it was made.
        EXPECT_EQ(value(u"select orc_data from orcamento where orc_numero = :orc"_s, {{u"orc"_s, NumeroOrcamento}})
                      .toDateTime()
                      .date(),
                  shopToday());
        // A missing time is read as the model's 08:00:00, so it fails the check just like a copied
        // one.
        EXPECT_NE(value(u"select coalesce(orc_hora, '08:00:00') from orcamento where orc_numero = :orc"_s,
                        {{u"orc"_s, NumeroOrcamento}})
                      .toString(),
                  u"08:00:00"_s);
        EXPECT_EQ(ItemFormula, 3);
        form->btndesistirClick();
    }
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orc"_s, {{u"orc"_s, model}}), 2);
    EXPECT_EQ(value(u"select orc_tipo from orcamento where orc_numero = :orc"_s, {{u"orc"_s, model}}).toString(),
              u"L"_s);
    // The model and its two copies: leaving a copy with btndesistirClick does not delete it.
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 3);
}

// "&Desistir".

TEST_F(PharmacyCounter, DesistirDropsANewSaleWithEverythingItWrote) {
    addProduct({.code = 100, .preco = 10});
    addFormulaProduct(300);
    FormulaScreen formula;
    formula.lines = {u"CAFEINA"_s};
    formula.price = 35;
    auto form = openPharmacy();
    scan(*form, u"100"_s);
    scan(*form, u"300"_s);
    // The payments are written by hand so that the dropping finds a row in all five tables. The
    // company column is emp_numero here and emp_codigo in orcapg.
    db->execute(u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor) values (1, :orc, 1, 45)"_s,
                {{u"orc"_s, NumeroOrcamento}});
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor) values (1, :orc, 1, 1, 45)"_s,
        {{u"orc"_s, NumeroOrcamento}});
    form->btndesistirClick();
    for (const QString& table : {u"orcamento"_s, u"itensorca"_s, u"itensform"_s, u"pagamento"_s, u"orcapg"_s})
        EXPECT_EQ(rows(table), 0) << table.toStdString();
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);
}

TEST_F(PharmacyCounter, DesistirFailingHalfWayLeavesEveryRow) {
    addProduct({.code = 100, .preco = 10});
    auto form = openPharmacy();
    scan(*form, u"100"_s);
    scan(*form, u"100"_s);
    // The trigger makes the deletion of the document's own row fail. The items must still be there
    // after that, so their deletion and the document's have to share one transaction.
    db->executeDirect(u"create exception e_teste 'falha injetada'"_s);
    db->executeDirect(u"create trigger t_teste for orcamento before delete as begin exception e_teste; end"_s);
    EXPECT_THROW(form->btndesistirClick(), DatabaseError);
    EXPECT_EQ(rows(u"orcamento"_s), 1);
    EXPECT_EQ(rows(u"itensorca"_s), 2);
}

// Recall of a closed order paid partly by a benefit card.
class PharmacyClosedOrder : public PharmacyCounter {
protected:
    // The closed order is written by hand, moving no stock.
    PharmacyClosedOrder() { exemptFromBooks(Invariant::Stock); }
    void SetUp() override {
        PharmacyCounter::SetUp();
        // Payment form 7 is the one tied to a card operator; with a payment of this form on order
        // 700, recalling the order has to pass through Tfrmsolucard.
        db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, cod_operadora) values (7, 'SOLUCARD', 10)"_s);
        addClosedOrder();
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, fpg_autoriza, "
            "fpg_cartao) values (1, 700, 7, 1, 20, '123456', '6000111122223333')"_s);
    }
    // Order 700 still has its order number 55, its item and its receivable, and the stock of
    // product 5 has not moved from 10. withCardPayment is false where the test itself has deleted
    // the card's row.
    void expectAsClosed(bool withCardPayment = true) {
        EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = 700"_s).toInt(), 55);
        EXPECT_EQ(stock(5), Currency(10));
        for (const char* table : {"itensorca", "receber"})
            EXPECT_EQ(count(u"select count(*) from %1 where orc_numero = 700"_s.arg(QLatin1String(table))), 1) << table;
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = 700"_s), withCardPayment ? 1 : 0);
    }
};

TEST_F(PharmacyClosedOrder, ARefusedCardCancellationLeavesEveryRow) {
    StandInScreen card(u"Tfrmsolucard"_s);
    int mode = -1;
    // Counter and card window talk through dynamic properties: the counter sets modo, 2 for a
    // cancellation, before showing, and reads resultado afterwards, where 1 is a refusal and 0 a
    // success. At that moment tblorcapg must stand on the payment being cancelled.
    card.onShow([&](Form& window) {
        mode = window.property("modo").toInt();
        EXPECT_EQ(OrigemChamada, u"BALCAO"_s);
        EXPECT_EQ(dmvend->tblorcapg->fieldByName(u"FPG_CARTAO"_s).asString(), u"6000111122223333"_s);
        window.setProperty("resultado", 1);
    });
    auto form = openPharmacy();
    ScriptedDialogs answers{Answer::Ok};
    typeAndPress(*form, u"700"_s, Qt::Key_F6);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(
        answers.texts(),
        QStringList{
            u"Não foi possível estornar a venda na operadora do cartão, portanto este pedido não será cancelado!"_s});
    EXPECT_EQ(DocumentoAberto, 0);
    expectAsClosed();
}

TEST_F(PharmacyClosedOrder, ACancelledCardGoesAndTheRestWaitsForTheClosing) {
    StandInScreen card(u"Tfrmsolucard"_s);
    card.onShow([](Form& window) { window.setProperty("resultado", 0); });
    auto form = openPharmacy();
    recallClosedOrder(*form, 700);
    EXPECT_EQ(card.timesOpened(), 1);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(form->DocumentoRecuperado, 1);
    // The operator's cancellation is not undone by dropping the document, so its row goes at once
    // while item and receivable wait for the new closing.
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = 700"_s), 0);
    // Dropped, the order is as it was closed but for the cancelled card.
    form->btndesistirClick();
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = 700"_s).toInt(), 55);
    EXPECT_EQ(stock(5), Currency(10));
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = 700"_s), 1);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = 700"_s), 1);
}

// Confirmed, the reversal (its own question) takes the order up as it was
// closed: nothing of it goes until it is closed again.
TEST_F(PharmacyClosedOrder, TheReversalAsksItsOwnQuestionAndKeepsTheOrderUntilItIsClosedAgain) {
    // Without the card payment the recall needs no operator, and the reversal question is the one
    // dialog to answer.
    db->execute(u"delete from orcapg"_s);
    StandInScreen browser(u"Tfrmedorcafarma"_s);
    browser.onShow([](Form&) { NumeroOrcamento = 700; });
    auto form = openPharmacy();
    ScriptedDialogs answers{Answer::Yes};
    form->btnprocurarClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja realmente estornar este pedido?"_s});
    EXPECT_EQ(form->DocumentoRecuperado, 1);
    expectAsClosed(false);
}

TEST_F(PharmacyClosedOrder, AReversalFailingHalfWayChangesNothing) {
    db->execute(u"delete from orcapg"_s);
    StandInScreen browser(u"Tfrmedorcafarma"_s);
    browser.onShow([](Form&) { NumeroOrcamento = 700; });
    db->executeDirect(u"create exception e_teste 'falha injetada'"_s);
    // Deleting the receivable fails by this trigger, so a reversal that reaches it stops with
    // other work possibly done; the checks want none of it to remain.
    db->executeDirect(u"create trigger t_teste for receber before delete as begin exception e_teste; end"_s);
    auto form = openPharmacy();
    // The failure is reported, or reaches the caller: the order stays either way.
    DialogScript answers({Answer::Yes, Answer::Ok}, [](const QString&) {});
    try {
        form->btnprocurarClick();
    } catch (const DatabaseError&) {}
    EXPECT_EQ(answers.texts().value(0), u"Deseja realmente estornar este pedido?"_s);
    expectAsClosed(false);
}

// Two terminals starting sales at once.
TEST_F(PharmacyCounter, TwoConnectionsStartingSalesGetDifferentNumbers) {
    // Two sales started by the rule alone, no item typed.
    exemptFromBooks(Invariant::OrphanRows);

    auto other = database.connect();
    NewDocument document;
    document.created = shopNow();
    document.recordOnCompany = true;
    // The first terminal's sale is still starting when the second one starts.
    TransactionGuard first(*db);
    const int a = CounterDocuments(*db).create(document);
    // Both calls run in one thread, so the second must not wait for the first's lock: the commit
    // that would release it comes after. Nor can it see the uncommitted number a, yet it has to
    // arrive at another.
    const int b = CounterDocuments(*other).create(document);
    first.commit();
    EXPECT_NE(a, b);
    EXPECT_EQ(value(u"select emp_orcamento from empresa where emp_empresa = 1"_s).toInt(), a);
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero in (:a, :b)"_s, {{u"a"_s, a}, {u"b"_s, b}}), 2);
}

// Wiring and the other screens.

TEST_F(PharmacyCounter, ButtonsAndKeysOpenTheirScreensByName) {
    registerCounterSales();
    EXPECT_EQ(saleScreenFor(u"FARMA"_s), u"Tfrmbalcao5"_s);
    EXPECT_TRUE(isScreenRegistered(u"Tfrmbalcao5"_s));
    StandInScreen payments(u"Tfrmpagfor"_s), labels(u"Tfrmrotulo"_s), card(u"Tfrmsolucard"_s);
    QString origin;
    card.onShow([&](Form&) { origin = OrigemChamada; });
    addProduct({.code = 100, .preco = 10});
    auto form = openPharmacy();
    scan(*form, u"100"_s);
    form->btnpagamentos->click();
    EXPECT_EQ(QApplication::focusWidget(), form->editbar);
    // F9 opens the card window from this screen, with SALDO in OrigemChamada as the reason; the
    // document stays open and its item on the grid.
    press(*form, form->editbar, Qt::Key_F9);
    EXPECT_EQ(origin, u"SALDO"_s);
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 1);
    form->btnrotulos->click();
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);  // parked until the document is opened again
    EXPECT_EQ(payments.timesOpened(), 1);
    EXPECT_EQ(labels.timesOpened(), 1);
    EXPECT_EQ(card.timesOpened(), 1);
    EXPECT_EQ(rows(u"itensorca"_s), 1);
}

TEST_F(PharmacyCounter, F11AfterEscKeepsThePaymentRows) {
    addProduct({.code = 100, .preco = 10});
    auto form = openPharmacy();
    scan(*form, u"100"_s);
    // A part payment of 4 on a sale of 10, written by hand. Opening the payments a second time
    // must not clear it, which is what keepsPaymentsOnPayment stands for.
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor) values (1, :orc, 1, 1, 4)"_s,
        {{u"orc"_s, NumeroOrcamento}});
    press(*form, form->editbar, Qt::Key_F11);
    ASSERT_TRUE(form->Panel5->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form->Panel5->isVisible());
    press(*form, form->editbar, Qt::Key_F11);
    EXPECT_EQ(rows(u"orcapg"_s), 1);
}

// With SCREENSHOT_DIR set, the screen with a formula and its ingredients.
TEST_F(PharmacyCounter, ScreenshotWithAFormulaItem) {
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) GTEST_SKIP() << "SCREENSHOT_DIR not set";
    // units counts ten-thousandths: 8'9000 is 8,90 and 54'5000 further down is 54,50.
    addProduct({.code = 100, .description = u"DIPIRONA 500MG 10 COMPRIMIDOS"_s, .preco = units(8'9000)});
    addFormulaProduct(300);
    FormulaScreen formula;
    formula.lines = {u"CAFEINA ANIDRA"_s, u"GUARANA EXTRATO SECO"_s, u"EXCIPIENTE QSP"_s};
    formula.price = units(54'5000);
    formula.posology = u"1 CAPSULA PELA MANHA"_s;
    auto form = openPharmacy();
    scan(*form, u"100"_s);
    scan(*form, u"300"_s);
    form->editbar->setFocus();
    saveScreenshot(*form, u"frmbalcao5"_s);
}

// The unit price and the item's discount % typed on either counter × what
// leaving them says: below zero, or a share above 100, is refused where it
// was typed, with the focus back there and nothing posted; typed right, the
// item posts with them.
TEST_F(PharmacyCounter, AUnitPriceBelowZeroOrADiscountOutsideAHundredIsRefusedWhereTyped) {
    // With no price given the scan stops in the unit price field, where this test starts.
    addProduct({.code = 123});
    for (const bool pharmacy : {false, true}) {
        SCOPED_TRACE(pharmacy ? "Tfrmbalcao5" : "Tfrmbalcao0");
        db->execute(u"delete from itensorca"_s);
        auto form = openVariant(pharmacy);
        scan(*form, u"123"_s);
        ASSERT_EQ(QApplication::focusWidget(), form->dbeunit);
        // Each row gives the field, the text to be refused, the message and the text that is then
        // accepted. The last accepted values, 5 and 10, are the ones the item is posted with.
        expectRefusedWhereTyped(
            {
                {form->dbeunit, u"-5"_s, u"O valor em Unitário não pode ser negativo."_s, u"5"_s},
                {form->DBEdit1, u"150"_s, u"O valor em % Desc deve estar entre 0 e 100."_s, u"10"_s},
                {form->DBEdit1, u"-5"_s, u"O valor em % Desc não pode ser negativo."_s, u"10"_s},
            },
            [](QLineEdit* edit) { edit->setFocus(); }, [&] { return count(u"select count(*) from itensorca"_s); });
        // Return leads from field to field until the item is posted and the code field has the
        // focus. Five steps are the limit, so a screen that gets stuck fails the test instead of
        // looping forever.
        for (int step = 0; step < 5 && QApplication::focusWidget() != form->editbar; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(count(u"select count(*) from itensorca"_s), 1);
        EXPECT_EQ(itemValue(u"ite_unitario"_s), Currency(5));
        EXPECT_EQ(itemValue(u"ite_perdesc"_s), Currency(10));
        // Drops the sale, so that the other counter does not start with a document still open.
        form->btndesistir->click();
    }
}

}  // namespace
