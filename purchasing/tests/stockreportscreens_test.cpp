// The stock report screens driven as the operator does, and their menu
// entries.

#include "app/globals.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "app/testing/reportsheet.h"
#include "app/testing/standinscreen.h"
#include "platform/clock/shopclock.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"
#include "purchasing/frmconfest.h"
#include "purchasing/frmexpro.h"
#include "purchasing/frmregprod.h"
#include "purchasing/frmsemmov.h"
#include "purchasing/registration.h"
#include "purchasing/tests/stockreportfixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Opens the real forms over the fixture's data and answers their dialogs and previews from
// scripts. A script has to exist before the call that raises the dialog, since the call does not
// return until it has been answered.
class StockReportScreens : public StockReportFixture {
protected:
    // Its receipts, sales and counts are written by hand, the stock not moved with them.
    StockReportScreens() { exemptFromBooks(Invariant::Stock); }
    void SetUp() override {
        StockReportFixture::SetUp();
        // Registers the module's screens by name; the menu test checks those registrations.
        registerPurchasing();
    }
    // What the text preview showed after the set-up dialog was confirmed.
    static QString previewedAfter(const std::function<void()>& print, const QString& setupCaption) {
        QString shown;
        ScriptedDialogs answers{Answer::Ok};
        // The text is copied out while the preview is open, since the step runs inside print().
        ScriptedModals preview{modalStep<TextPreview>([&](TextPreview& p) { shown = p.shownText(); })};
        print();
        EXPECT_EQ(answers.shown().size(), 1u);
        // EXPECT_EQ does not stop the function, and ASSERT_EQ cannot be used in one that returns a
        // value, so the size is checked again before indexing.
        if (!answers.shown().empty()) EXPECT_EQ(answers.shown()[0].title, setupCaption);
        return shown;
    }
};

TEST_F(StockReportScreens, TheConferenceClearsItsStartDateWhenActiveAgain) {
    FormHandle<Tfrmconfest> form = openScreen<Tfrmconfest>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->maskdatain->text().trimmed().isEmpty());
    form->maskdatain->setDate(march(1));
    form->JvDateEdit1->setDate(march(31));
    const QString shown = previewedAfter([&] { form->BitBtn1Click(); }, u"Configuração"_s);
    EXPECT_TRUE(shown.contains(u"Produtos movimentados de 01/03/2026 a 31/03/2026"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"000001  ARROZ"_s));
    // The date is set again so that the blank seen after reactivation can only come from the form
    // being shown.
    form->maskdatain->setDate(march(1));
    // The other screen takes the front, which makes showScreen below a real return to the
    // conference. Its handle stays alive until the end of the test.
    FormHandle<Tfrmsemmov> other = openScreen<Tfrmsemmov>();
    showScreen(*form);
    EXPECT_TRUE(form->maskdatain->text().trimmed().isEmpty());
    {
        // The missing date must raise exactly one message; no preview step is scripted here.
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn1Click();  // no start date
        ASSERT_EQ(answers.shown().size(), 1u);
    }
    form->maskdatain->setDate(march(1));
    saveScreenshot(*form, u"tfrmconfest"_s);
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
}

// "Print to file" chosen in the set-up dialog: the conference goes into
// that PDF at once, with no preview to print from again; its text reads back.
TEST_F(StockReportScreens, TheConferencePrintedToAFileIsWrittenThere) {
    FormHandle<Tfrmconfest> form = openScreen<Tfrmconfest>();
    form->maskdatain->setDate(march(1));
    form->JvDateEdit1->setDate(march(31));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"conferencia.pdf"_s);
    {
        // Giving a path as the answer, in place of Answer::Ok, chooses printing to that file.
        ScriptedDialogs answers{pdf};
        // An empty script: the test supplies no step for a preview window.
        ScriptedModals noPreview;
        // Goes through the button itself, so the connection from button to handler is covered as
        // well, unlike the tests that call the handler directly.
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(answers.shown().size(), 1u);
    }
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"Produtos movimentados de 01/03/2026 a 31/03/2026"_s)) << printed.toStdString();
    // Text read back from the PDF has one blank between code and name, where the text preview has
    // two.
    EXPECT_TRUE(printed.contains(u"000001 ARROZ"_s)) << printed.toStdString();
}

