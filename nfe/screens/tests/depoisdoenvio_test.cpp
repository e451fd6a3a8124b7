// A note after its first send, against the stand-in authority that judges as
// São Paulo's does: an answer lost after the lot was processed (and the
// lot-result answer lost), the protocol retrieved for the note as it was
// sent, a protocol of another digest refused, and the cancellation that
// reaches the authority. The emission screen sends; the documents browser's
// own actions follow, as the operator reaches them.

#include "app/datamodule.h"
#include "app/testing/books/bookschecked.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "nfe/screens/acoesnfe.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/eventosnfe.h"
#include "nfe/screens/nfexmlexport.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/pesqorca.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/screens/tfrmorca.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "nfe/transmission/tests/sefazjulgadora.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/screenshot.h"
#include "platform/report/reportpreview.h"
#include "platform/textprint/textpreview.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Servico = SefazJulgadora::Servico;

class DepoisDoEnvio : public BooksChecked<NFeFixture> {
protected:
    void SetUp() override {
        NFeFixture::SetUp();
        module->zsqlite->execute(
            u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente, cfg_envio) values (1, 'R', 'H', :envio)"_s,
            {{u"envio"_s, pasta.filePath(u"nfe"_s)}});
        db->execute("update empresa set sonota = 'S', emp_modelonota = 55 where emp_empresa = 1");
        db->execute(
            "update cliente set cli_endereco = 'RUA DOIS', cli_endnumero = '20', cli_bairro = 'CENTRO', "
            "cid_codigo = 1, cli_estado = 'SP', cli_cep = '14801-000', cli_cpf = '123.456.789-09', "
            "cli_consufinal = 'S' where cli_codigo = 10");
        db->execute(
            "update orcamento set onf_nota = 0, orc_pedido = 0, orc_data = cast(shop_now() as date), onf_saida = cast(shop_now() as date) "
            "where orc_numero = 100");
        gTipoLoja = u"MADE"_s;  // the browser lists every date
        tela = openScreen<Tfrmorca>();
        ASSERT_TRUE(tela);
        configura(tela->emissao());
    }

    // Document 100 recalled and saved on the emission screen, its note
    // emitted: the questions answered Yes, `avisos` warnings acknowledged.
    // What the screen said.
    QStringList emite(int avisos = 1) {
        {
            StandInScreen navegador(u"Tfrmedorca"_s);
            navegador.onShow([](Form&) {
                NumeroOrcamento = 100;
                EmpresaOrcamento = 1;
            });
            tela->btnprocurarClick();
        }
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
        for (int i = 0; i < avisos; ++i) respostas.add(Answer::Ok);
        tela->btnpedidoClick();
        return respostas.texts();
    }

    // A note emitted whose lot the authority processed and whose answer was
    // lost, as the authority keeps it.
    SefazJulgadora::NotaRegistrada emiteSemResposta() {
        julgadora.PerderProximaResposta(Servico::Autorizacao);
        const QStringList ditos = emite();
        EXPECT_EQ(ditos.last(), AvisoTalvezRecebida);
        for (const QString& dito : ditos) EXPECT_FALSE(dito.contains(u"não foi enviada"_s)) << dito.toStdString();
        EXPECT_EQ(julgadora.Notas().size(), 1u);
        return julgadora.Notas().empty() ? SefazJulgadora::NotaRegistrada{} : julgadora.Notas().front();
    }

    // The documents browser on document 100, set to reach the stand-in.
    FormHandle<Tfrmedorca> navegador() {
        auto browser = openScreen<Tfrmedorca>();
        configura(browser->emissao());
        EXPECT_TRUE(browser->Query1->locate(u"ORC_NUMERO"_s, 100));
        return browser;
    }
    static QAction* acao(Tfrmedorca& browser, const QString& texto) {
        for (QAction* a : browser.PopupMenu1->actions())
            if (a->text() == texto) return a;
        return nullptr;
    }

    // "Imprimir" on the browser's current note: its DANFE is the authorised
    // note's, with its protocol.
    void imprimeAutorizada(Tfrmedorca& browser, const QString& nProt) {
        QString impresso;
        {
            ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
                for (const Page& pagina : p.model().pages) impresso += pagina.texts().join(u'\n');
                p.close();
            })};
            acao(browser, u"Imprimir"_s)->trigger();
        }
        EXPECT_TRUE(impresso.contains(nProt)) << impresso.toStdString();
        EXPECT_FALSE(impresso.contains(u"NÃO ENVIADA"_s)) << impresso.toStdString();
    }

    QString nfe(const char* coluna) const {
        return valor(u"select %1 from nfe where orc_numero = 100"_s.arg(QString::fromLatin1(coluna))).toString();
    }
    int lotes(Servico servico) const {
        int n = 0;
        for (const auto& j : julgadora.Julgamentos()) n += j.servico == servico;
        return n;
    }
    // The note's files, wherever the NF-e folder holds them.
    QStringList arquivosDaNota(const QString& chave) const {
        QStringList achados;
        for (QDirIterator it(pasta.filePath(u"nfe"_s), {chave + u"-nfe.xml"_s}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            achados << it.next();
        return achados;
    }
    QString arquivoDaNota(const QString& chave) const { return arquivosDaNota(chave).value(0); }
    static QByteArray conteudo(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray elementoNFe(const QByteArray& xml) {
        const qsizetype inicio = xml.indexOf("<NFe ");
        const qsizetype fim = xml.indexOf("</NFe>");
        return inicio < 0 || fim < 0 ? QByteArray() : xml.mid(inicio, fim + 6 - inicio);
    }

    SefazJulgadora julgadora{servidor, certificados.ac};
    FormHandle<Tfrmorca> tela;
};

// The lot processed and its answer lost: the screen says the note may have
// been received and keeps it; "Reenviar" consults the key first, finds the
// note authorised, attaches its protocol and sends nothing again.
TEST_F(DepoisDoEnvio, LotAnsweredButTheAnswerLostIsConsultedNotSentTwice) {
    const SefazJulgadora::NotaRegistrada registrada = emiteSemResposta();
    ASSERT_FALSE(registrada.chave.isEmpty());
    EXPECT_EQ(nfe("nfe_arquivo"), registrada.chave);
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());
    EXPECT_EQ(valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(), 1);
    const QString arquivo = arquivoDaNota(registrada.chave);
    ASSERT_FALSE(arquivo.isEmpty());
    const QByteArray enviada = elementoNFe(conteudo(arquivo));

    auto browser = navegador();
    ScriptedDialogs respostas{Answer::Ok};
    acao(*browser, u"Reenviar Nota para o SEFAZ"_s)->trigger();
    ASSERT_EQ(respostas.texts().size(), 1);
    EXPECT_TRUE(respostas.texts()[0].startsWith(u"Esta nota já consta no SEFAZ (100"_s))
        << respostas.texts()[0].toStdString();
    EXPECT_EQ(lotes(Servico::Autorizacao), 1);
    EXPECT_EQ(nfe("nfe_protocolo"), registrada.nProt);
    // The protocol wraps the note as it was sent.
    const QByteArray depois = conteudo(arquivo);
    EXPECT_EQ(elementoNFe(depois), enviada);
    EXPECT_TRUE(depois.contains("<nProt>" + registrada.nProt.toLatin1() + "</nProt>"));
    EXPECT_TRUE(depois.contains("<digVal>" + registrada.digVal.toLatin1() + "</digVal>"));
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        browser->resize(1280, 800);
        saveScreenshot(*browser, u"Tfrmedorca_protocolo"_s);
    }
}

