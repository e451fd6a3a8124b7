/*
 * Checks what booklets, boletos and order forms print for an order closed on credit, and what
 * printing writes back to the database. ClosedOrder stores the order and its receivables; each
 * screen test then sets the company, payment form or client rows that choose the route, opens the
 * screen with closedOnScreen() and calls its print methods. Those rows are changed before the
 * screen opens, because closedOnScreen() refreshes the company table. Scripted dialogs and modals
 * must exist before the print call, since they answer what it opens. Results are read from the
 * previews and from the receber and boleto tables.
 */
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "boleto/banks/registration.h"
#include "boleto/screens/tests/printedboleto.h"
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
    // Both numbers turn up in expected texts: the order as Solicitacao:000087 on the roll and as
    // 87/01 on the first instalment's boleto.
    static constexpr int Document = 1234, Order = 87;

    void SetUp() override {
        // The base comes first: the inserts below need its database, client and products.
        QuoteFixture::SetUp();
        registerSalesOrders();
        storeDocument(Document, Order);
        // 35 at the default price of 10 is 350, the same as the receivables below: 50 + 3 x 100.
        addLine(Document, Plain, 1, Currency(35));
        // Read once, so that the four due dates count from the same day.
        const QDate today = shopToday();
        // Row 0 is the down payment, debit and credit both 50 and due today; rows 1 to 3 owe 100
        // each and fall due that many months later. his_codigo carries the order number.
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
    // One entry for each receivable in ctr_ordem order, so index 0 is the down payment and index n
    // the nth instalment. A null label reads as an empty string, which is why the tests join the
    // list to see that nothing was written.
    QStringList titulares() {
        QStringList out;
        for (const QVariantList& r :
             db->query(u"select ctr_titular from receber where orc_numero = :orca order by ctr_ordem"_s,
                       {{u"orca"_s, Document}})
                 .rows)
            out << r[0].toString();
        return out;
    }
    // Ordered like titulares(); the first entry stays empty as long as the down payment has no
    // boleto.
    QStringList nossosNumeros() {
        QStringList out;
        for (const QVariantList& r :
             db->query(u"select ctr_nossonum from receber where orc_numero = :orca order by ctr_ordem"_s,
                       {{u"orca"_s, Document}})
                 .rows)
            out << r[0].toString();
        return out;
    }
    // Each call overwrites the same file in the database's folder. The QFile closes as the
    // function returns, so the text is on disk before the caller reads the path.
    QString writeIni(const QString& text) {
        const QString path = database.folder() + u"/carne.ini"_s;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return path;
    }
    // The account `banco`, `carteira`, `convenio` for the credit form,
    // configured for the company, its nosso número going on from
    // `sequencia`; the client billed at an address the bank takes.
    void configureBoletos(const QString& banco, const QString& visualizar, const QString& carteira = u"09"_s,
                          const QString& convenio = u"1234567"_s, int sequencia = 0) {
        // Form 2 is OnAccount, the one storeDocument() gives the order by default. Bank, carteira
        // and convenio are written alike here and in confboleto below, so that form and account
        // name the same thing.
        db->execute(u"update formapg set banco = :b, carteira = :c, convenio = :v where fpg_codigo = 2"_s,
                    {{u"b"_s, banco}, {u"c"_s, carteira}, {u"v"_s, convenio}});
        // sequencia is the last number used: from 0 the first boleto is 1, from 100 it is 101.
        db->execute(
            u"insert into confboleto (empresa, banco, carteira, convenio, agencia, digagencia, conta, digconta, "
            "codcedente, digitocodced, impressora, visualizar, sequencia) values (1, :b, :c, :v, '3040', '1', "
            "'12345', '6', '998877', '1', '', :vis, :seq)"_s,
            {{u"b"_s, banco}, {u"c"_s, carteira}, {u"v"_s, convenio}, {u"vis"_s, visualizar}, {u"seq"_s, sequencia}});
        // Sets a complete billing address, so a test that wants another CEP, or none, must change
        // it after this call.
        db->execute(
            u"update cliente set cli_cpf = '12345678909', cli_codend = 'RUA DA COBRANCA 5', cli_cobbairro = 'CENTRO', "
            "cli_cobcep = '13010-000', cli_codestado = 'SP', cli_estado = 'SP' where cli_codigo = :c"_s,
            {{u"c"_s, Client}});
        db->execute(u"update empresa set emp_cgc = '11222333000181' where emp_empresa = 1"_s);
    }
    // 40,00 paid on the second instalment, written into the receivable as
    // no payment screen leaves it (they split the rest off): its boleto for
    // what is still owed stands for a debt the books do not see open.
    void payFortyOnTheSecond() {
        // The credit is set, not added to: 100 - 40 leaves 60 owed, and a second call would change
        // nothing.
        db->execute(u"update receber set ctr_credito = 40 where orc_numero = :orca and ctr_ordem = 2"_s,
                    {{u"orca"_s, Document}});
        exemptFromBooks(Invariant::LiveBoletos);
    }
    // The boletos issued, by number: number and state each.
    QString issued() {
        // A cancelled second boleto, for example, gives 1E,2C,3E. The inner query sorts the rows
        // before list() joins them; with no boletos the list is null and reads as an empty string.
        return db->value(u"select list(bol_boleto || bol_status, ',') from (select bol_boleto, bol_status from boleto "
                         "order by id_boleto)"_s)
            .toString();
    }
    // The reseller screen with the order just closed.
    FormHandle<Tfrmorcares> closedOnScreen() {
        // The three fields tell the print methods which company, document and order to take, as
        // nothing is closed on this screen.
        FormHandle<Tfrmorcares> form = openScreen<Tfrmorcares>();
        form->EmpresaImpressao = 1;
        form->NumeroImpressao = Document;
        form->PedidoImpressao = Order;
        // The tests change the company by SQL, past this table; without the refresh its record
        // could still hold the old settings.
        dmvend->tblempresa->refresh();
        return form;
    }
};

