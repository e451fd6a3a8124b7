// The documents browser's reprints: the question, the document loaded as the
// order print forms read it, the forms opened by name, the 132-column order
// and the receipt roll through the program's ports.

#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "nfe/screens/pesqorca.h"
#include "nfe/screens/reprintactions.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dbgrid.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Opens the browser on order 100, given three items, one instalment and a customer with a group
// and a trade name. The tests then vary what the reprint depends on: the company's two layout
// columns through empresa, the shop type and the port table. The browser's cursor has to stand on
// the order, because the buttons and F9 act on the current row.
class Reimpressao : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        gTerminal = 0;
        gTipoLoja = u"MADE"_s;  // lists the documents of past days
        for (int numero = 1; numero <= 3; ++numero)
            item(numero,
                 numero == 1   ? 123
                 : numero == 2 ? 501
                               : 502,
                 {{u"pro_descricao"_s, u"PRODUTO %1"_s.arg(numero)}});
        db->execute(
            "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (1, 'CREDIARIO', 'N') "
            "matching (fpg_codigo)");
        db->execute(
            "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, fpg_codigo) "
            "values (1, 100, 1, '2026-06-10', 30, 1)");
        db->execute("insert into grupocli (grc_codigo, grc_descricao) values (4, 'ATACADO')");
        db->execute("update cliente set grc_codigo = 4, cli_fantasia = 'ANINHA' where cli_codigo = 10");
        empresa(0, 0);
        tela = openScreen<Tfrmedorca>();
        ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 100));
        // MADE was needed only while the list was being opened. It also selects a different order
        // form, so the tests start from COME.
        gTipoLoja = u"COME"_s;
    }

    void empresa(int tipoPedido, int tipoOrca) {
        db->execute(u"update empresa set emp_tipopedido = :p, emp_tipoorca = :o"_s,
                    {{u"p"_s, tipoPedido}, {u"o"_s, tipoOrca}});
        // The open dataset keeps the row it has already read; without closing and reopening it the
        // screens would go on seeing the old layout columns.
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
    }
    // The program's port table: LPT1 (and others) to a device or file.
    void portas(const QString& tabela) { writeSettings(u"[PORTAS]\n"_s + tabela); }
    QString arquivo(const QString& nome) const { return QDir(database.folder()).filePath(nome); }
    // A missing file reads as empty, so a print that never reached its port fails the content
    // checks instead of breaking off the test.
    QByteArray conteudo(const QString& nome) const {
        QFile f(arquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hands the key straight to the form's handler and expects it to be reported as handled. The
    // field given only decides where the focus lies at that moment.
    void f9(QWidget* campo) {
        campo->setFocus();
        QKeyEvent evento(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        EXPECT_TRUE(tela->FormKeyDown(evento));
    }

    FormHandle<Tfrmedorca> tela;
};

TEST_F(Reimpressao, TheTextOrderGoesToTheMappedPortInPagesOfItsKind) {
    portas(u"LPT1=file:"_s + arquivo(u"lpt1.prn"_s) + u'\n');
    // The company's order type sets the page length: type 1 prints pages of 33 lines, type 0 pages
    // of 66.
    for (const auto& [tipoPedido, linhas] : {std::pair{1, 33}, std::pair{0, 66}}) {
        empresa(tipoPedido, 0);
        // Removed before each pass so that the bytes checked cannot be left over from the previous
        // one.
        QFile::remove(arquivo(u"lpt1.prn"_s));
        QString previa;
        {
            // Yes to the reprint question, Ok to the print dialog. The preview comes up between
            // the two and is handled by the modal step.
            ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
            ScriptedModals modais{modalStep<TextPreview>([&](TextPreview& p) {
                // Copied out here because the preview exists only while the step runs. The picture
                // is taken only when SCREENSHOT_DIR is set.
                previa = p.shownText();
                if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
                    p.resize(1200, 760);
                    p.show();
                    saveScreenshot(p, u"reprint_order_132_"_s + QString::number(linhas));
                }
                p.printClick();
            })};
            tela->btnimprimir->click();
            EXPECT_EQ(respostas.shown().front().title, u"Pedido/Orçamento"_s);
            EXPECT_EQ(respostas.texts().front(), u"Deseja reemitir este pedido?"_s);
        }
        const QByteArray bytes = conteudo(u"lpt1.prn"_s);
        // The ESC/P opening: reset, line spacing, then ESC C, whose argument is the page length in
        // lines. That last byte is the one that changes with the order type.
        EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b@\x1b\x32\x1b\x43", 6) + char(linhas))) << tipoPedido;
        EXPECT_TRUE(bytes.contains("Pedido ....:000077"));
        EXPECT_TRUE(previa.contains(u"  Cliente.:000010-ANA PAULA - ANINHA\n"_s)) << previa.toStdString();
        EXPECT_TRUE(previa.contains(u"14801-000  ATACADO\n"_s));
        EXPECT_TRUE(previa.contains(u"Pagamento:CREDIARIO"_s));
        EXPECT_TRUE(previa.contains(u"PRODUTO 3"_s));
        // The reprint sets these two globals for the forms it opens and must clear them, or the
        // next screen would start on this order.
        EXPECT_EQ(NumeroOrcamento, 0);
        EXPECT_EQ(EmpresaOrcamento, 0);
    }
    // A print dialog that is not confirmed prints nothing.
    QFile::remove(arquivo(u"lpt1.prn"_s));
    ScriptedDialogs respostas{Answer::Yes, Answer::Cancel};
    tela->btnimprimir->click();
    EXPECT_FALSE(QFile::exists(arquivo(u"lpt1.prn"_s)));
}

TEST_F(Reimpressao, EachLayoutOpensItsFormOnTheLoadedDocument) {
    // The first four cases share order type 2 and differ in the instalments, the shop type or
    // tipoOrca. The last two show that A4 and the full price have a form of their own: A4 opens
    // Tfrmpedido even with tipoOrca 3.
    const struct {
        const char* caso;
        Reprint tipo;
        int tipoPedido, tipoOrca;
        QString tipoLoja;
        bool parcelas;
        QString tela;
    } casos[] = {
        {"order with instalments", Reprint::OrderLayout, 2, 0, u"COME"_s, true, u"Tfrmpedido"_s},
        {"order without instalments", Reprint::OrderLayout, 2, 0, u"COME"_s, false, u"Tfrmimptransf"_s},
        {"furniture shop", Reprint::OrderLayout, 2, 0, u"MADE"_s, true, u"Tfrmpedido1"_s},
        {"roll report of QUIT", Reprint::OrderLayout, 2, 3, u"QUIT"_s, true, u"Tfrmpedidobob"_s},
        {"A4", Reprint::A4, 0, 3, u"COME"_s, true, u"Tfrmpedido"_s},
        {"full price", Reprint::FullPrice, 0, 0, u"COME"_s, true, u"Tfrmpedidocheio"_s},
    };
    for (const auto& c : casos) {
        empresa(c.tipoPedido, c.tipoOrca);
        gTipoLoja = c.tipoLoja;
        // The instalment is parked under order -100 and fetched back instead of being deleted, so
        // the cases can follow each other in either direction.
        db->execute(c.parcelas ? "update pagamento set orc_numero = 100 where orc_numero = -100"
                               : "update pagamento set orc_numero = -100 where orc_numero = 100");
        // Takes the place of the form of that name, so a reprint that opens a different one leaves
        // its count at 0.
        StandInScreen forma(c.tela);
        int documento = 0, itens = 0, pagamentos = -1;
        // The document has to be examined while the form is showing, since NumeroOrcamento is back
        // to 0 once reprintDocument returns.
        forma.onShow([&](Form&) {
            documento = dmvend->tblorca->fieldByName(u"ORC_NUMERO"_s).asInteger();
            itens = dmvend->tblitensorca->recordCount();
            pagamentos = dmvend->tblorcapg->isActive() ? dmvend->tblorcapg->recordCount() : -1;
            EXPECT_EQ(NumeroOrcamento, 100);
        });
        ScriptedDialogs respostas{Answer::Yes};
        reprintDocument(c.tipo, 1, 100, *tela->tblformas, tela.get());
        EXPECT_EQ(forma.timesOpened(), 1) << c.caso;
        EXPECT_EQ(documento, 100) << c.caso;
        EXPECT_EQ(itens, 3) << c.caso;
        // Starting from -1 tells a closed dataset from an open one without rows. Open and empty is
        // expected in all cases, whether or not the instalment row is in place.
        EXPECT_EQ(pagamentos, 0) << c.caso;
        EXPECT_EQ(NumeroOrcamento, 0) << c.caso;
    }
}

TEST_F(Reimpressao, OnlyF9ReprintsQuotesAndCancelledOrdersAndNeverOnTheRoll) {
    StandInScreen a4(u"Tfrmpedido"_s), cheio(u"Tfrmpedidocheio"_s);
    // Order number 0 makes the document a quote: both print buttons refuse it, while F9 opens the
    // full-price form.
    db->execute("update orcamento set orc_pedido = 0 where orc_numero = 100");
    {
        // One Ok for the refusal of each button, then Yes to the question F9 asks.
        ScriptedDialogs respostas{Answer::Ok, Answer::Ok, Answer::Yes};
        tela->btnimprimir->click();
        tela->btnimprimirA4->click();
        f9(tela->DBGrid2);  // F9 anywhere in the browser
        EXPECT_EQ(respostas.texts().mid(0, 2), QStringList(2, u"Este pedido não foi encontrado na base de dados!"_s));
    }
    EXPECT_EQ(cheio.timesOpened(), 1);
    // An order with a number again, but cancelled: the A4 button still refuses it, and F9 still
    // asks.
    db->execute("update orcamento set orc_pedido = 77, orc_datacancel = cast(shop_now() as date) where orc_numero = 100");
    {
        ScriptedDialogs respostas{Answer::Ok, Answer::No};
        tela->btnimprimirA4->click();
        f9(tela->DBGrid1);  // not reprinted: No
    }
    EXPECT_EQ(a4.timesOpened(), 0);
    EXPECT_EQ(cheio.timesOpened(), 1);
    // With tipoOrca 3 the order goes to the receipt roll. F9 asks first and only then reports that
    // the roll has no such layout, so the count of opened forms stays at 1.
    empresa(0, 3);
    ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
    f9(tela->DBGrid1);
    EXPECT_EQ(respostas.texts().last(), u"Não existe implementação deste recurso para bobina."_s);
    EXPECT_EQ(cheio.timesOpened(), 1);
    EXPECT_EQ(NumeroOrcamento, 0);
}

TEST_F(Reimpressao, TheRollReceiptReachesItsPortWithItsCutsOrTheErrorIsLogged) {
    // This combination sends the receipt as text to the roll's port instead of opening a form.
    empresa(0, 3);
    portas(u"LPT2=file:"_s + arquivo(u"bobina.prn"_s) + u'\n');
    gBobina = u"LPT2"_s;
    gBobinaM = u"ELGIN"_s;
    gTroca = 7;
    {
        // A single answer is enough: unlike the 132-column order, the roll prints without a print
        // dialog.
        ScriptedDialogs respostas{Answer::Yes};
        tela->btnimprimir->click();
    }
    const QByteArray bytes = conteudo(u"bobina.prn"_s);
    EXPECT_TRUE(bytes.contains("     Pedido:000077\r\n"));
    // The roll pads the customer's code to five digits, the 132-column order to six.
    EXPECT_TRUE(bytes.contains("Cliente :00010-ANA PAULA\r\n"));
    EXPECT_TRUE(bytes.contains("PRODUTO 1"));
    // Exactly two cuts, and the check on the ending shows that the second closes the data, so
    // nothing is printed after it.
    EXPECT_EQ(bytes.count("\x1bm\r\n"), 2);
    EXPECT_TRUE(bytes.contains("Prazo maximo para troca"));
    EXPECT_TRUE(bytes.endsWith("\x1bm\r\n"));

    gBobina = u"LPT7"_s;  // mapped nowhere
    // The log is opened by a bare name, in the working directory. An older one is removed first so
    // that the port name found in it belongs to this failure.
    QFile::remove(u"LogPesqOrca.log"_s);
    ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
    tela->btnimprimir->click();
    ASSERT_EQ(respostas.texts().size(), 2);
    EXPECT_TRUE(respostas.texts().last().contains(u"LPT7"_s));
    QFile log(u"LogPesqOrca.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("LPT7"));
    // Closed before it is removed, because Windows does not delete a file that is still open.
    log.close();
    QFile::remove(u"LogPesqOrca.log"_s);
}

TEST(ImpressoraDoPedido, IMP_PEDIDO1KeepsThePortAndTheModelNamesTheCommandSet) {
    // The model is compared by its text: RIMA XT-180 gives Rima and HP PCL gives Grafico. In the
    // first row the 1 in impPedido outweighs the model and gives Epson although the model says
    // RIMA.
    const struct {
        QString impPedido, modelo;
        TextPrinterKind esperado;
    } casos[] = {
        {u"1"_s, u"RIMA"_s, TextPrinterKind::Epson},
        {u"IMPRESSORA QUE NAO EXISTE"_s, u"RIMA XT-180"_s, TextPrinterKind::Rima},
        {u"IMPRESSORA QUE NAO EXISTE"_s, u"HP PCL"_s, TextPrinterKind::Grafico},
        {u""_s, u"1"_s, TextPrinterKind::Epson},
    };
    for (const auto& c : casos) {
        TextReport relatorio;
        selectOrderPrinter(relatorio, c.impPedido, c.modelo);
        EXPECT_EQ(relatorio.settings().printerKind, c.esperado) << c.modelo.toStdString();
        // A printer named in impPedido that is not installed must not reach the report as its
        // printer; the name stays empty in all four cases.
        EXPECT_TRUE(relatorio.settings().printerName.isEmpty());
    }
}

}  // namespace
