// The default counter's prints of a closed sale, its cash drawer, its
// exchange voucher and the e-mail of the order preview.

#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/tests/pseudoterminal.h"
#include "platform/mail/tests/smtpsinkthread.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "app/frmsendmail.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"
#include "sales/counter/tests/receiptshop.h"
#include "sales/orders/orderprints.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <termios.h>

using namespace Qt::StringLiterals;

namespace {

// Gathers what the prints depend on besides the form: the company row, the port table and the
// globals that name the printer, its model, the copies and the exchange days. The tests set these
// before openCounter, because the screen opens on them.
class CounterPrints : public CounterFixture {
protected:
    // Prints of documents of the test's own making.
    CounterPrints() { leaveBooksUnchecked(); }
    void SetUp() override {
        CounterFixture::SetUp();
        registerOrderPrints();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        dmvend->tblcfo->refresh();
        addProduct({.code = 10, .description = u"ARROZ AGULHINHA"_s, .preco = 30});
        // These globals outlive a test, so they are put back here: a model or an exchange period
        // left by the test before would change the next print.
        gBobina = u"LPT1"_s;
        gBobinaM = u"X"_s;
        gViasBobina = 1;
        gTroca = 0;
    }

    // Changes the company row and reloads the shared dataset; without the refresh the screen would
    // go on seeing the former kind, whatever the table says.
    void setTipoPedido(int kind) {
        db->execute(u"update empresa set emp_tipopedido = :k"_s, {{u"k"_s, kind}});
        dmvend->tblempresa->refresh();
    }

    // The program's port table: LPT1 (and others) to a device or file.
    void mapPorts(const QString& table) { writeSettings(u"[PORTAS]\n"_s + table); }