TEST_F(ClosedOrder, TheBookletNumbersTheInstalmentsAsItPrints) {
    // Four sheets, as the down payment gets one too, although it is already paid.
    const QList<BookletSheet> sheets = bookletSheets(*db, 1, Document, QuoteVariant::Reseller);
    ASSERT_EQ(sheets.size(), 4);
    EXPECT_TRUE(titulares().join(QString()).isEmpty());  // nothing written before the print goes ahead
    storeBookletLabels(*db, 1, sheets);
    EXPECT_EQ(titulares(), (QStringList{u"Entrada"_s, u"01/03"_s, u"02/03"_s, u"03/03"_s}));
    // The label follows the variant asked for, even now that the reseller's spelling is stored.
    EXPECT_EQ(bookletSheets(*db, 1, Document, QuoteVariant::Furniture)[0].receivable.titular, u"ENTRADA"_s);

    QuotePrintData d = readQuotePrintData(*db, 1, Document, Order);
    // Lines and columns in the file count from 1 and the strings below from 0: PRESTA1LIN=3 with
    // PRESTA1COL=5 is index 2, offset 4, and PRESTA2LIN=4 with PRESTA2COL=40 is index 3, offset
    // 39.
    const TextReport report =
        GeraCarne(IniFile(writeIni(u"[CARNE]\nLINHAS=12\nCOLUNAS=80\nLPP=6\nPRESTA1LIN=3\nPRESTA1COL=5\n"
                                   "PRESTA2LIN=4\nPRESTA2COL=40\nVENC1LIN=5\nVENC1COL=2\n"_s)),
                  sheets, d, QuoteVariant::Reseller);
    ASSERT_EQ(report.pageCount(), 4);
    EXPECT_EQ(report.settings().pageLines, 12);
    EXPECT_EQ(report.settings().linesPerInch, 6);
    const QStringList first = report.previewPages()[0].split(u'\n');
    // The first position prints the down payment in capitals even for the reseller; the second
    // keeps the stored spelling and adds the entry number, padded to six digits.
    EXPECT_EQ(first[2].mid(4, 7), u"ENTRADA"_s);
    EXPECT_EQ(first[3].mid(39), u"Entrada - "_s + zeroPadded(sheets[0].receivable.lcto, 6));
    const QStringList second = report.previewPages()[1].split(u'\n');
    EXPECT_EQ(second[2].mid(4, 5), u"01/03"_s);
    EXPECT_EQ(second[3].mid(39), u"01/03 - "_s + zeroPadded(sheets[1].receivable.lcto, 6));
    const QDate due = shopToday().addMonths(1);
    // VENC1COL=2 leaves one blank before the day. The whole line is compared, so nothing else may
    // print on it.
    EXPECT_EQ(second[4], u" %1      %2       %3"_s.arg(due.day(), 2, 10, QChar(u'0'))
                             .arg(due.month(), 2, 10, QChar(u'0'))
                             .arg(due.year()));
}