// The lot received with its receipt, the lot-result answer lost: the receipt
// is kept at once, and "Consultar" attaches the protocol.
TEST_F(DepoisDoEnvio, LotResultAnswerLostKeepsTheReceiptAndTheConsultationAttachesTheProtocol) {
    julgadora.PerderProximaResposta(Servico::RetAutorizacao);
    // What the database holds as the lot's result is asked for.
    QString reciboAntesDoResultado;
    TZEDuNFe& componente = tela->emissao().ZEDuNFe1();
    componente.OnStatusChange = [&](TZEDuDFe&) {
        if (componente.Status() == TStatusNFe::stRetRecepcao) reciboAntesDoResultado = nfe("nfe_recibo");
    };
    EXPECT_EQ(emite().last(), AvisoTalvezRecebida);
    ASSERT_EQ(julgadora.Notas().size(), 1u);
    const SefazJulgadora::NotaRegistrada registrada = julgadora.Notas().front();
    EXPECT_EQ(nfe("nfe_recibo"), registrada.nRec);
    EXPECT_EQ(reciboAntesDoResultado, registrada.nRec);
    EXPECT_FALSE(registrada.nRec.isEmpty());
    EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());

    auto browser = navegador();
    ScriptedModals relatorio{modalStep<TextPreview>([](TextPreview& p) { p.close(); })};
    ScriptedDialogs nenhuma;
    acao(*browser, u"Consultar"_s)->trigger();
    EXPECT_EQ(nfe("nfe_protocolo"), registrada.nProt);
    EXPECT_EQ(nfe("nfe_recibo"), registrada.nRec);
    EXPECT_EQ(lotes(Servico::Autorizacao), 1);
    EXPECT_TRUE(conteudo(arquivoDaNota(registrada.chave)).contains("<nfeProc"));
}