    QString file(const QString& name) { return QDir(database.folder()).filePath(name); }
    // A file that does not exist reads as empty bytes, so a print that was called off and one that
    // was not started look the same to the caller.
    QByteArray contents(const QString& name) {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Sells one product for cash, 50,00 received, and closes the sale; the
    // print question is answered Yes.
    void sellAndClose(Tfrmbalcao0& form) {
        // The product costs 30,00, so the 50,00 received covers it and the sale can close. The
        // caller must have its scripted answers in place before this call, since the print
        // question comes up inside it.
        scan(form, u"10"_s);
        form.editbar->setFocus();
        QTest::keyClick(form.editbar, Qt::Key_F9);
        // A failed ASSERT leaves this helper and not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(form.Panel5->isVisible());
        chooseForm(form, 1);
        receive(form, Currency(50));
    }

    int lastOrder() { return value(u"select max(orc_pedido) from orcamento"_s).toInt(); }
};

// A pseudo-terminal in raw mode: the receipt printer that keeps every byte
// of each opening of the port.
class RawTerminal : public PseudoTerminal {
public:
    // Raw mode belongs to the terminal and not to the descriptor, so it holds after the close.
    // Without it the line discipline would turn each LF into CR LF, and the expected cut, ESC m CR
    // LF, would arrive with a second CR and not be counted.
    RawTerminal() {
        const int fd = ::open(slaveName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios mode{};
        tcgetattr(fd, &mode);
        cfmakeraw(&mode);
        tcsetattr(fd, TCSANOW, &mode);
        ::close(fd);
    }
};

// Three copies are configured: the print question releases the first, Yes the second, and No stops
// before the third, which leaves two on paper.
TEST_F(CounterPrints, TheReceiptRouteAsksForEachFurtherCopyAndCutsEachOne) {
    setTipoPedido(3);
    RawTerminal printer;
    mapPorts(u"LPT1="_s + printer.slaveName() + u'\n');
    gBobinaM = u"BEMATECH"_s;
    gViasBobina = 3;
    gTroca = 7;
    auto form = openCounter();
    ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::No};
    sellAndClose(*form);
    EXPECT_EQ(answers.texts(), (QStringList{u"Deseja imprimir o pedido?"_s, u"Deseja imprimir a via 02?"_s,
                                            u"Deseja imprimir a via 03?"_s}));
    const QByteArray bytes = printer.readAvailable();
    // Two cuts for two copies with two vouchers: a copy and its voucher leave the printer as one
    // strip.
    EXPECT_EQ(bytes.count("\x1bm\r\n"), 2);
    EXPECT_EQ(bytes.count("Prazo maximo para troca"), 2);
    const QByteArray order = "Pedido:" + QByteArray::number(lastOrder()).rightJustified(6, '0');
    EXPECT_EQ(bytes.count(order + "\r\n"), 4);  // each copy's own line, then its voucher's
    EXPECT_TRUE(bytes.contains("000010 ARROZ AGULHINHA"));
    EXPECT_TRUE(bytes.endsWith("\x1bm\r\n"));
    EXPECT_EQ(form->Tag, 0);
}

TEST_F(CounterPrints, APortThatFailsIsToldWithItsReasonAndTheSaleStaysClosed) {
    setTipoPedido(3);
    gBobina = u"LPT7"_s;  // mapped nowhere
    gBobinaM = u"ELGIN"_s;
    gViasBobina = 2;
    auto form = openCounter();
    // The second answer is for the failure message. Two copies are configured, yet the failed
    // first one ends the printing, so a third dialog would mean that the copies went on.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    sellAndClose(*form);
    ASSERT_EQ(answers.texts().size(), 2);  // no question for a second copy
    EXPECT_TRUE(answers.texts()[1].startsWith(u"A venda foi gravada, mas o pedido não foi impresso: "_s));
    EXPECT_TRUE(answers.texts()[1].contains(u"LPT7"_s));
    EXPECT_GT(lastOrder(), 0);
    EXPECT_EQ(DocumentoAberto, 0);
}

TEST_F(CounterPrints, ImprEmA4PreviewsTheClosedOrder) {
    setTipoPedido(3);
    auto form = openCounter();
    form->jva4->setChecked(true);
    QStringList shown;
    bool sends = false;
    // The step runs while the preview is open within the closing of the sale, so it copies what
    // the checks need and then ends the dialog with mrCancel; the preview is gone when
    // sellAndClose returns.
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        shown << p.model().pages.at(0).texts().join(u'|');
        sends = p.sendButton()->isVisibleTo(&p);
        p.setModalResult(mrCancel);
    })};
    ScriptedDialogs answers{Answer::Yes};
    sellAndClose(*form);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QString::number(lastOrder()).rightJustified(6, u'0'))) << shown[0].toStdString();
    EXPECT_TRUE(sends);
}

TEST_F(CounterPrints, TheTextOrderGoesOutOnlyWhenItsPrintDialogIsConfirmed) {
    setTipoPedido(1);
    mapPorts(u"LPT1="_s + file(u"lpt1.prn"_s) + u'\n');
    struct Case {
        QString bobinaM;
        Answer dialog;
        QByteArray printed;
    };
    const Case cases[] = {
        {u"X"_s, Answer::Cancel, {}}, {u"X"_s, Answer::Ok, "Observacoes:"}, {u"LX"_s, Answer::Ok, "Tot. Produtos"}};
    for (const Case& c : cases) {
        // Output of the case before would otherwise satisfy this one, or spoil the check that a
        // cancelled dialog prints nothing.
        QFile::remove(file(u"lpt1.prn"_s));
        gBobinaM = c.bobinaM;
        auto form = openCounter();
        form->jva4->setChecked(false);  // the screen ticks it for such a company
        ScriptedDialogs answers{Answer::Yes, c.dialog};
        sellAndClose(*form);
        EXPECT_EQ(answers.texts().size(), 2);
        const QByteArray printed = contents(u"lpt1.prn"_s);
        // An empty expectation needs its own branch, because contains of an empty array is true
        // for any bytes.
        if (c.printed.isEmpty()) EXPECT_TRUE(printed.isEmpty());
        else EXPECT_TRUE(printed.contains(c.printed)) << c.bobinaM.toStdString();
        EXPECT_EQ(DocumentoAberto, 0);
    }
}