TEST_F(ClosedOrder, WithoutACarneSectionEverythingIsAtLineOneColumnOne) {
    const QList<BookletSheet> sheets = bookletSheets(*db, 1, Document, QuoteVariant::Reseller);
    const TextReport report = GeraCarne(IniFile(writeIni(u"[BANCO]\n"_s)), sheets,
                                        readQuotePrintData(*db, 1, Document, Order), QuoteVariant::Reseller);
    // The missing section gives one line, one column and 8 lines per inch. Every field then lands
    // on the same spot, so a page holds no line break.
    EXPECT_EQ(report.settings().pageLines, 1);
    EXPECT_EQ(report.settings().columns, 1);
    EXPECT_EQ(report.settings().linesPerInch, 8);
    for (const QString& page : report.previewPages()) EXPECT_EQ(page.count(u'\n'), 0) << page.toStdString();
    // A missing value has a default, but one that is not a number throws.
    EXPECT_THROW(GeraCarne(IniFile(writeIni(u"[CARNE]\nLINHAS=doze\n"_s)), sheets, {}, QuoteVariant::Reseller),
                 std::runtime_error);
}

TEST_F(ClosedOrder, TheRollBookletSplitsALongNameAfter24Characters) {
    QuotePrintData d = readQuotePrintData(*db, 1, Document, Order);
    d.nome = u"ANTONIO CARLOS DE OLIVEIRA SAN"_s;
    const QList<BookletSheet> sheets = bookletSheets(*db, 1, Document, QuoteVariant::Reseller);
    const QStringList lines = GeraCarneBobina(sheets[1], d, u"X"_s);
    EXPECT_EQ(lines[0], u"\x1b!\t"_s);
    // The first 24 characters end inside the surname; the six left over go on a line of their own,
    // indented by 14, the width of "Cliente:00005-".
    EXPECT_TRUE(lines.contains(u"Cliente:00005-ANTONIO CARLOS DE OLIVEI"_s));
    EXPECT_TRUE(lines.contains(u"              RA SAN"_s));
    EXPECT_TRUE(lines.contains(u"Parcela   : 01/03"_s));
    EXPECT_TRUE(GeraCarneBobina(sheets[0], d, u"X"_s).contains(u"Parcela   : ENTRADA"_s));
    // The result is 41 wide: 19 blanks, three letters, 19 blanks.
    EXPECT_EQ(CentralizaLinha(u" ABC "_s), QString(19, u' ') + u"ABC"_s + QString(19, u' '));
}