// "Buscar Protocolo" on a note whose sent file is kept consults that very
// note: the note the file holds stays byte for byte, wrapped by the
// authority's protocol; asked again, the whole file stays as it is.
TEST_F(DepoisDoEnvio, ProtocolRetrievalKeepsTheSentFileByteForByte) {
    const SefazJulgadora::NotaRegistrada registrada = emiteSemResposta();
    const QString arquivo = arquivoDaNota(registrada.chave);
    const QByteArray enviado = conteudo(arquivo);
    ASSERT_FALSE(elementoNFe(enviado).isEmpty());
    QTest::qWait(1100);  // a note built again now would carry another dhEmi

    auto browser = navegador();
    for (int vez = 0; vez < 2; ++vez) {
        const QByteArray antes = conteudo(arquivo);
        ScriptedDialogs respostas{Answer::Ok};
        acao(*browser, u"Buscar Protocolo (Nota em duplicidade)"_s)->trigger();
        EXPECT_TRUE(respostas.texts().value(0).startsWith(u"Protocolo recuperado"_s)) << vez;
        EXPECT_EQ(nfe("nfe_protocolo"), registrada.nProt);
        const QByteArray depois = conteudo(arquivo);
        EXPECT_EQ(elementoNFe(depois), elementoNFe(enviado)) << vez;
        EXPECT_TRUE(depois.contains("<digVal>" + registrada.digVal.toLatin1() + "</digVal>")) << vez;
        if (vez == 1) EXPECT_EQ(depois, antes);
    }
    EXPECT_EQ(lotes(Servico::Autorizacao), 1);
    imprimeAutorizada(*browser, registrada.nProt);
}