TEST_F(StockReportScreens, WithoutMovementPreviewsTheBandedReport) {
    FormHandle<Tfrmsemmov> form = openScreen<Tfrmsemmov>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Edit1->text(), u"0"_s);
    // The field accepts letters, so the number is checked when the button is pressed and the
    // message quotes what was typed.
    form->Edit1->setText(u"x"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn1Click();
        EXPECT_EQ(answers.texts(), QStringList{u"'x' não é um valor inteiro válido"_s});
    }
    // The screen goes by the shop's clock and not by a fixed date, so the sale is moved to the
    // clock's current day to make FEIJAO count as sold today.
    db->execute(u"update orcamento set orc_data = cast(shop_now() as date) where orc_numero = 8"_s);  // FEIJAO sold today
    form->Edit1->setText(u"0"_s);
    QStringList texts;
    {
        // The page texts, heading check and screenshot all need the live preview, so they are done
        // inside the modal step.
        ScriptedModals preview{modalStep<ReportPreview>([&](ReportPreview& p) {
            for (const Page& page : p.model().pages) texts << page.texts();
            expectHeadingsOverFigures(p);
            p.resize(1280, 800);
            saveScreenshot(p, u"tqrmdsemmov"_s);
        })};
        form->BitBtn1Click();
    }
    // With 0 days, VELA's sale of 05/01 keeps it on the list while a sale made today takes FEIJAO
    // off it.
    EXPECT_TRUE(texts.contains(u"VELA"_s));
    EXPECT_FALSE(texts.contains(u"FEIJAO"_s));
    // The progress bar has to be back at zero once the report is done.
    EXPECT_EQ(form->pb->value(), 0);
    saveScreenshot(*form, u"tfrmsemmov"_s);
}

TEST_F(StockReportScreens, TheExtractFindsTheProductByCodeOrReference) {
    FormHandle<Tfrmexpro> form = openScreen<Tfrmexpro>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u"Extrato da Movimentação dos Produtos"_s);
    form->JvDateEdit1->setDate(march(1));
    form->JvDateEdit2->setDate(march(31));
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnimprimirClick();  // no product
        EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado!"_s});
        EXPECT_EQ(answers.shown()[0].title, u"Atenção!"_s);
    }
    db->execute(u"update produtos set referencia = 'REF-9' where pro_codigo = 1"_s);
    // This global decides how the typed text is looked up: "S" finds the product by reference, "N"
    // by code. It outlives the form, so the test puts "N" back before going on.
    gCompraRef = u"S"_s;
    form->Edit2->setText(u"REF-9"_s);
    EXPECT_TRUE(form->Edit2Exit());
    EXPECT_EQ(form->Label14->text(), u"ARROZ"_s);
    const QString shown = previewedAfter([&] { form->btnimprimirClick(); }, u"Setup do Relatório"_s);
    EXPECT_TRUE(shown.contains(u"Movimentacao do produto: ARROZ"_s)) << shown.toStdString();
    // Stored as "JOÃO"; the printed extract drops the accent.
    EXPECT_TRUE(shown.contains(u"JOAO DA SILVA"_s));
    gCompraRef = u"N"_s;
    {
        ScriptedDialogs answers{Answer::Ok};
        // The same text that was found a moment ago is now refused, because only the global has
        // changed.
        EXPECT_FALSE(form->Edit2Exit());  // "REF-9" is no code
    }
    StandInScreen lookup(u"Tfrmcpro"_s);
    // The lookup screen hands its choice back through a global, which the form then copies into
    // the edit. Leaving the edit is still what validates the code.
    lookup.onShow([](Form&) { TextoSelecionado = u"5"_s; });
    form->BitBtn1Click();
    EXPECT_EQ(form->Edit2->text(), u"5"_s);
    EXPECT_TRUE(form->Edit2Exit());
    saveScreenshot(*form, u"tfrmexpro"_s);
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
}

// An order closed with no CFOP moved the stock: the extract counts it and
// ends on the stock the product holds.
TEST_F(StockReportScreens, TheExtractEndsOnTheStockAfterAnOrderClosedWithoutACfop) {
    // The null CFOP is the case under test. Order 43 is given explicitly so that it can be found
    // on the page as 000043, and 15 - 4 = 11 is the expected end.
    sale({12, march(21), u"O"_s, {}, {}, {}, 43}, Rice, {4});  // after the last count, of 15
    FormHandle<Tfrmexpro> form = openScreen<Tfrmexpro>();
    ASSERT_TRUE(form);
    form->JvDateEdit1->setDate(march(1));
    form->JvDateEdit2->setDate(march(31));
    form->Edit2->setText(QString::number(Rice));
    // Leaving the field is what resolves the typed code, so printing would have no product if this
    // failed.
    ASSERT_TRUE(form->Edit2Exit());
    const QString shown = previewedAfter([&] { form->btnimprimirClick(); }, u"Setup do Relatório"_s);
    EXPECT_TRUE(shown.contains(u"000043"_s)) << shown.toStdString();
    const QString balance = lineWith(shown, u"Saldo Atual"_s);
    EXPECT_TRUE(balance.endsWith(u"11,000"_s)) << balance.toStdString();
}