// A boleto for each instalment still owed, numbered on the account; the
// down payment, received at the closing, gets none. Printed again, each
// still asking what it owes keeps its boleto; one paid in part, whose
// boleto that cancelled, gets the account's next number.
TEST_F(ClosedOrder, BoletosAreNumberedOnTheAccountAndPrintedAgainAsTheyAre) {
    configureBoletos(u"237"_s, u"S"_s);
    // L selects the laser print, which opens a ReportPreview; the tests of the pre-printed forms
    // use I.
    db->execute(u"update empresa set emp_bolnanota = 'L' where emp_empresa = 1"_s);
    auto form = closedOnScreen();
    int previews = 0;
    const ModalStep printed = modalStep<ReportPreview>([&](ReportPreview& preview) {
        ++previews;
        preview.setModalResult(mrOk);
    });
    // One step for each of the three print calls; the count at the end shows that each call did
    // open a preview.
    ScriptedModals modals{printed, printed, printed};
    form->ImprimeBoletos();
    EXPECT_EQ(nossosNumeros(), (QStringList{QString(), u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(issued(), u"1E,2E,3E"_s);
    EXPECT_EQ(db->value(u"select count(*) from boleto where bol_envio is not null"_s).toInt(), 3);

    form->ImprimeBoletos();
    // Printing again adds no row and changes no number while the amounts owed stay the same.
    EXPECT_EQ(issued(), u"1E,2E,3E"_s);
    payFortyOnTheSecond();
    form->ImprimeBoletos();
    // The payment makes boleto 2 ask for too much: it goes to C, and the instalment takes 4, the
    // next on the account. Instalments 1 and 3 keep theirs.
    EXPECT_EQ(nossosNumeros(), (QStringList{QString(), u"1"_s, u"4"_s, u"3"_s}));
    EXPECT_EQ(issued(), u"1E,2C,3E,4E"_s);
    EXPECT_EQ(previews, 3);
}

// An order's laser boletos on each bank the program offers, read back from
// the PDF against the titles the bank holds: numbered on the account's
// sequence, printed and coded by the bank's one rule.
class OrderBoletos : public ClosedOrder, public testing::WithParamInterface<printedboleto::BoletoAccount> {};

TEST_P(OrderBoletos, PrintWhatTheBankHolds) {
    using namespace printedboleto;
    const BoletoAccount& account = GetParam();
    registerBoletoBanks();
    // Starting at 100 makes the three boletos 101 to 103, as checked below.
    configureBoletos(QString::fromLatin1(account.bank), u"S"_s, QString::fromLatin1(account.carteira),
                     QString::fromLatin1(account.convenio), 100);
    db->execute(u"update empresa set emp_bolnanota = 'L' where emp_empresa = 1"_s);
    auto form = closedOnScreen();
    const QList<PrintedBoleto> printed = readBackEach(previewOf([&] { form->ImprimeBoletos(); }));
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(issued(), u"101E,102E,103E"_s);
    // The stored boletos are read in the order they were issued, so that they pair with the
    // printed ones. front() is the only account there is, the one configured above.
    checkAgainstTheBank(printed, *db, confBoletosOf(*db, 1).front(), storedBoletos(*db, u"order by b.id_boleto"_s));
}

// Runs the test once for each account in EveryBank, with the bank's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Banks, OrderBoletos, testing::ValuesIn(printedboleto::EveryBank),
                         printedboleto::bankName);

TEST_F(ClosedOrder, LaserBoletosWithPreviewShowTheChain) {
    configureBoletos(u"237"_s, u"S"_s);
    db->execute(u"update empresa set emp_bolnanota = 'L' where emp_empresa = 1"_s);
    auto form = closedOnScreen();
    QStringList pages;
    // Joining a page's texts with bars lets the check below look for a whole text: |87/01| cannot
    // match a longer one that merely contains 87/01.
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& preview) {
        for (const Page& page : preview.model().pages) pages << page.texts().join(u'|');
        preview.close();
    })};
    form->ImprimeBoletos();
    // Three pages for four receivables: the down payment has none. The assertion also guards the
    // indexing in the loop.
    ASSERT_EQ(pages.size(), 3);
    // "Número do Documento": the order and the instalment the boleto asks for.
    for (int instalment = 1; instalment <= 3; ++instalment)
        EXPECT_TRUE(pages[instalment - 1].contains(u"|87/0%1|"_s.arg(instalment)))
            << pages[instalment - 1].toStdString();
}

