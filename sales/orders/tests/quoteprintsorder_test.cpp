#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/settings/inifile.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/cep.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/screens.h"
#include "sales/orders/frmorcares.h"
#include "sales/orders/quotebooklet.h"
#include "sales/orders/quoteboletos.h"
#include "sales/orders/registration.h"
#include "sales/orders/tests/quotefixture.h"

#include <QFile>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Order 87 (document 1234) closed on credit: a down payment of 50, received,
// and three instalments of 100 owed, as the closing leaves them (entry numbers
// by the trigger).
class ClosedOrder : public QuoteFixture {
protected:
    // The closed order is written by hand, moving no stock.
    ClosedOrder() { exemptFromBooks(Invariant::Stock); }
    static constexpr int Document = 1234, Order = 87;

    void SetUp() override {
        QuoteFixture::SetUp();
        registerSalesOrders();
        storeDocument(Document, Order);
        addLine(Document, Plain, 1, Currency(35));
        const QDate today = shopToday();
        for (int ordem = 0; ordem <= 3; ++ordem)
            db->execute(
                u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_ordem, ctr_debito, "
                "ctr_credito, ctr_data, ctr_vencto, his_codigo) "
                "values (1, null, :orca, :cli, :ordem, :deb, :cred, :hoje, :venc, :ped)"_s,
                {{u"orca"_s, Document},
                 {u"ped"_s, Order},
                 {u"cli"_s, Client},
                 {u"ordem"_s, ordem},
                 {u"deb"_s, ordem == 0 ? 50 : 100},
                 {u"cred"_s, ordem == 0 ? 50 : 0},
                 {u"hoje"_s, today},
                 {u"venc"_s, today.addMonths(ordem)}});
    }
    QStringList titulares() {
        QStringList out;
        for (const QVariantList& r :
             db->query(u"select ctr_titular from receber where orc_numero = :orca order by ctr_ordem"_s,
                       {{u"orca"_s, Document}})
                 .rows)
            out << r[0].toString();
        return out;
    }
    QStringList nossosNumeros() {
        QStringList out;
        for (const QVariantList& r :
             db->query(u"select ctr_nossonum from receber where orc_numero = :orca order by ctr_ordem"_s,
                       {{u"orca"_s, Document}})
                 .rows)
            out << r[0].toString();
        return out;
    }
    QString writeIni(const QString& text) {
        const QString path = database.folder() + u"/carne.ini"_s;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return path;
    }
    // The bank "237" for the credit form, configured for the company.
    void configureBoletos(const QString& banco, const QString& visualizar) {
        db->execute(u"update formapg set banco = :b, carteira = '09', convenio = '1234567' where fpg_codigo = 2"_s,
                    {{u"b"_s, banco}});
        db->execute(
            u"insert into confboleto (empresa, banco, carteira, convenio, agencia, digagencia, conta, digconta, "
            "codcedente, digitocodced, impressora, visualizar) values (1, :b, '09', '1234567', '1234', '5', "
            "'12345', '6', '1234567', '0', '', :v)"_s,
            {{u"b"_s, banco}, {u"v"_s, visualizar}});
    }
    // The reseller screen with the order just closed.
    FormHandle<Tfrmorcares> closedOnScreen() {
        FormHandle<Tfrmorcares> form = openScreen<Tfrmorcares>();
        form->EmpresaImpressao = 1;
        form->NumeroImpressao = Document;
        form->PedidoImpressao = Order;
        dmvend->tblempresa->refresh();
        return form;
    }
};

