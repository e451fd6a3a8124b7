#include "app/confnfefile.h"
#include "app/testing/books/bookschecked.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/salvanota.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/screens/tfrmorca.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/screens.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "&Salvar" and "&Imprimir Danfe" of the screen against the loopback tax authority.
class EmissaoPelaTela : public BooksChecked<NFeFixture> {
protected:
    void SetUp() override {
        NFeFixture::SetUp();
        module->zsqlite->execute(
            u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente, cfg_envio) values "
            "(1, 'R', 'H', :envio)"_s,
            {{u"envio"_s, pasta.filePath(u"nfe"_s)}});  // no separator at its end
        db->execute("update empresa set sonota = 'S', emp_modelonota = 55 where emp_empresa = 1");
        db->execute(
            "update cliente set cli_endereco = 'RUA DOIS', cli_endnumero = '20', cli_bairro = 'CENTRO', "
            "cid_codigo = 1, cli_estado = 'SP', cli_cep = '14801-000', cli_cpf = '123.456.789-09', "
            "cli_consufinal = 'S' where cli_codigo = 10");
        db->execute("update orcamento set onf_nota = 0, orc_pedido = 0 where orc_numero = 100");
        tela = openScreen<Tfrmorca>();
        ASSERT_TRUE(tela);
        configura(tela->emissao());
        autoridadeResponde(100, u"Autorizado o uso da NF-e"_s);
        recupera();
    }
    // The authority's answer to each note the screen sends.
    void autoridadeResponde(int cStat, const QString& xMotivo) {
        TZEDuNFe& componente = tela->emissao().ZEDuNFe1();
        componente.OnStatusChange = [this, &componente, cStat, xMotivo](TZEDuDFe&) {
            if (componente.Status() != TStatusNFe::stRecepcao) return;
            servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
            const NotaFiscal& nota = componente.NotasFiscais()[0];
            servidor.Responder(u"nfeRetAutorizacaoLote"_s,
                               {200, Soap(RetConsReciNFe(104, u"Lote processado"_s, ProtNFe(nota, cStat, xMotivo)))});
        };
    }
    // Document 100 without invoice, called back through "&Procurar": a
    // document not yet saved, or the order `pedido` opened again.
    void recupera(int pedido = 0) {
        for (const char* tabela : {"nfe", "receber"}) db->execute(u"delete from %1"_s.arg(QString::fromLatin1(tabela)));
        db->execute(u"update orcamento set onf_nota = 0, orc_pedido = :p where orc_numero = 100"_s, {{u"p"_s, pedido}});
        servidor.EsquecerRespostas();
        StandInScreen navegador(u"Tfrmedorca"_s);
        navegador.onShow([](Form&) {
            NumeroOrcamento = 100;
            EmpresaOrcamento = 1;
        });
        tela->btnprocurarClick();
    }
    // The last line of the screen's error log, in the current folder.
    static QString ultimaLinhaDoLog() {
        QFile log(u"LogNota.log"_s);
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        const QStringList linhas = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return linhas.isEmpty() ? QString() : linhas.last();
    }
    int numeroDaNota() const { return valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(); }
    FormHandle<Tfrmorca> tela;
};

TEST_F(EmissaoPelaTela, NotaAutorizadaHabilitaODanfeQueGravaOPdf) {
    {
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
        tela->btnpedidoClick();
        EXPECT_EQ(respostas.texts().last(), u"Deseja emitir a nota fiscal?"_s);
    }
    EXPECT_EQ(valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(), 1);
    EXPECT_EQ(valor(u"select nfe_protocolo from nfe where orc_numero = 100"_s).toString(), u"135240000012345"_s);
    EXPECT_TRUE(tela->BitBtn7->isEnabled());
    EXPECT_FALSE(tela->btnpedido->isEnabled());
    // The note emitted is not emitted again from the product field.
    const size_t pedidos = servidor.Pedidos().size();
    tela->editbarEnter();
    EXPECT_FALSE(tela->btnpedido->isEnabled());
    tela->btnpedidoClick();
    EXPECT_EQ(servidor.Pedidos().size(), pedidos);

    const QString chave = tela->emissao().ZEDuNFe1().NotasFiscais()[0].NumID();
    ScriptedDialogs respostas{Answer::Ok, Answer::No};
    QString titulo;
    bool enviar = false;
    ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
        titulo = p.windowTitle();
        enviar = !p.sendButton()->isHidden();
        p.close();
    })};
    tela->BitBtn7Click();
    const QString pdf = pasta.filePath(u"nfe/pdf/"_s) + chave.right(44) + u"-nfe.pdf"_s;
    EXPECT_EQ(respostas.texts(), (QStringList{DanfeGravado + pdf, u"Deseja enviar o XML para o Destinatário?"_s}));
    EXPECT_EQ(titulo, u"Nota Fiscal"_s);
    EXPECT_TRUE(enviar);
    const QStringList pdfs = QDir(pasta.filePath(u"nfe/pdf"_s)).entryList({u"*-nfe.pdf"_s});
    EXPECT_EQ(pdfs, QStringList{chave.right(44) + u"-nfe.pdf"_s});
    EXPECT_FALSE(tela->BitBtn7->isEnabled());
}