TEST_F(ClosedOrder, PrePrintedBoletosWriteNothingWhenThePrintIsCancelled) {
    configureBoletos(u"237"_s, u"S"_s);
    db->execute(u"update empresa set emp_bolnanota = 'I' where emp_empresa = 1"_s);
    auto form = closedOnScreen();
    {
        ScriptedDialogs answers{Answer::Cancel};  // the print dialog
        form->ImprimeBoletos();
    }
    // Neither the receivables nor the boleto table may change: numbers used up by a cancelled
    // print would leave gaps in the account's sequence.
    EXPECT_TRUE(nossosNumeros().join(QString()).isEmpty());
    EXPECT_EQ(issued(), QString());
}

// Without the account's configuration there is no nosso número to print.
TEST_F(ClosedOrder, PrePrintedBoletosWithoutTheAccountAreRefused) {
    db->execute(u"update empresa set emp_bolnanota = 'I' where emp_empresa = 1"_s);
    // The form names a bank and carteira, but no confboleto row is added for them.
    db->execute(u"update formapg set banco = '237', carteira = '09' where fpg_codigo = 2"_s);
    // With a CEP in place, the refusal can't be the one for a payer without it.
    db->execute(u"update cliente set cli_cobcep = '13010-000' where cli_codigo = :c"_s, {{u"c"_s, Client}});
    auto form = closedOnScreen();
    ScriptedDialogs answers{Answer::Ok};
    form->ImprimeBoletos();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].startsWith(u"Os boletos não foram emitidos"_s)) << answers.texts()[0].toStdString();
    EXPECT_EQ(issued(), QString());
}

// A boleto asks for what is still owed: the second instalment, 40,00 of it
// paid, gets a boleto of 60,00, on the laser print and on the forms alike.
TEST_F(ClosedOrder, APartPaidInstalmentsBoletoAsksForWhatIsStillOwed) {
    configureBoletos(u"237"_s, u"S"_s);
    db->execute(u"update empresa set emp_bolnanota = 'L' where emp_empresa = 1"_s);
    // Seven digits, as a number that lost its leading zero; both prints must show 01301-000.
    db->execute(u"update cliente set cli_cobcep = '1301000' where cli_codigo = :c"_s, {{u"c"_s, Client}});
    // Paid before the first print, so the boleto is issued for 60 from the start and there is no
    // earlier one to cancel.
    payFortyOnTheSecond();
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
    // The original amount must not appear anywhere on the page, not even beside the 60,00.
    EXPECT_FALSE(pages[1].contains(u"100,00"_s));
    EXPECT_TRUE(pages[1].contains(u"01301-000"_s));  // a CEP kept without its leading zero

    // The forms are drawn straight from the receivables, without the screen or its print dialog.
    TextReport report(boletoFormSettings());
    boletosOnForms(report, readQuoteBoletos(*db, 1, Document), {}, shopToday());
    const QStringList forms = report.previewPages();
    ASSERT_EQ(forms.size(), 3);
    EXPECT_TRUE(forms[1].contains(u"60,00"_s));
    EXPECT_TRUE(forms[1].contains(u"CEP 01301-000 12345678909"_s));
}

// The bank refuses a title without the payer's CEP: the boletos are refused
// naming the customer, before any is numbered.
TEST_F(ClosedOrder, BoletosOfAPayerWithoutACepAreRefusedByNameAndNotNumbered) {
    configureBoletos(u"237"_s, u"S"_s);
    // Must follow configureBoletos(), which fills this CEP in.
    db->execute(u"update cliente set cli_cobcep = null where cli_codigo = :c"_s, {{u"c"_s, Client}});
    for (const QString& kind : {u"L"_s, u"I"_s}) {
        db->execute(u"update empresa set emp_bolnanota = :k where emp_empresa = 1"_s, {{u"k"_s, kind}});
        // A new screen for each kind, so that the company's changed setting is read.
        auto form = closedOnScreen();
        ScriptedDialogs answers{Answer::Ok};
        form->ImprimeBoletos();
        // The message gives the name on the client's record, not the CLIENTE that storeDocument()
        // puts on the document by default.
        EXPECT_EQ(answers.texts(), QStringList{missingCepMessage({u"MARIA DA SILVA"_s})}) << kind.toStdString();
        EXPECT_TRUE(nossosNumeros().join(QString()).isEmpty());
        EXPECT_EQ(issued(), QString());
    }
}