TEST_F(ClosedOrder, TheBookletNumbersTheInstalmentsAsItPrints) {
    const QList<BookletSheet> sheets = bookletSheets(*db, 1, Document, QuoteVariant::Reseller);
    ASSERT_EQ(sheets.size(), 4);
    EXPECT_TRUE(titulares().join(QString()).isEmpty());  // nothing written before the print goes ahead
    storeBookletLabels(*db, 1, sheets);
    EXPECT_EQ(titulares(), (QStringList{u"Entrada"_s, u"01/03"_s, u"02/03"_s, u"03/03"_s}));
    EXPECT_EQ(bookletSheets(*db, 1, Document, QuoteVariant::Furniture)[0].receivable.titular, u"ENTRADA"_s);

    QuotePrintData d = readQuotePrintData(*db, 1, Document, Order);
    const TextReport report =
        GeraCarne(IniFile(writeIni(u"[CARNE]\nLINHAS=12\nCOLUNAS=80\nLPP=6\nPRESTA1LIN=3\nPRESTA1COL=5\n"
                                   "PRESTA2LIN=4\nPRESTA2COL=40\nVENC1LIN=5\nVENC1COL=2\n"_s)),
                  sheets, d, QuoteVariant::Reseller);
    ASSERT_EQ(report.pageCount(), 4);
    EXPECT_EQ(report.settings().pageLines, 12);
    EXPECT_EQ(report.settings().linesPerInch, 6);
    const QStringList first = report.previewPages()[0].split(u'\n');
    EXPECT_EQ(first[2].mid(4, 7), u"ENTRADA"_s);
    EXPECT_EQ(first[3].mid(39), u"Entrada - "_s + zeroPadded(sheets[0].receivable.lcto, 6));
    const QStringList second = report.previewPages()[1].split(u'\n');
    EXPECT_EQ(second[2].mid(4, 5), u"01/03"_s);
    EXPECT_EQ(second[3].mid(39), u"01/03 - "_s + zeroPadded(sheets[1].receivable.lcto, 6));
    const QDate due = shopToday().addMonths(1);
    EXPECT_EQ(second[4], u" %1      %2       %3"_s.arg(due.day(), 2, 10, QChar(u'0'))
                             .arg(due.month(), 2, 10, QChar(u'0'))
                             .arg(due.year()));
}

TEST_F(ClosedOrder, WithoutACarneSectionEverythingIsAtLineOneColumnOne) {
    const QList<BookletSheet> sheets = bookletSheets(*db, 1, Document, QuoteVariant::Reseller);
    const TextReport report = GeraCarne(IniFile(writeIni(u"[BANCO]\n"_s)), sheets,
                                        readQuotePrintData(*db, 1, Document, Order), QuoteVariant::Reseller);
    EXPECT_EQ(report.settings().pageLines, 1);
    EXPECT_EQ(report.settings().columns, 1);
    EXPECT_EQ(report.settings().linesPerInch, 8);
    for (const QString& page : report.previewPages()) EXPECT_EQ(page.count(u'\n'), 0) << page.toStdString();
    EXPECT_THROW(GeraCarne(IniFile(writeIni(u"[CARNE]\nLINHAS=doze\n"_s)), sheets, {}, QuoteVariant::Reseller),
                 std::runtime_error);
}

TEST_F(ClosedOrder, TheRollBookletSplitsALongNameAfter24Characters) {
    QuotePrintData d = readQuotePrintData(*db, 1, Document, Order);
    d.nome = u"ANTONIO CARLOS DE OLIVEIRA SAN"_s;
    const QList<BookletSheet> sheets = bookletSheets(*db, 1, Document, QuoteVariant::Reseller);
    const QStringList lines = GeraCarneBobina(sheets[1], d, u"X"_s);
    EXPECT_EQ(lines[0], u"\x1b!\t"_s);
    EXPECT_TRUE(lines.contains(u"Cliente:00005-ANTONIO CARLOS DE OLIVEI"_s));
    EXPECT_TRUE(lines.contains(u"              RA SAN"_s));
    EXPECT_TRUE(lines.contains(u"Parcela   : 01/03"_s));
    EXPECT_TRUE(GeraCarneBobina(sheets[0], d, u"X"_s).contains(u"Parcela   : ENTRADA"_s));
    EXPECT_EQ(CentralizaLinha(u" ABC "_s), QString(19, u' ') + u"ABC"_s + QString(19, u' '));
}