TEST_F(CounterPrints, TheDrawerGetsTheBytesOfItsModel) {
    mapPorts(u"LPT2="_s + file(u"gaveta.prn"_s) + u'\n');
    // The lengths are given because two of the sequences hold a zero byte, at which a plain
    // literal would end. The file is not removed between models, so equality also shows that a new
    // click replaces the former bytes.
    const std::pair<QString, QByteArray> models[] = {
        {u"EPSON"_s, QByteArray("\x1b\x70\x00\x30\x32\r\n", 7)},
        {u"BEMATECH"_s, QByteArray("\x1d\xf9\x20\x00\x1b\x74\x08\x1b\x76\x8c\r\n", 12)},
        {u"DARUMA"_s, QByteArray("\x1b\x26\x30\x0c\x30\r\n", 7)}};
    for (const auto& [model, bytes] : models) {
        writeParecf(u"[PARAM]\nGAVLPT=LPT2\nGAVMOD="_s + model + u'\n');
        auto form = openCounter();
        EXPECT_EQ(form->BitBtn3->text(), u"&Gaveta"_s);
        form->BitBtn3->click();
        EXPECT_EQ(contents(u"gaveta.prn"_s), bytes) << model.toStdString();
    }
}

TEST_F(CounterPrints, TheVoucherButtonShowsWithTrocaAndPrintsWithoutADocument) {
    mapPorts(u"LPT1="_s + file(u"troca.prn"_s) + u'\n');
    db->execute(u"update empresa set emp_fantasia = 'LOJA UM', emp_mensagem = null"_s);
    dmvend->tblempresa->refresh();
    {
        auto form = openCounter();
        EXPECT_FALSE(form->BitBtn4->isVisible());
    }
    gTroca = 7;
    auto form = openCounter();
    ASSERT_TRUE(form->BitBtn4->isVisible());
    EXPECT_EQ(form->BitBtn4->text(), u"&Troca"_s);
    form->BitBtn4->click();
    const QList<QByteArray> lines = contents(u"troca.prn"_s).split('\n');
    EXPECT_EQ(lines.value(0), "                LOJA UM\r");
    EXPECT_TRUE(lines.value(1).startsWith(" ") && !lines.value(1).trimmed().isEmpty());  // no message, no blank
    const QByteArray period = "07 dias a partir de " + shopToday().toString(u"dd/MM/yyyy"_s).toLatin1();
    // The text has 30 characters, so 5 blanks centre it on 40 columns: (40 - 30) / 2.
    EXPECT_TRUE(lines.contains(QByteArray(5, ' ') + period + '\r'));
    // The print ends in a line feed, so split yields an empty last part and the last printed line
    // is the one before it.
    EXPECT_EQ(lines.value(lines.size() - 2), ".\r");
}

TEST_F(CounterPrints, ImprEmA4IsHiddenWhenTheCompanyPrintsA4Anyway) {
    setTipoPedido(2);
    auto form = openCounter();
    EXPECT_FALSE(form->jva4->isVisible());
    setTipoPedido(3);
    auto other = openCounter();
    EXPECT_TRUE(other->jva4->isVisible());
}

// The preview's send presets the e-mail and sends the pages through the
// company's mail account.
class OrderMail : public CounterPrints {
protected:
    void SetUp() override {
        CounterPrints::SetUp();
        // The mail account goes in through module->zsqlite, while the addresses of company and
        // customer go in through db. The port is known by now because the sink is a member,
        // constructed before SetUp runs.
        module->zsqlite->execute(
            u"insert into confnfe (emp_codigo, cfg_smtp, cfg_porta, cfg_usuario, cfg_senha, cfg_ssl) "
            "values (1, '127.0.0.1', :p, '', '', 'N')"_s,
            {{u"p"_s, QString::number(sink.port())}});
        db->execute(u"update empresa set emp_email = 'loja@exemplo.com.br', emp_lotes = 'N' where emp_empresa = 1"_s);
        db->execute(u"update cliente set cli_email = 'cliente@exemplo.com.br' where cli_codigo = 1"_s);
        dmvend->tblempresa->refresh();
    }