// Where the note's file is gone, it is built again at the moment it was
// first signed: the same note, which takes the authority's protocol. A row
// kept before that moment was stored gives a note of another dhEmi, whose
// digest the authority's protocol does not carry: that is told, and neither
// a protocol nor a file is kept.
TEST_F(DepoisDoEnvio, ANoteRebuiltWhereNoFileIsKeptIsTheSameNoteOrTakesNoProtocol) {
    const SefazJulgadora::NotaRegistrada registrada = emiteSemResposta();
    const QString arquivo = arquivoDaNota(registrada.chave);
    const QByteArray enviada = elementoNFe(conteudo(arquivo));
    QTest::qWait(1100);

    auto browser = navegador();
    ASSERT_TRUE(QFile::remove(arquivo));
    {
        ScriptedDialogs respostas{Answer::Ok};
        acao(*browser, u"Buscar Protocolo (Nota em duplicidade)"_s)->trigger();
        EXPECT_TRUE(respostas.texts().value(0).startsWith(u"Protocolo recuperado"_s));
    }
    EXPECT_EQ(nfe("nfe_protocolo"), registrada.nProt);
    const QString refeito = arquivoDaNota(registrada.chave);
    ASSERT_FALSE(refeito.isEmpty());
    EXPECT_EQ(elementoNFe(conteudo(refeito)), enviada);

    ASSERT_TRUE(QFile::remove(refeito));
    db->execute("update nfe set nfe_protocolo = null, nfe_dhemi = null where orc_numero = 100");
    {
        ScriptedDialogs respostas{Answer::Ok};
        acao(*browser, u"Buscar Protocolo (Nota em duplicidade)"_s)->trigger();
        EXPECT_EQ(respostas.texts(), QStringList{ProtocoloDeOutraNota.arg(registrada.chave)});
    }
    EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());
    EXPECT_TRUE(arquivoDaNota(registrada.chave).isEmpty());
    EXPECT_EQ(lotes(Servico::Autorizacao), 1);
}

// The authority answers duplicity (204) for a key it holds: the protocol
// query follows at once; the protocol is attached to the note sent when it
// carries that note's digest, and refused with a message when the note sent
// differs from the one the authority holds.
TEST_F(DepoisDoEnvio, DuplicityIsFollowedByTheQueryAndOnlyTheSameNoteTakesTheProtocol) {
    auto servico = NFeFixture::servico();
    PedidoNFe pedido = NFeFixture::pedido();
    pedido.emissao = QDateTime::currentDateTimeUtc().addSecs(-60);
    {
        ScriptedDialogs nenhuma;
        servico->GeraNFe(pedido);
    }
    ASSERT_EQ(julgadora.Notas().size(), 1u);
    const SefazJulgadora::NotaRegistrada registrada = julgadora.Notas().front();
    db->execute("delete from nfe");

    // The same note again (the same moment): 204, then its protocol.
    {
        ScriptedDialogs nenhuma;
        servico->GeraNFe(pedido);
    }
    EXPECT_EQ(julgadora.Julgamentos().back().servico, Servico::ConsultaProtocolo);
    EXPECT_EQ(nfe("nfe_protocolo"), registrada.nProt);
    EXPECT_TRUE(servico->ZEDuNFe1().NotasFiscais()[0].XMLNota().contains(u"<nProt>"_s + registrada.nProt));

    // Built again at another moment: the same key, another digest.
    db->execute("delete from nfe");
    pedido.emissao = pedido.emissao.addSecs(30);
    {
        ScriptedDialogs respostas{Answer::Ok};
        servico->GeraNFe(pedido);
        EXPECT_EQ(respostas.texts(), QStringList{ProtocoloDeOutraNota.arg(registrada.chave)});
    }
    EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());
    EXPECT_EQ(nfe("nfe_arquivo"), registrada.chave);
    EXPECT_FALSE(servico->ZEDuNFe1().NotasFiscais()[0].XMLNota().contains(u"<nProt>"_s));
    int duplicidades = 0;
    for (const auto& j : julgadora.Julgamentos()) duplicidades += j.servico == Servico::Autorizacao && j.cStat == 204;
    EXPECT_EQ(duplicidades, 2);
}

// "Consultar" on a document that has no invoice number yet says so, as
// "Reenviar" does, and asks the authority nothing.
TEST_F(DepoisDoEnvio, ConsultingADocumentWithoutNumberSaysSo) {
    auto browser = navegador();
    for (const QString& entrada : {u"Consultar"_s, u"Reenviar Nota para o SEFAZ"_s}) {
        ScriptedDialogs respostas{Answer::Ok};
        acao(*browser, entrada)->trigger();
        EXPECT_EQ(respostas.texts(),
                  QStringList{u"Este documento não tem número de nota fiscal: emita a nota pela tela Emissão de "
                              "Notas Fiscais."_s})
            << entrada.toStdString();
    }
    EXPECT_TRUE(julgadora.Julgamentos().empty());
}

