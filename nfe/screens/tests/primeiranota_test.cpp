// A shop's first note, on a database as the first start creates it: the
// company filled in through its register, then "Notas Fiscais" from the
// choice of the company to the DANFE, against a stand-in for São Paulo's
// homologation service reached by the address of the program's own table.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "masterdata/frmempresas.h"
#include "nfe/model/nfe.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/screens/tfrmorca.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/dataset.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PrimeiraNota : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override {
        // Must come first, since every statement after it already works through db or module.
        StartedDataModule::SetUp();
        AbreTurnoDeHoje(*db);
        gPastaSistema = pasta.path();
        pfx = certificados.GravarPfx(pasta.path());
        // The rows of the shop's registers this path does not go through.
        db->execute(
            "update or insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) values "
            "((select coalesce(max(cid_codigo), 0) + 1 from cidade), 'ARARAQUARA', 'SP', '3503208') "
            "matching (cid_ibge)");
        // Read back because it is not fixed: the statement above takes the highest city code plus
        // one, which gives 1 on an empty table. It matches on cid_ibge, so a city already
        // registered under 3503208 is updated instead of duplicated.
        cidade = db->value("select cid_codigo from cidade where cid_ibge = '3503208'").toInt();
        db->execute(
            "update or insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo, cfo_imposto, cfo_receber) values "
            "('5102', 'VENDA DE MERCADORIA', 'S', 'S', 'S') matching (cfo_codigo)");
        // Has to follow the city, whose code it binds. Code 2 is what the test types into the
        // customer field, and the street number 45 is looked for in the finished note.
        db->execute(
            "insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_bairro, cid_codigo, "
            "cli_estado, cli_cep, cli_cpf, cli_inscrest, cli_consufinal, cli_limite) values (2, 'ANA PAULA', "
            "'RUA DOIS', '45', 'CENTRO', :cid, 'SP', '14801-000', '123.456.789-09', 'ISENTO', 'S', 0)",
            {{u"cid"_s, cidade}});
        // The price of 10 is the basis of the total checked later: 2 and 3 units make 50.
        db->execute(
            "insert into produtos (pro_codigo, descricao, preco, unidade, ncm, strib, aliquota, reducao, custo, "
            "customedio, qtdatual) values (501, 'CANETA AZUL', 10, 'UN', '96081000', '000', 18, 0, 4, 4, 100)");
        // The transmission settings live in the SQLite database of the data module, not in db.
        // Company 1 does not exist yet; the code has to agree with the one typed in
        // cadastraEmpresa. The folder lies under the temporary one, where the test looks for the
        // PDF.
        module->zsqlite->execute(
            u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente, cfg_envio, cfg_ssl) values "
            "(1, 'R', 'H', :envio, 'S')"_s,
            {{u"envio"_s, pasta.filePath(u"nfe"_s)}});
    }

    // Types as a user would: moving the focus here also takes it from the previous field, so that
    // field's exit handling runs before the new text arrives.
    void digita(QWidget* campo, const QString& texto) {
        campo->setFocus();
        // Selecting first makes the typed text replace whatever a line edit already holds. Combo
        // boxes are not QLineEdit, so the cast yields null and they just receive the keys.
        if (auto* linha = qobject_cast<QLineEdit*>(campo)) linha->selectAll();
        QTest::keyClicks(campo, texto);
    }
    // The company as its register fills it in.
    void cadastraEmpresa() {
        Tfrmempresas registro;
        registro.show();
        registro.activateWindow();
        // Focus is only given inside an active window, and the fill-in below relies on fields
        // gaining and losing it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&registro));
        digita(registro.edtempresa, u"1"_s);
        registro.edtdescricao->setFocus();
        digita(registro.edtdescricao, u"EMPRESA TESTE LTDA"_s);
        const std::pair<DBEdit*, QString> campos[] = {
            {registro.edtendereco, u"RUA UM"_s},       {registro.edtnumero, u"10"_s},
            {registro.edtbairro, u"CENTRO"_s},         {registro.edtuf, u"SP"_s},
            {registro.edtcep, u"14800-000"_s},         {registro.edttelefone, u"1633334444"_s},
            {registro.edtcgc, u"11222333000181"_s},    {registro.edtie, u"110042490114"_s},
            {registro.edtfantasia, u"LOJA TESTE"_s},   {registro.edtcfop, u"5102"_s},
            {registro.edtmodelonota, u"55"_s},         {registro.edtserienf, u"1"_s},
        };
        // Typed in the order of the table. The CFOP 5102 entered here is the one the note screen
        // has to propose later.
        for (const auto& [campo, texto] : campos) digita(campo, texto);
        // Lists chosen by typing the start of the entry, as the keyboard does.
        digita(registro.cmbcidade, u"ARARAQUARA"_s);
        for (const auto& [caixa, biblioteca] : {std::pair{registro.cbSSLLib, u"libOpenSSL"_s},
                                                 std::pair{registro.cbCryptLib, u"cryOpenSSL"_s},
                                                 std::pair{registro.cbHttpLib, u"httpOpenSSL"_s},
                                                 std::pair{registro.cbXmlSignLib, u"xsXmlSec"_s}}) {
            digita(caixa, biblioteca);
            // Typing in a list selects an entry by its beginning; comparing the whole text shows
            // that the intended library exists in the list and was the one chosen.
            EXPECT_EQ(caixa->currentText(), biblioteca);
        }
        {
            // The scripted answer is the path of the certificate file, given to the dialog that
            // the button opens. The inner block ends this script before the one for saving begins.
            ScriptedDialogs respostas{pfx};
            registro.btnarquivo->click();
        }
        digita(registro.edtsenhassl, certificados.senha);
        ScriptedDialogs respostas{Answer::Yes};
        registro.btngravar->click();
    }

    int cidade = 0;
    QString pfx;
    CertificadosTeste certificados;
    // Built from certificados, so it has to stay declared below it: members are initialised in the
    // order of their declaration.
    AutoridadeDeHomologacao sefaz{certificados};
    QTemporaryDir pasta;
};