// Every failure of "Emitir" shows its cause, in the error panel or in a
// message, whatever stage it stops at.
TEST_F(EmissaoPelaTela, EveryFailureOfTheEmissionShowsItsCause) {
    // `recupera` puts the document back as never saved by hand (no order
    // number, no note), keeping the stock each failed save took: five saves
    // take it five times where the movements count none.
    exemptFromBooks(Invariant::Stock);

    QTemporaryDir semSchemas;
    TConfiguracoesNFe& conf = tela->emissao().ZEDuNFe1().Configuracoes();
    const QStringList enderecos = conf.WebServices().Params;
    const QString pfx = valor(u"select caminossl from empresa where emp_empresa = 1"_s).toString();
    // The services table is read once: a change of its addresses is read again.
    const auto enderecosDoServico = [&](const QStringList& tabela) {
        conf.WebServices().Params = tabela;
        tela->emissao().ZEDuNFe1().LerParamsIni(false);
    };
    const auto comoEra = [&] {
        conf.Arquivos().SetPathSchemas({});
        enderecosDoServico(enderecos);
        db->execute(u"update empresa set caminossl = :pfx"_s, {{u"pfx"_s, pfx}});
        db->execute("update itensorca set ite_ncm = '96081000' where orc_numero = 100");
        autoridadeResponde(100, u"Autorizado o uso da NF-e"_s);
    };
    const struct {
        const char* nome;
        std::function<void()> quebra;
        QList<ScriptedAnswer> depois;  // after the stock and the emission questions
        QString causa;
        bool guardaNumero;
    } casos[] = {
        {"no schemas beside the program", [&] { conf.Arquivos().SetPathSchemas(semSchemas.path()); }, {},
         u"Nenhum arquivo de Schema encontrado na pasta"_s, true},
        {"invalid note", [&] { db->execute("update itensorca set ite_ncm = '9608100A' where orc_numero = 100"); }, {},
         u"Falha na validação dos dados da nota"_s, false},
        {"certificate", [&] { db->execute("update empresa set caminossl = '/nao/existe/empresa.pfx'"); },
         {Answer::Ok}, u"/nao/existe/empresa.pfx"_s, true},
        {"transport",
         [&] {
             enderecosDoServico(QStringList{u"[NFe_SP_H]"_s,
                                            u"NfeAutorizacao_4.00=https://127.0.0.1:1/ws/nfeautorizacao4.asmx"_s});
         },
         {Answer::Ok, Answer::No}, u"127.0.0.1"_s, true},
        {"the authority's answer", [&] { autoridadeResponde(225, u"Rejeição: Falha no Schema XML"_s); }, {},
         u"Rejeição: Falha no Schema XML"_s, false},
    };
    for (const auto& c : casos) {
        comoEra();
        recupera();
        c.quebra();
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
        for (const ScriptedAnswer& a : c.depois) respostas.add(a);
        tela->btnpedido->click();
        const QString mostrado = tela->Memo5->toPlainText() + u'\n' + respostas.texts().join(u'\n');
        EXPECT_TRUE(mostrado.contains(c.causa)) << c.nome << ": " << mostrado.toStdString();
        EXPECT_TRUE(ultimaLinhaDoLog().contains(c.causa)) << c.nome;
        if (tela->Panel7->isVisible()) {
            EXPECT_FALSE(tela->Memo5->toPlainText().trimmed().isEmpty()) << c.nome;
            saveScreenshot(*tela, u"Tfrmorca_falha_"_s + QString::fromLatin1(c.nome).replace(u' ', u'_'));
        }
        EXPECT_EQ(numeroDaNota(), c.guardaNumero ? 1 : 0) << c.nome;
        if (tela->Panel7->isVisible()) QTest::keyClick(tela.get(), Qt::Key_Escape);
    }
    comoEra();
}