// An authorised note of a company whose "Mod. NF" is 55, cancelled from the
// browser on a computer whose clock is on UTC: the justification is asked,
// the event goes dated on São Paulo's clock, a refusal of the authority
// changes nothing and is told, and the document is cancelled here only once
// the authority registered the cancellation, which the screen says.
TEST_F(DepoisDoEnvio, CancellingAnAuthorisedNoteReachesTheAuthorityFirst) {
    ZonaDoComputador zona("UTC");
    emite(0);
    ASSERT_EQ(julgadora.Notas().size(), 1u);
    const QString chave = julgadora.Notas().front().chave;
    ASSERT_FALSE(nfe("nfe_protocolo").isEmpty());
    const QString cancelada = u"select orc_datacancel from orcamento where orc_numero = 100"_s;
    const QString justificativa = u"Cliente desistiu da compra"_s;
    auto browser = navegador();

    // The authority's clock an hour behind: the event is dated after it receives it.
    julgadora.DefinirRelogio(QDateTime::currentDateTimeUtc().addSecs(-3600));
    {
        // Paid in cash, the sale stays: only its note is cancelled, to be issued again.
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes, justificativa, Answer::Ok};
        browser->BitBtn6->click();
        ASSERT_EQ(respostas.texts().size(), 4);
        EXPECT_EQ(respostas.texts()[2], u"Justificativa"_s);
        EXPECT_TRUE(respostas.texts()[3].contains(u"Código:578"_s)) << respostas.texts()[3].toStdString();
    }
    EXPECT_TRUE(valor(cancelada).isNull());
    EXPECT_EQ(julgadora.Nota(chave)->situacao, 100);

    julgadora.DefinirRelogio(QDateTime::currentDateTimeUtc());
    {
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes, justificativa, Answer::Ok};
        browser->BitBtn6->click();
        ASSERT_EQ(respostas.texts().size(), 4);
        EXPECT_TRUE(respostas.texts()[3].startsWith(u"Cancelamento registrado pelo SEFAZ: 135"_s))
            << respostas.texts()[3].toStdString();
    }
    EXPECT_EQ(julgadora.Nota(chave)->situacao, 101);
    // Cancelled on São Paulo's day, as the note was emitted, whatever the computer's.
    EXPECT_EQ(valor(cancelada).toDate(), AgoraNoEstado(u"SP"_s).date());
    // The note's row reads cancelled, with the justification and the authority's answer.
    EXPECT_EQ(nfe("nfe_status").trimmed(), SituacaoCancelada);
    EXPECT_EQ(nfe("nfe_justificativa"), justificativa);
    EXPECT_EQ(nfe("nfe_motivo"), u"Evento registrado e vinculado a NF-e"_s);
    // The event as sent: São Paulo's clock, within a minute of the authority's.
    const QString evento = julgadora.Julgamentos().back().mensagem;
    const qsizetype inicio = evento.indexOf(u"<dhEvento>"_s) + 10;
    const QString dhEvento = evento.mid(inicio, evento.indexOf(u"</dhEvento>"_s) - inicio);
    EXPECT_TRUE(dhEvento.endsWith(u"-03:00"_s)) << dhEvento.toStdString();
    EXPECT_LE(qAbs(QDateTime::fromString(dhEvento, Qt::ISODate).secsTo(julgadora.Agora())), 60)
        << dhEvento.toStdString();
}