TEST_F(PrimeiraNota, DaEmpresaCadastradaANotaAutorizadaComDanfe) {
    cadastraEmpresa();
    // Nothing typed in cadastraEmpresa names this column, so the S comes from saving the company
    // and not from the test's input.
    EXPECT_EQ(db->value("select sonota from empresa where emp_empresa = 1").toString(), u"S"_s);
    // The city was typed by name; what has to be stored is the code that SetUp read back.
    EXPECT_EQ(db->value("select cid_codigo from empresa where emp_empresa = 1").toInt(), cidade);

    FormHandle<Tfrmorca> tela = openScreen<Tfrmorca>();
    ASSERT_TRUE(tela);
    sefaz.Configura(tela->emissao());
    TZEDuNFe& componente = tela->emissao().ZEDuNFe1();
    // The replies are prepared only when the component reaches stRecepcao, because the protocol is
    // made out for the note itself, which does not exist while the screen is being opened. Every
    // other status passes without effect.
    componente.OnStatusChange = [&](TZEDuDFe&) {
        if (componente.Status() != TStatusNFe::stRecepcao) return;
        const NotaFiscal& nota = componente.NotasFiscais()[0];
        // Sending takes two exchanges: this one acknowledges the batch, and the one prepared next
        // returns its result, with 104 for the batch and 100 for the note.
        sefaz.servidor.Responder(u"nfeAutorizacaoLote"_s, {200, NFeFixture::Soap(NFeFixture::RetEnviNFe())});
        sefaz.servidor.Responder(u"nfeRetAutorizacaoLote"_s,
                           {200, NFeFixture::Soap(NFeFixture::RetConsReciNFe(
                                     104, u"Lote processado"_s,
                                     NFeFixture::ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s)))});
    };
    tela->show();
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));

    // The company: a click in its list, Return.
    tela->dblempresa->setFocus();
    tela->dblempresa->showPopup();
    QAbstractItemView* lista = tela->dblempresa->view();
    // The click goes to the viewport because the list's rows are drawn there and visualRect gives
    // its coordinates. Row 0 is expected to be company 1, as the check on EMP_CODIGO confirms.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(0, 0)).center());
    QTest::keyClick(tela->dblempresa, Qt::Key_Return);
    // Choosing the company is what starts the order. The test stops here without a number, since
    // the queries further down are bound to it.
    ASSERT_GT(NumeroOrcamento, 0);
    Dataset& orca = *dmvend->tblorca;
    EXPECT_EQ(orca.fieldByName(u"EMP_CODIGO"_s).asInteger(), 1);

    // The CFOP the company proposes, then the customer.
    tela->DBEdit19->setFocus();
    EXPECT_EQ(tela->DBEdit19->text(), u"5102"_s);
    tela->dbecliente->setFocus();
    QTest::keyClicks(tela->dbecliente, u"2"_s);
    // The customer's name is filled in when the code field loses the focus, so the focus moves on
    // before the name is read.
    tela->dbenome->setFocus();
    EXPECT_EQ(orca.fieldByName(u"ORC_NOME"_s).asString(), u"ANA PAULA"_s);

    // Two items: each stored with its total.
    Dataset& itens = *dmvend->tblitensorca;
    for (int quantidade : {2, 3}) {
        // Each pass calls the screen's own handlers in the order in which a user would cross the
        // fields: product code, quantity, unit price, then the exit from DBEdit4. The quantity can
        // only be set once the code has been processed and the item's row is open.
        tela->editbar->setText(u"501"_s);
        tela->ProcessaCodigo = u"S"_s;
        tela->editbarExit(tela->dbeqtd);
        itens.fieldByName(u"ITE_QUANTIDADE"_s).setValue(quantidade);
        tela->dbeunitEnter();
        tela->dbeunitExit();
        tela->DBEdit4Exit();
    }
    EXPECT_EQ(db->value("select count(*) from itensorca where orc_numero = :n", {{u"n"_s, NumeroOrcamento}}).toInt(),
              2);
    // Twice 10 plus three times 10.
    EXPECT_EQ(tela->CurrencyEdit3->value(), Currency(50));

    // "Salvar": the stock, then the invoice question; the note goes and is authorised.
    {
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
        tela->btnpedido->click();
        // On failure the dialogs shown and the contents of Memo5 are printed, which tell at which
        // step the emission stopped.
        ASSERT_EQ(respostas.texts().size(), 2)
            << respostas.texts().join(u" | "_s).toStdString() << tela->Memo5->toPlainText().toStdString();
        EXPECT_EQ(respostas.texts()[1], u"Deseja emitir a nota fiscal?"_s);
    }
    const Params doc{{u"n"_s, NumeroOrcamento}};
    EXPECT_EQ(db->value("select onf_nota from orcamento where orc_numero = :n", doc).toInt(), 1);
    // This number is typed nowhere in the test; it can only come from the scripted protocol, so
    // finding it in the table shows that the reply was read and stored.
    EXPECT_EQ(db->value("select nfe_protocolo from nfe where orc_numero = :n", doc).toString(), u"135240000012345"_s);
    ASSERT_FALSE(sefaz.servidor.Pedidos().empty());
    EXPECT_TRUE(sefaz.servidor.Pedidos().front().Cabecalho("Host").startsWith(AutoridadeDeHomologacao::Host.toLatin1()));
    ASSERT_TRUE(tela->BitBtn7->isEnabled());
    NotaFiscal& nota = componente.NotasFiscais()[0];
    EXPECT_EQ(NFeFixture::validar(nota), QString());
    EXPECT_EQ(nota.NFe().dest.CNPJCPF, u"99999999000191"_s);  // homologation's recipient
    // Only the recipient's document is replaced; the address is still that of customer 2.
    EXPECT_EQ(nota.NFe().dest.enderDest.nro, u"45"_s);
    EXPECT_EQ(nota.NFe().det.Count(), 2);

    // "Imprimir Danfe": printed, and its PDF named.
    const QString pdf = pasta.filePath(u"nfe/pdf/"_s) + nota.NumID() + u"-nfe.pdf"_s;
    // Ok closes the message with the path of the PDF, No declines the question that follows it.
    ScriptedDialogs respostas{Answer::Ok, Answer::No};
    ScriptedModals previa{modalStep<ReportPreview>([](ReportPreview& p) { p.close(); })};
    tela->BitBtn7->click();
    // value(0) gives an empty text when no dialog appeared, so the check fails instead of reading
    // past the end of the list.
    EXPECT_EQ(respostas.texts().value(0), DanfeGravado + pdf);
    EXPECT_TRUE(QFile::exists(pdf));
}

}  // namespace
