// The inventory screens driven as the stock keeper does, the list of products
// without stock, and the menu entries that open them.

#include "app/globals.h"
#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "app/testing/reportsheet.h"
#include "app/testing/standinscreen.h"
#include "platform/db/dataset.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"
#include "purchasing/frminvent.h"
#include "purchasing/frminvgru.h"
#include "purchasing/frmretro.h"
#include "purchasing/frmretro1.h"
#include "purchasing/registration.h"
#include "purchasing/tests/inventoryfixture.h"
#include "reportkit/filterboxes.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs each test on the fixture's shop with the purchasing screens registered, and adds the steps
// the tests share: printing through to the preview's text, and making a form active again.
class InventoryScreens : public InventoryFixture {
protected:
    // Its documents and stocks are written by hand, moving no stock by the rule.
    InventoryScreens() { exemptFromBooks(Invariant::Stock); }
    void SetUp() override {
        InventoryFixture::SetUp();
        // Opening a screen by its class name or from a menu entry depends on this registration.
        registerPurchasing();
    }
    // Confirms the print set-up, keeps the preview's text and closes it
    // without printing.
    static QString previewed(const std::function<void()>& print) {
        // Both scripts must exist before print() runs, since the set-up dialog and the preview
        // open inside that call and wait for an answer there.
        QString text;
        ScriptedDialogs setUp{Answer::Ok};
        ScriptedModals preview{modalStep<TextPreview>([&text](TextPreview& p) {
            // Asking for a page past the last one leaves the index where it was, which ends the
            // loop: with two pages, showPage(2) does not make pageIndex() 2. The form feed keeps a
            // match from running across two pages.
            for (int page = 0;; ++page) {
                p.showPage(page);
                if (p.pageIndex() != page) break;
                text += p.shownText() + u'\f';
            }
            // Closing the preview lets print() return.
            p.close();
        })};
        print();
        EXPECT_EQ(setUp.shown().front().title, u"Configuração"_s);
        return text;
    }
    // The form as the active window again, after a picker has closed.
    static void activate(Form& form) {
        // A widget has the focus only while its window is active, so the focus checks and the
        // steps that act on leaving a field need this wait.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

TEST_F(InventoryScreens, InventoryByGroup) {
    FormHandle<Tfrminvgru> form = openScreen<Tfrminvgru>();
    ASSERT_TRUE(form);
    activate(*form);
    EXPECT_EQ(form->windowTitle(), u"Inventário por Grupo"_s);
    // All four groups are offered, the one without stock too, and the two representatives of the
    // fixture's suppliers.
    EXPECT_EQ(form->dblgrupo->count(), 4);
    EXPECT_EQ(form->dblrepr->count(), 2);
    EXPECT_GE(form->dblmarca->findText(u"BRAHMA"_s), 0);
    // Brand BRAHMA, keyword CER and supplier 10 together leave Beer. Soda has the same supplier
    // and refers to Beer, but has another brand and no CER in its name.
    form->dblmarca->setCurrentIndex(form->dblmarca->findText(u"BRAHMA"_s));
    QTest::keyClicks(form->Edit2, u"cer"_s);
    EXPECT_EQ(form->Edit2->text(), u"CER"_s);
    form->Edit1->setText(u"10"_s);
    // Called by hand, because setting the text moves no focus and so does not run the check made
    // on leaving the field.
    EXPECT_TRUE(form->Edit1Exit());
    EXPECT_EQ(form->StaticText1->text(), u"ATACADO SUL"_s);
    form->oneListBox->setChecked(true);
    const QString text = previewed([&] { form->emitClick(); });
    EXPECT_TRUE(text.contains(u"Inventario por Fornecedor - ATACADO SUL"_s)) << text.toStdString();
    // Beer is product 2 and also refers to product 2, so both codes are the same.
    EXPECT_TRUE(text.contains(u"00002  00002  CERVEJA LATA 350ML"_s));
    EXPECT_FALSE(text.contains(u"REFRIGERANTE"_s));
    // Only ever enlarges the form, so the picture cuts nothing off.
    form->resize(form->sizeHint().expandedTo(form->size()));
    saveScreenshot(*form, u"tfrminvgru"_s);
}

// Takes the supplier field through a dismissed picker, a bad code, a chosen supplier and an empty
// field, then checks that a bad code also stops the printing.
TEST_F(InventoryScreens, TheSupplierFieldIsChecked) {
    FormHandle<Tfrminvgru1> form = openScreen<Tfrminvgru1>();
    ASSERT_TRUE(form);
    activate(*form);
    {
        StandInScreen picker(u"Tfrmcfor"_s);  // dismissed: no supplier chosen
        form->SpeedButton1Click();
        EXPECT_EQ(picker.timesOpened(), 1);
    }
    // The picker took the activation, and without it back the focus checks below would fail.
    activate(*form);
    EXPECT_EQ(form->Edit1->text(), u"0"_s);
    EXPECT_TRUE(form->Edit1->hasFocus());
    {
        // The field holds 0, which is no supplier: the message comes up and the focus goes back to
        // the field.
        ScriptedDialogs answers{Answer::Ok};
        form->Edit2->setFocus();  // leaving it checks it
        EXPECT_EQ(answers.texts(), QStringList{u"Fornecedor Inválido!"_s});
    }
    EXPECT_TRUE(form->Edit1->hasFocus());
    {
        StandInScreen picker(u"Tfrmcfor"_s);
        // The picker hands its choice over in this global, so setting it stands for choosing
        // supplier 20.
        picker.onShow([](Form&) { CodigoSelecionado = North; });
        form->SpeedButton1Click();
    }
    EXPECT_EQ(form->Edit1->text(), u"20"_s);
    EXPECT_TRUE(form->Edit1Exit());
    EXPECT_EQ(form->StaticText1->text(), u"DISTRIBUIDORA NORTE"_s);
    // An empty field is valid, unlike 0, and takes the earlier supplier's name away.
    form->Edit1->clear();
    EXPECT_TRUE(form->Edit1Exit());
    EXPECT_EQ(form->StaticText1->text(), QString());
    // Leaving the keyword field checks the supplier too.
    activate(*form);
    // The focus goes to the keyword field before the bad code is set, so the supplier field is not
    // the one being left; the message can come only from leaving the keyword field.
    form->Edit2->setFocus();
    form->Edit1->setText(u"99"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->emitButton->setFocus();
        EXPECT_EQ(answers.texts(), QStringList{u"Fornecedor Inválido!"_s});
    }
    EXPECT_TRUE(form->Edit1->hasFocus());
    // Code 99 is still in the field. The single message in the list shows that no print set-up
    // followed it.
    ScriptedDialogs refused{Answer::Ok};  // and nothing is printed
    form->emitClick();
    EXPECT_EQ(refused.texts(), QStringList{u"Fornecedor Inválido!"_s});
}

TEST_F(InventoryScreens, StockInventoryLists) {
    FormHandle<Tfrminvgru1> form = openScreen<Tfrminvgru1>();
    ASSERT_TRUE(form);
    activate(*form);
    EXPECT_EQ(form->windowTitle(), u"Inventário do Estoque"_s);
    // Asks whether the widget would be visible within the form, which does not depend on the form
    // itself being on screen.
    EXPECT_FALSE(form->dblrepr->isVisibleTo(form.get()));
    EXPECT_FALSE(form->oneListBox->isVisibleTo(form.get()));
    // Esc empties the group list; entering the brand list empties it.
    form->dblgrupo->setCurrentIndex(1);
    form->dblgrupo->setFocus();
    QTest::keyClick(form->dblgrupo, Qt::Key_Escape);
    EXPECT_EQ(form->dblgrupo->currentIndex(), -1);
    // The selection is made before the focus arrives, since entering the list is what empties it.
    form->dblmarca->setCurrentIndex(1);
    form->dblmarca->setFocus();
    EXPECT_EQ(form->dblmarca->currentIndex(), -1);
    form->dblgrupo->setCurrentIndex(form->dblgrupo->findText(u"SERVICOS"_s));
    form->showBrandBox->setChecked(true);
    const QString text = previewed([&] { form->emitClick(); });
    EXPECT_TRUE(text.contains(u"Grupo: SERVICOS"_s));
    EXPECT_TRUE(text.contains(u"00008  INSTALACAO DE PRATELEIRA"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total Geral"_s));
    // The only product of this group is the service, with a stock of 40.
    EXPECT_FALSE(text.contains(u"estoque negativo"_s));  // none listed
    form->dblgrupo->setFocus();
    QTest::keyClick(form->dblgrupo, Qt::Key_Escape);  // every group: the broom's stock is -2
    // The broom is the only product below zero; Juice, at exactly 0, is not counted.
    EXPECT_TRUE(previewed([&] { form->emitClick(); }).contains(u"Produtos com estoque negativo, fora dos totais: 1"_s));
    form->resize(form->sizeHint().expandedTo(form->size()));
    saveScreenshot(*form, u"tfrminvgru1"_s);
}

// Prints the stock at a past date and checks that the waiting label is hidden again however the
// printing ends.
TEST_F(InventoryScreens, RetroactiveInventory) {
    FormHandle<Tfrmretro> form = openScreen<Tfrmretro>();
    ASSERT_TRUE(form);
    activate(*form);
    EXPECT_TRUE(form->maskdatain->hasFocus());
    EXPECT_FALSE(form->lblaguarde->isVisibleTo(form.get()));
    {
        ScriptedDialogs answers{Answer::Ok};
        // The date is checked before the print set-up opens, so the one answer scripted here is
        // for the message.
        form->btnimprimirClick();  // no date
        EXPECT_EQ(answers.texts(), QStringList{u"Data inválida!"_s});
    }
    setTypedDate(form->maskdatain, InventoryDate);
    form->dblgrupo->setCurrentIndex(form->dblgrupo->findText(u"LIMPEZA"_s));
    const QString text = previewed([&] { form->btnimprimirClick(); });
    EXPECT_TRUE(text.contains(u"Inventario de 10/03/2026"_s));
    // The detergent had 30 less the 10 received today, so 20 at the date, and stays on the list.
    EXPECT_TRUE(text.contains(u"000005  DETERGENTE NEUTRO 500ML"_s)) << text.toStdString();
    EXPECT_FALSE(form->lblaguarde->isVisibleTo(form.get()));
    EXPECT_EQ(typedDate(form->maskdatain), QDate());  // cleared when the screen is active again
    // Typed again, because the field was cleared; otherwise the date message would come up in
    // place of the print set-up.
    setTypedDate(form->maskdatain, InventoryDate);
    {
        // No preview is scripted, as cancelling the set-up must end the printing before one opens.
        ScriptedDialogs cancelled{Answer::Cancel};  // the print set-up dismissed
        form->btnimprimirClick();
    }
    EXPECT_FALSE(form->lblaguarde->isVisibleTo(form.get()));
    saveScreenshot(*form, u"tfrmretro"_s);
}

// Prints the movements of one supplier's products between two dates, with the supplier picked by
// key.
TEST_F(InventoryScreens, AnalyticInventory) {
    FormHandle<Tfrmretro1> form = openScreen<Tfrmretro1>();
    ASSERT_TRUE(form);
    activate(*form);
    EXPECT_TRUE(form->activeOnlyBox->isChecked());
    setTypedDate(form->JvDateEdit1, InventoryDate);
    setTypedDate(form->JvDateEdit2, Today);
    {
        StandInScreen picker(u"Tfrmcfor"_s);
        picker.onShow([](Form&) { CodigoSelecionado = North; });
        // The focus has to be in the supplier field first, so that leaving it further down runs
        // its check.
        form->Edit1->setFocus();
        QTest::keyClick(form->Edit1, Qt::Key_F5);
        EXPECT_EQ(picker.timesOpened(), 1);
    }
    activate(*form);
    form->JvDateEdit1->setFocus();  // leaving the supplier field checks it
    EXPECT_EQ(form->StaticText1->text(), u"DISTRIBUIDORA NORTE"_s);
    const QString text = previewed([&] { form->btnimprimirClick(); });
    EXPECT_TRUE(text.contains(u"Inventario Analitico - DISTRIBUIDORA NORTE"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"000004 SUCO DE UVA 1L"_s));
    // The gauge ends at its maximum, so the run got to its last step, and is hidden afterwards.
    // The 3 comes from the fixture's rows for this supplier and may change with them.
    EXPECT_EQ(form->Gauge1->maximum(), 3);
    EXPECT_EQ(form->Gauge1->value(), 3);
    EXPECT_FALSE(form->Gauge1->isVisibleTo(form.get()));
    saveScreenshot(*form, u"tfrmretro1"_s);
}

TEST_F(InventoryScreens, ProductsWithoutStock) {
    // These three products mark the limits of the list: 0.0005 counts as no stock, 0.001 counts as
    // stock, and an empty quantity is not taken as zero. None has a group, so the list must not
    // depend on one.
    db->execute(
        u"insert into produtos (pro_codigo, descricao, qtdatual, referencia) values (201, 'QUASE ZERO', "
        "0.0005, 'QZ')"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (202, 'UM MILESIMO', 0.001)"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao) values (203, 'SEM ESTOQUE INFORMADO')"_s);
    QStringList texts;
    {
        // The report opens its preview while the screen is being opened, so the script has to be
        // in place before openScreen.
        ScriptedModals preview{modalStep<ReportPreview>([&texts](ReportPreview& p) {
            // Gathers the texts of every page. The checks below look for a whole entry in this
            // list, not for part of one.
            for (const Page& page : p.model().pages) texts << page.texts();
            expectHeadingsOverFigures(p);
            // The preview is resized and shown for a picture only when a folder for pictures is
            // set.
            if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
                p.resize(900, 760);
                p.show();
                saveScreenshot(p, u"tfrminvent1"_s);
            }
        })};
        EXPECT_TRUE(openScreen(u"Tfrminvent1"_s).has_value());
    }
    EXPECT_TRUE(texts.contains(u"QUASE ZERO"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"QZ"_s));
    EXPECT_TRUE(texts.contains(u"Referência"_s));
    EXPECT_TRUE(texts.contains(u"SUCO DE UVA 1L"_s));
    // The broom's -2 counts as without stock, like the 0 of Juice.
    EXPECT_TRUE(texts.contains(u"VASSOURA PIACAVA"_s));
    EXPECT_TRUE(texts.contains(u"SUPERMERCADO MODELO LTDA"_s));
    EXPECT_FALSE(texts.contains(u"UM MILESIMO"_s));
    EXPECT_FALSE(texts.contains(u"SEM ESTOQUE INFORMADO"_s));
    EXPECT_FALSE(texts.contains(u"AGUA MINERAL 500ML"_s));
    // Rounded to three places, 0.0005 could appear as 0,001.
    EXPECT_FALSE(texts.contains(u"0,001"_s));  // the stock column stays blank
    // The shared product dataset holds every product again, by description.
    Dataset& products = *dmvend->tblproduto;
    // Without fetching everything, the record count could cover only the rows read so far.
    products.fetchAll();
    // Compared with the table itself, as this test added three products to the fixture's 81.
    EXPECT_EQ(products.recordCount(), db->value(u"select count(*) from produtos"_s).toInt());
    products.first();
    EXPECT_EQ(products.fieldByName(u"DESCRICAO"_s).asString(), u"AGUA MINERAL 500ML"_s);
}

// Opens each entry by its caption and compares the class of the form that comes up. The captions
// must match the menu exactly, with the & that marks the shortcut letter.
TEST_F(InventoryScreens, MenuEntriesOpenTheScreens) {
    const std::pair<const char*, const char*> entries[] = {{"Inventário", "Tfrminvgru1"},
                                                           {"Inven&tário por Grupo e Estoque Mínimo", "Tfrminvgru"},
                                                           {"Inventário Retroativo", "Tfrmretro"},
                                                           {"Inventário Analítico", "Tfrmretro1"}};
    for (const auto& [caption, className] : entries) {
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        QString shown;
        // No answers are scripted, as opening these screens should ask nothing.
        ScriptedDialogs none;
        // Notes the class name of the form that opens, which is compared once the menu call has
        // returned.
        ScriptedModals screen{[&shown](Form& form) { shown = QString::fromLatin1(form.metaObject()->className()); }};
        openMenuScreen(*entry);
        EXPECT_EQ(shown, QString::fromLatin1(className)) << caption;
    }
    // This one is only looked up here; opening it runs the report, which ProductsWithoutStock
    // covers.
    EXPECT_TRUE(isScreenRegistered(u"Tfrminvent1"_s));
}

}  // namespace