// A product registered without stock receives its first goods today: the
// register, run on today as it opens, lists the receipt as an entry.
TEST_F(StockReportScreens, TheChangeRegisterListsTodaysFirstReceiptAsAnEntry) {
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo) values (60, 'MILHO', 1)"_s);
    storeHeader();
    // Goes through the receipt fixture's own commit instead of the direct inserts of receipt(), so
    // the log row comes from the code being exercised and not from logRow.
    commit(line(60, 1, Currency(5), Currency(6)));
    FormHandle<Tfrmregprod> form = openScreen<Tfrmregprod>();
    ASSERT_TRUE(form);
    // The end time opens at the last second of the day, so a receipt made at any hour today is
    // within the range.
    EXPECT_EQ(form->MaskEdit2->text(), u"23:59:59"_s);
    form->JvDateEdit1->setDate(shopToday());
    form->JvDateEdit2->setDate(shopToday());
    form->Edit2->setText(u"60"_s);
    EXPECT_TRUE(form->Edit2Exit());
    const QString shown = previewedAfter([&] { form->btnimprimirClick(); }, u"Setup do Relatório"_s);
    const QString entry = lineWith(shown, u"Entrada"_s).simplified();
    // Stock before 0, change 0 - 5 = -5, stock after 5. The earlier stock must be a zero and not a
    // null, otherwise the row would not be called an entry.
    EXPECT_TRUE(entry.endsWith(u"0,000 -5,000 5,000 Entrada"_s)) << shown.toStdString();
}

TEST_F(StockReportScreens, TheChangeRegisterTakesTwoMomentsAndAProduct) {
    // 09:15 on the end day: the row is found because the end time below is 23:59:59.
    logRow(Rice, QDateTime(march(2), QTime(9, 15)), 10, 30);
    FormHandle<Tfrmregprod> form = openScreen<Tfrmregprod>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->MaskEdit1->text(), u"00:00:00"_s);
    form->JvDateEdit1->setDate(march(1));
    form->JvDateEdit2->setDate(march(2));
    form->MaskEdit2->setStoredText(u"23:59:59"_s);
    form->Edit2->setText(u"1"_s);
    EXPECT_TRUE(form->Edit2Exit());
    EXPECT_EQ(form->Label14->text(), u"ARROZ"_s);
    const QString shown = previewedAfter([&] { form->btnimprimirClick(); }, u"Setup do Relatório"_s);
    EXPECT_TRUE(shown.contains(u"Periodo de movimentacao 01/03/2026 00:00:00 a 02/03/2026 23:59:59"_s))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Entrada"_s));
    // Fits the mask but is no time of day, so it is refused when printing, with one message
    // quoting the text.
    form->MaskEdit2->setStoredText(u"25:00:00"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnimprimirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"'25:00:00' não é uma hora válida"_s});
    }
    // An unknown code is refused on leaving the field, and a dialog is scripted for the message.
    form->Edit2->setText(u"999"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_FALSE(form->Edit2Exit());
    }
    StandInScreen lookup(u"Tfrmcpro"_s);
    // This form takes the choice from ProdutoSelecionado, whereas the extract reads
    // TextoSelecionado.
    lookup.onShow([](Form&) { ProdutoSelecionado = u"6"_s; });
    form->BitBtn1Click();
    EXPECT_EQ(form->Edit2->text(), u"6"_s);
    EXPECT_TRUE(form->Edit2Exit());
    saveScreenshot(*form, u"tfrmregprod"_s);
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
}

TEST_F(StockReportScreens, MenuEntriesOpenTheScreens) {
    // Captions must match the menu exactly, including the & that marks the shortcut key. They hold
    // accents and are decoded as UTF-8; the class names are plain ASCII.
    const std::pair<const char*, const char*> entries[] = {{"Conferência do Estoque", "Tfrmconfest"},
                                                           {"Produtos Sem &Movimento", "Tfrmsemmov"},
                                                           {"Extrato da Movimentação de Produtos", "Tfrmexpro"},
                                                           {"Registro da Movimentação de Produtos", "Tfrmregprod"}};
    for (const auto& [caption, className] : entries) {
        EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(className))) << className;
        // Takes the place of the real screen under the same class name, so opening the entry can
        // be counted without running the form.
        StandInScreen standIn(QString::fromLatin1(className));
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << caption;
    }
    // Being modeless, the conference can lose and regain the front while open, which is the
    // situation its start date test covers.
    EXPECT_EQ(menuEntry(u"Conferência do Estoque"_s)->opening, Opening::Modeless);
}

}  // namespace