    // Returns the subject that the send left in AssuntoEmail. The document number is 500 plus the
    // order number, 623 for order 123 and 500 for order 0, so two calls in one test do not
    // collide.
    QString sentSubject(int pedido) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, cli_codigo, orc_nome, orc_data) "
            "values (1, :n, :p, 1, 'MARIA DAS DORES', cast(shop_now() as date))"_s,
            {{u"n"_s, 500 + pedido}, {u"p"_s, pedido}});
        Dataset& header = *dmvend->tblorca;
        header.reopen({{u"emp"_s, 1}, {u"orca"_s, 500 + pedido}});
        auto form = openCounter();
        Dataset& client = *dmvend->tblcliente;  // the customer of the document, as the closing leaves it
        client.reopen({{u"cli"_s, 1}});
        PageModel pages;
        pages.title = u"Pedido"_s;
        pages.pages.push_back(Page{});
        pages.pages.back().size = {210, 297};
        ScriptedModals modals{modalStep<Tfrmsendmail>([](Tfrmsendmail& f) { f.BitBtnEnviar->click(); })};
        ScriptedDialogs answers{Answer::Ok};
        form->RLPreviewSetup1Send(pages);
        EXPECT_EQ(answers.texts(), QStringList{u"O e-mail foi enviado com sucesso!"_s});
        EXPECT_EQ(SaudacaoEmail, u"Prezado Sr(a) MARIA DAS DORES"_s);
        return AssuntoEmail;
    }

    SinkOnThread sink{SmtpSink::Mode::Plain, {}, {}};
};

TEST_F(OrderMail, AnOrderAndAQuoteAreSentUnderTheirSubjects) {
    // Order number 0 marks a quote: the subject changes its word and shows the order number 0, not
    // the document number 500.
    EXPECT_EQ(sentSubject(123), u"Pedido 000123"_s);
    EXPECT_EQ(sentSubject(0), u"Orçamento 000000"_s);
    const QList<QByteArray> messages = sink.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("Subject: Pedido 000123"));
    EXPECT_TRUE(messages[0].contains("cliente@exemplo.com.br"));
}

TEST(CounterTextOrderPreview, Screenshot) {
    OrderPrintData order = receiptShop({}, {}, u"MERCADO BOM COMERCIO LTDA"_s);
    order.pedido = 123;
    order.numero = 42;
    order.data = QDate(2027, 3, 5);
    order.cliente = 20;
    order.nome = u"JOAO DA SILVA"_s;
    order.vendedor = u"ANA"_s;
    // Item i has quantity i at 10,00, so the lines come to 10, 20, 30 and 40; their sum, 100,
    // equals the two instalments of 50.
    for (int i = 1; i <= 4; ++i)
        order.items.push_back(
            {i, u"PRODUTO DE TESTE %1"_s.arg(i), Currency(i), Currency(10), Currency(10 * i), {}, {}});
    order.instalments = {{QDate(2027, 4, 5), Currency(50), false}, {QDate(2027, 5, 5), Currency(50), false}};
    TextReport report({.pageLines = 1, .columns = 132, .defaultStyle = TextStyle::Cpi20});
    impedido1(report, order);
    TextPreview preview(report.previewPages());
    preview.resize(1200, 760);
    preview.show();
    saveScreenshot(preview, u"counter_text_order"_s);
    EXPECT_TRUE(preview.shownText().contains(u"Solicitacao:000123"_s));
}

}  // namespace