// A boleto for each instalment still owed; the down payment, received at
// the closing, gets none.
TEST_F(ClosedOrder, BoletoNumbersByBankAndTheirSending) {
    QuoteBoletos boletos = readQuoteBoletos(*db, 1, Document);
    EXPECT_FALSE(boletos.config.found);
    QStringList numbers;
    for (const auto& r : boletos.receivables) numbers << r.nossoNumero;
    EXPECT_EQ(numbers, (QStringList{u"001234001"_s, u"001234002"_s, u"001234003"_s}));

    configureBoletos(u"001"_s, u"N"_s);
    boletos = readQuoteBoletos(*db, 1, Document);
    ASSERT_TRUE(boletos.config.found);
    EXPECT_EQ(boletos.receivables[1].nossoNumero, u"123456700001234002"_s);

    const QDate yesterday = shopToday().addDays(-1);
    storeBoletoNumbers(*db, 1, boletos, yesterday);
    storeBoletoNumbers(*db, 1, boletos, shopToday());
    EXPECT_EQ(nossosNumeros(), (QStringList{QString(), u"123456700001234001"_s, u"123456700001234002"_s,
                                            u"123456700001234003"_s}));
    EXPECT_EQ(db->value(u"select count(*) from receber where orc_numero = :orca and ctr_envio = cast(shop_now() as date)"_s,
                        {{u"orca"_s, Document}})
                  .toInt(),
              3);
}

TEST_F(ClosedOrder, LaserBoletosWithPreviewShowTheChain) {
    configureBoletos(u"237"_s, u"S"_s);
    db->execute(u"update empresa set emp_bolnanota = 'L', emp_cgc = '11222333000181' where emp_empresa = 1"_s);
    db->execute(u"update cliente set cli_cpf = '12345678909', cli_cobcep = '13010-000' where cli_codigo = :c"_s,
                {{u"c"_s, Client}});
    auto form = closedOnScreen();
    QStringList pages;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& preview) {
        for (const Page& page : preview.model().pages) pages << page.texts().join(u'|');
        preview.close();
    })};
    form->ImprimeBoletos();
    ASSERT_EQ(pages.size(), 3);
    // "Número do Documento": the order and the instalment the boleto asks for.
    for (int instalment = 1; instalment <= 3; ++instalment)
        EXPECT_TRUE(pages[instalment - 1].contains(u"|87/0%1|"_s.arg(instalment)))
            << pages[instalment - 1].toStdString();
    EXPECT_EQ(nossosNumeros(), (QStringList{QString(), u"001234001"_s, u"001234002"_s, u"001234003"_s}));
}

TEST_F(ClosedOrder, PrePrintedBoletosWriteNothingWhenThePrintIsCancelled) {
    db->execute(u"update empresa set emp_bolnanota = 'I' where emp_empresa = 1"_s);
    db->execute(u"update cliente set cli_cobcep = '13010-000' where cli_codigo = :c"_s, {{u"c"_s, Client}});
    auto form = closedOnScreen();
    {
        ScriptedDialogs answers{Answer::Cancel};  // the print dialog
        form->ImprimeBoletos();
    }
    EXPECT_TRUE(nossosNumeros().join(QString()).isEmpty());
}

// A boleto asks for what is still owed: the second instalment, 40,00 of it
// paid, gets a boleto of 60,00, on the laser print and on the forms alike.
TEST_F(ClosedOrder, APartPaidInstalmentsBoletoAsksForWhatIsStillOwed) {
    configureBoletos(u"237"_s, u"S"_s);
    db->execute(u"update empresa set emp_bolnanota = 'L', emp_cgc = '11222333000181' where emp_empresa = 1"_s);
    db->execute(u"update cliente set cli_cpf = '12345678909', cli_cobcep = '1301000' where cli_codigo = :c"_s,
                {{u"c"_s, Client}});
    db->execute(u"update receber set ctr_credito = 40 where orc_numero = :orca and ctr_ordem = 2"_s,
                {{u"orca"_s, Document}});
    auto form = closedOnScreen();
    QStringList pages;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& preview) {
        for (const Page& page : preview.model().pages) pages << page.texts().join(u'|');
        preview.close();
    })};
    form->ImprimeBoletos();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(u"100,00"_s));
    EXPECT_TRUE(pages[1].contains(u"60,00"_s)) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains(u"100,00"_s));
    EXPECT_TRUE(pages[1].contains(u"01301-000"_s));  // a CEP kept without its leading zero

    const QStringList forms = boletosOnForms(readQuoteBoletos(*db, 1, Document), shopToday()).previewPages();
    ASSERT_EQ(forms.size(), 3);
    EXPECT_TRUE(forms[1].contains(u"60,00"_s));
    EXPECT_TRUE(forms[1].contains(u"CEP 01301-000 12345678909"_s));
}