TEST_F(ClosedOrder, ThePreviewsSendOpensTheMailScreenWithTheCompanysTexts) {
    db->execute(
        u"update empresa set emp_fantasia = 'MATERIAIS SOL', emp_telefone = '4444-5555' where emp_empresa = 1"_s);
    auto form = closedOnScreen();
    // Puts the table on the company whose trade name and telephone are expected in the mail texts
    // below.
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, 1);
    bool opened = false;
    ScriptedModals modals{modalStep<Tfrmsendmail>([&](Tfrmsendmail& mail) {
        opened = true;
        mail.close();
    })};
    // An empty model will do, since the mail screen is closed as soon as it opens.
    form->RLPreviewSetup1Send(PageModel{});
    EXPECT_TRUE(opened);
    // The first text is fixed; the other two come from emp_fantasia and emp_telefone, in that
    // order.
    EXPECT_EQ(TextoEmail, u"Prezado Cliente, em anexo orçamento conforme solicitação!"_s);
    EXPECT_EQ(MensagemEmail, u"MATERIAIS SOL"_s);
    EXPECT_EQ(SaudacaoEmail, u"4444-5555"_s);
}

TEST_F(ClosedOrder, TheOrderFormsPreviewSendsTheOrderByMail) {
    // Boletos and booklet are switched off, so the only question left is whether to print the
    // order.
    db->execute(
        u"update empresa set sonota = 'N', emp_tipopedido = 2, emp_bolnanota = 'N', emp_carne = 'N' "
        "where emp_empresa = 1"_s);
    gTipoLoja = u"COME"_s;
    auto form = closedOnScreen();
    bool mailed = false;
    ScriptedDialogs answers{Answer::Yes};
    // The send click opens the mail screen while the preview is still up, so the preview's step
    // comes first and the mail's is used inside it.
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
    // The answers are taken in order: one too few, or a question added before these, and the later
    // ones would go to the wrong dialog.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};  // the booklet, the print dialog
    ScriptedModals modals{modalStep<TextPreview>([](TextPreview& preview) { preview.close(); })};
    form->ImprimePedido();
    EXPECT_EQ(answers.shown()[0].title, u"Carnê de pagamento"_s);
    // Closing the preview does not undo the labels: they are stored once the print dialog is
    // accepted.
    EXPECT_EQ(titulares(), (QStringList{u"Entrada"_s, u"01/03"_s, u"02/03"_s, u"03/03"_s}));
}

TEST_F(ClosedOrder, TheLowerCaseBemaModelSkipsTheLibrary) {
    // The lower-case route goes to the default printer, so the errors expected below come only
    // where there is none.
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "a default printer would print";
    db->execute(u"update empresa set sonota = 'N', emp_tipopedido = 3, emp_bolnanota = 'N' where emp_empresa = 1"_s);
    const QString usb = database.folder() + u"/bematech.prn"_s;
    // A file path stands in for the port, so what the library route sends can be read back.
    gBobinaUsb = usb;
    auto form = closedOnScreen();
    {
        // The other models' route: twice to the default printer, which is missing.
        gBobinaM = u"bema"_s;
        // Yes to the question, then Ok to two errors, one for each of the two writes. The block
        // ends this script before the next one is set up.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok, Answer::Ok};
        form->ImprimePedido();
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Deseja imprimir o pedido?"_s, u"Erro ao imprimir"_s, u"Erro ao imprimir"_s}));
        // No file means the library route was not taken. The route depends on the case of the
        // letters, while rollStartFor() gives bema and BEMA the same start bytes.
        EXPECT_FALSE(QFile::exists(usb));
    }
    gBobinaM = u"BEMA"_s;
    // One answer is enough now: on this route no error message is expected.
    ScriptedDialogs answers{Answer::Yes};
    form->ImprimePedido();
    QFile printed(usb);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains("Solicitacao:000087"));
}

}  // namespace