// A document dated in one month whose note is emitted in the next: the
// note's file lies under the note's own month (the AAMM of its key, its dhEmi
// on São Paulo's clock), where the accountant's export of that month takes
// it, and every action of the documents browser finds it there and builds
// nothing again.
TEST_F(DepoisDoEnvio, ANoteEmittedInAnotherMonthThanItsDocumentIsFoundByEveryAction) {
    const SefazJulgadora::NotaRegistrada registrada = emiteSemResposta();
    const QDate emitida = registrada.dhEmi.toOffsetFromUtc(-3 * 3600).date();
    db->execute(u"update orcamento set orc_data = :d where orc_numero = 100"_s,
                {{u"d"_s, QDate(emitida.year(), emitida.month(), 1).addMonths(-1)}});
    const QString pastaDoMes = pasta.filePath(u"nfe/"_s + emitida.toString(u"yyyyMM"_s) + u"/NFe"_s);
    const QString arquivo = pastaDoMes + u'/' + registrada.chave + u"-nfe.xml"_s;
    ASSERT_EQ(arquivosDaNota(registrada.chave), QStringList{arquivo});
    const QByteArray enviada = elementoNFe(conteudo(arquivo));
    auto browser = navegador();

    {
        ScriptedModals relatorio{modalStep<TextPreview>([](TextPreview& p) { p.close(); })};
        ScriptedDialogs nenhuma;
        acao(*browser, u"Consultar"_s)->trigger();
    }
    EXPECT_EQ(nfe("nfe_protocolo"), registrada.nProt);
    const QByteArray comProtocolo = conteudo(arquivo);
    EXPECT_TRUE(comProtocolo.contains("<nProt>" + registrada.nProt.toLatin1() + "</nProt>"));
    EXPECT_EQ(elementoNFe(comProtocolo), enviada);
    {
        ScriptedDialogs respostas{Answer::Ok};
        acao(*browser, u"Buscar Protocolo (Nota em duplicidade)"_s)->trigger();
        EXPECT_TRUE(respostas.texts().value(0).startsWith(u"Protocolo recuperado"_s));
    }
    EXPECT_EQ(conteudo(arquivo), comProtocolo);
    // The browser goes back to its first row each time it is shown again: the operator clicks the note.
    ASSERT_TRUE(browser->Query1->locate(u"ORC_NUMERO"_s, 100));
    imprimeAutorizada(*browser, registrada.nProt);
    {
        ASSERT_TRUE(browser->Query1->locate(u"ORC_NUMERO"_s, 100));
        db->execute("update empresa set emp_lotes = 'O'");
        module->zsqlite->execute(u"update confnfe set cfg_usuario = 'loja@exemplo.com.br'"_s);
        QStringList comando;
        browser->acoesNFe().AbreClienteEmail = [&](const MailMessage& m) { comando = mailClientCommand(m); };
        ScriptedDialogs respostas{u"ana@loja.com.br"_s};
        acao(*browser, u"Enviar e-mail"_s)->trigger();
        EXPECT_TRUE(comando.join(u' ').contains(arquivo)) << comando.join(u' ').toStdString();
    }
    const NFeXmlExport contador({}, confNFeRow(*module->zsqlite, 1), pasta.path());
    EXPECT_EQ(contador.monthFolder(*ExportMonth::parse(emitida.toString(u"MM/yyyy"_s))), pastaDoMes);
    EXPECT_TRUE(NFeXmlExport::xmlFiles(pastaDoMes).contains(arquivo))
        << NFeXmlExport::xmlFiles(pastaDoMes).join(u' ').toStdString();
    {
        ASSERT_TRUE(browser->Query1->locate(u"ORC_NUMERO"_s, 100));
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes, u"Cliente desistiu da compra"_s, Answer::Ok};
        browser->BitBtn6->click();
        EXPECT_TRUE(respostas.texts().value(3).startsWith(u"Cancelamento registrado pelo SEFAZ: 135"_s))
            << respostas.texts().join(u" | "_s).toStdString();
    }
    EXPECT_EQ(julgadora.Nota(registrada.chave)->situacao, 101);
    EXPECT_EQ(arquivosDaNota(registrada.chave), QStringList{arquivo});
    EXPECT_EQ(lotes(Servico::Autorizacao), 1);
}

}  // namespace