// The bank refuses a title without the payer's CEP: the boletos are refused
// naming the customer, before any is numbered.
TEST_F(ClosedOrder, BoletosOfAPayerWithoutACepAreRefusedByNameAndNotNumbered) {
    configureBoletos(u"237"_s, u"S"_s);
    for (const QString& kind : {u"L"_s, u"I"_s}) {
        db->execute(u"update empresa set emp_bolnanota = :k where emp_empresa = 1"_s, {{u"k"_s, kind}});
        auto form = closedOnScreen();
        ScriptedDialogs answers{Answer::Ok};
        form->ImprimeBoletos();
        EXPECT_EQ(answers.texts(), QStringList{missingCepMessage({u"MARIA DA SILVA"_s})}) << kind.toStdString();
        EXPECT_TRUE(nossosNumeros().join(QString()).isEmpty());
    }
}

TEST_F(ClosedOrder, ThePreviewsSendOpensTheMailScreenWithTheCompanysTexts) {
    db->execute(
        u"update empresa set emp_fantasia = 'MATERIAIS SOL', emp_telefone = '4444-5555' where emp_empresa = 1"_s);
    auto form = closedOnScreen();
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, 1);
    bool opened = false;
    ScriptedModals modals{modalStep<Tfrmsendmail>([&](Tfrmsendmail& mail) {
        opened = true;
        mail.close();
    })};
    form->RLPreviewSetup1Send(PageModel{});
    EXPECT_TRUE(opened);
    EXPECT_EQ(TextoEmail, u"Prezado Cliente, em anexo orçamento conforme solicitação!"_s);
    EXPECT_EQ(MensagemEmail, u"MATERIAIS SOL"_s);
    EXPECT_EQ(SaudacaoEmail, u"4444-5555"_s);
}

TEST_F(ClosedOrder, TheOrderFormsPreviewSendsTheOrderByMail) {
    db->execute(
        u"update empresa set sonota = 'N', emp_tipopedido = 2, emp_bolnanota = 'N', emp_carne = 'N' "
        "where emp_empresa = 1"_s);
    gTipoLoja = u"COME"_s;
    auto form = closedOnScreen();
    bool mailed = false;
    ScriptedDialogs answers{Answer::Yes};
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) {
                              preview.sendClick();
                              preview.close();
                          }),
                          modalStep<Tfrmsendmail>([&](Tfrmsendmail& mail) {
                              mailed = true;
                              mail.close();
                          })};
    form->ImprimePedido();
    EXPECT_TRUE(mailed);
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
}

TEST_F(ClosedOrder, TheBookletIsOfferedForACreditFormAndNumberedWhenPrinted) {
    db->execute(
        u"update empresa set sonota = 'S', emp_bolnanota = 'N', emp_carne = 'S', emp_tipopedido = 1 "
        "where emp_empresa = 1"_s);
    auto form = closedOnScreen();
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};  // the booklet, the print dialog
    ScriptedModals modals{modalStep<TextPreview>([](TextPreview& preview) { preview.close(); })};
    form->ImprimePedido();
    EXPECT_EQ(answers.shown()[0].title, u"Carnê de pagamento"_s);
    EXPECT_EQ(titulares(), (QStringList{u"Entrada"_s, u"01/03"_s, u"02/03"_s, u"03/03"_s}));
}

TEST_F(ClosedOrder, TheLowerCaseBemaModelSkipsTheLibrary) {
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "a default printer would print";
    db->execute(u"update empresa set sonota = 'N', emp_tipopedido = 3, emp_bolnanota = 'N' where emp_empresa = 1"_s);
    const QString usb = database.folder() + u"/bematech.prn"_s;
    gBobinaUsb = usb;
    auto form = closedOnScreen();
    {
        // The other models' route: twice to the default printer, which is missing.
        gBobinaM = u"bema"_s;
        ScriptedDialogs answers{Answer::Yes, Answer::Ok, Answer::Ok};
        form->ImprimePedido();
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Deseja imprimir o pedido?"_s, u"Erro ao imprimir"_s, u"Erro ao imprimir"_s}));
        EXPECT_FALSE(QFile::exists(usb));
    }
    gBobinaM = u"BEMA"_s;
    ScriptedDialogs answers{Answer::Yes};
    form->ImprimePedido();
    QFile printed(usb);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains("Solicitacao:000087"));
}

}  // namespace