// With ABRENUMNOTA "S" a number typed with a letter is refused and asked
// again; the emission goes on with the number then typed.
TEST_F(EmissaoPelaTela, ATypedInvoiceNumberThatIsNotANumberIsAskedAgain) {
    gAbreNumNota = u"S"_s;
    ScriptedDialogs respostas{Answer::Yes, Answer::Yes, u"12A"_s, Answer::Ok, u"000007"_s};
    tela->btnpedido->click();
    ASSERT_EQ(respostas.texts().size(), 5);
    EXPECT_EQ(respostas.texts()[3], NumeroDeNotaInvalido);
    EXPECT_EQ(numeroDaNota(), 7);
    EXPECT_EQ(valor(u"select nfe_protocolo from nfe where orc_numero = 100"_s).toString(), u"135240000012345"_s);
    EXPECT_TRUE(tela->BitBtn7->isEnabled());
}

// A computer whose clock is in another zone than the company's state (São
// Paulo) emits with the state's times: the exit stamped on the document and
// the note's exit and emission.
TEST_F(EmissaoPelaTela, TheNotesTimesAreTheStatesWhateverTheComputersZone) {
    // `recupera(1)` makes the document an order by hand, without the stock
    // its closing would have taken: the movements count a sale the stock
    // never gave.
    exemptFromBooks(Invariant::Stock);

    ZonaDoComputador zona("UTC");
    const int saoPaulo = -3 * 3600;
    int turno = 1;
    for (const char* fuso : {"UTC", "America/Manaus"}) {
        zona.Muda(fuso);
        ++turno;
        AbreTurnoDeHoje(*db, turno, 5, turno);  // the cash opened on the shop's day
        // The order opened again for its note stamps its exit.
        db->execute("update orcamento set onf_saida = null, onf_horasaida = null where orc_numero = 100");
        recupera(1);
        const QDateTime antes = QDateTime::currentDateTimeUtc();
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
        tela->btnpedido->click();
        ASSERT_TRUE(tela->BitBtn7->isEnabled()) << fuso << tela->Memo5->toPlainText().toStdString();
        // The times as the note carries them.
        const QString xml = tela->emissao().ZEDuNFe1().NotasFiscais()[0].XMLNotaAssinada();
        const auto hora = [&](const QString& tag) {
            const qsizetype inicio = xml.indexOf(u'<' + tag + u'>') + tag.size() + 2;
            return xml.mid(inicio, 25);
        };
        const QString emissao = hora(u"dhEmi"_s), saidaNaNota = hora(u"dhSaiEnt"_s);
        EXPECT_TRUE(emissao.endsWith(u"-03:00"_s)) << fuso << " " << emissao.toStdString();
        EXPECT_TRUE(saidaNaNota.endsWith(u"-03:00"_s)) << fuso << " " << saidaNaNota.toStdString();
        const QDateTime dhEmi = QDateTime::fromString(emissao, Qt::ISODate);
        const QDateTime dhSaiEnt = QDateTime::fromString(saidaNaNota, Qt::ISODate);
        EXPECT_LE(qAbs(antes.secsTo(dhEmi)), 600) << fuso << " " << emissao.toStdString();
        // The exit the document keeps, read as São Paulo's clock, is the moment it was stamped.
        const DocumentRow saida = DocumentRow::first(
            *db, u"select onf_saida, onf_horasaida from orcamento where orc_numero = 100"_s, {});
        const QDateTime carimbo(saida.date(u"ONF_SAIDA"_s), saida.value(u"ONF_HORASAIDA"_s).toTime(),
                                Qt::OffsetFromUTC, saoPaulo);
        ASSERT_TRUE(carimbo.isValid()) << fuso;
        EXPECT_LE(qAbs(antes.secsTo(carimbo)), 600) << fuso << " " << carimbo.toString(Qt::ISODate).toStdString();
        EXPECT_LE(qAbs(dhSaiEnt.secsTo(dhEmi)), 600) << fuso << " " << saidaNaNota.toStdString();
    }
}

}  // namespace
