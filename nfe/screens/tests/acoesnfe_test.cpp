/*
 * Checks the actions on an issued electronic note, such as consultation, resending, printing and
 * e-mail, along with the functions that find its files, check an address and lay out the
 * consultation report. The fixture puts a note into the database and the note folder, and a
 * scripted server plays the authority. A test first sets the server's answers and the scripted
 * dialogs or previews, then runs the action, because the action asks for them while it runs. The
 * outcome is read from the nfe row, the files, the texts shown and the requests the server
 * received.
 */
#include "nfe/screens/acoesnfe.h"

#include "app/globals.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/tests/navegadornfefixture.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The note's month is its key's, whatever the document's date; a file kept
// under the document's month by earlier versions is still found there.
TEST(ArquivoNFe, TheKeyWithOrWithoutNFeLeadsToOneFileInItsOwnMonthsFolder) {
    // The digits 2403 after the first two name March 2024, while the document dates below lie in
    // February, so the two months cannot be confused.
    const QString chave = u"35240311222333000181550010000012341000012345"_s;
    const QString esperado = u"/dados/nfe/202403/NFe/"_s + chave + u"-nfe.xml"_s;
    // The bare key, the key with the prefix, and a lower-case prefix with blanks around it must
    // all give the same path.
    for (const QString& arquivo : {chave, u"NFe"_s + chave, u" nfe"_s + chave + u" "_s})
        EXPECT_EQ(ArquivoDaNota(u"/dados/nfe"_s, arquivo, QDate(2024, 2, 29)), esperado) << arquivo.toStdString();
    // A trailing slash on the folder is not doubled, and no date is needed when the key is there.
    EXPECT_EQ(ArquivoDaNota(u"/dados/nfe/"_s, chave, {}), esperado);
    // Without a key the document's date decides the month.
    EXPECT_EQ(MesDaNota(u"sem chave"_s, QDate(2024, 2, 29)), u"202402"_s);

    QTemporaryDir pasta;
    // Makes an empty file, which is enough as the search goes by name. The folders come first,
    // because opening a file does not create them.
    const auto cria = [&](const QString& mes) {
        const QString arquivo = pasta.filePath(mes + u"/NFe/"_s + chave + u"-nfe.xml"_s);
        QDir().mkpath(QFileInfo(arquivo).path());
        QFile(arquivo).open(QIODevice::WriteOnly);
        return arquivo;
    };
    // The February file is made while the key's own month is still empty, so it is the one found.
    // Once the March file exists too, that one wins.
    const QString anterior = cria(u"202402"_s);
    EXPECT_EQ(ArquivoDaNota(pasta.path(), chave, QDate(2024, 2, 29)), anterior);
    const QString proprio = cria(u"202403"_s);
    EXPECT_EQ(ArquivoDaNota(pasta.path(), chave, QDate(2024, 2, 29)), proprio);
}

TEST(ArquivoNFe, ContingencyNoteLiesDirectlyUnderTheFolder) {
    QTemporaryDir pasta;
    const QString chave = u"35240311222333000181550010000012341000012345"_s;
    // With no file there, the answer is the name with the prefix. The file made next has the bare
    // key as its name, and it is then the one found.
    EXPECT_EQ(ArquivoDeContingencia(pasta.path(), u"NFe"_s + chave), pasta.path() + u"/NFe"_s + chave + u"-nfe.xml"_s);
    QFile(pasta.filePath(chave + u"-nfe.xml"_s)).open(QIODevice::WriteOnly);
    EXPECT_EQ(ArquivoDeContingencia(pasta.path(), u"NFe"_s + chave), pasta.path() + u"/"_s + chave + u"-nfe.xml"_s);
}

TEST(ArquivoNFe, DanfePdfsGoUnderTheNFeFolder) {
    for (const QString& envio : {u"/loja/nfe"_s, u"/loja/nfe/"_s, u" /loja/nfe "_s})
        EXPECT_EQ(PastaDosPdf(envio), u"/loja/nfe/pdf/"_s) << envio.toStdString();
    // A blank setting must give an empty path and not "/pdf/", which would lie at the root.
    EXPECT_TRUE(PastaDosPdf(u" "_s).isEmpty());
}

TEST(EmailValido, AtSignNotFirstAndTwoCharactersBeforeTheFirstDot) {
    const struct {
        const char* email;
        bool valido;
    } casos[] = {{"ana@ab.com", true}, {"ana@a.com", false},     {"@ab.com", false},   {"a@ab.com.br", true},
                 {"ana@", false},      {" ana@loja.com ", true}, {"anaab.com", false}, {"ana@abcom", false}};
    for (const auto& c : casos) EXPECT_EQ(EmailValido(QString::fromLatin1(c.email)), c.valido) << c.email;
}

TEST(RelatorioConsulta, The132ColumnReport) {
    // The last argument holds the time of receipt, the protocol, the status and the description,
    // in that order. The report prints them in a different one.
    const TextReport relatorio = RelatorioConsulta(
        u"EMPRESA TESTE LTDA"_s, QDateTime(QDate(2024, 5, 18), QTime(9, 30, 5)),
        u"NFe35240511222333000181550010000012341000012345"_s,
        {u"2024-05-17T10:22:00-03:00"_s, u"135240000012345"_s, u"100"_s, u"Autorizado o uso da NF-e"_s});
    EXPECT_EQ(relatorio.settings().columns, 132);
    const QString regua(132, u'-');
    // The company name has 18 characters and the date text 25, so 89 blanks push the date to the
    // right edge of the 132 columns.
    const QString esperado = u"EMPRESA TESTE LTDA"_s + QString(89, u' ') + u"Data: 18/05/2024 09:30:05\n"_s +
                             u"Resultado da Consulta a Nota Fiscal Eletronica\n"_s + regua + u"\n\n"_s +
                             u"Chave NFE  : NFe35240511222333000181550010000012341000012345\n"
                             "Protocolo  : 135240000012345\n"
                             "Recebimento: 2024-05-17T10:22:00-03:00\n"
                             "Descricao  : Autorizado o uso da NF-e\n"
                             "Status     : 100"_s;
    // The comparison covers the start of the page, so whatever follows the status on it is left
    // open.
    EXPECT_TRUE(relatorio.previewPages().value(0).startsWith(esperado))
        << relatorio.previewPages().value(0).toStdString();
}

class AcoesNFeTeste : public NavegadorNFeFixture {
protected:
    // The service is built after the base set-up, on the database and folders prepared there.
    void SetUp() override {
        NavegadorNFeFixture::SetUp();
        emissao = servicoDoNavegador();
    }
    // Runs the consultation with its preview closed; the preview's text.
    QString consulta(AcoesNFe& acoes) {
        // The step runs while the consultation waits in its preview. It reads the text before
        // closing the window, and the closing lets the consultation return. If no preview opens,
        // the text stays empty.
        QString mostrado;
        ScriptedModals previa{modalStep<TextPreview>([&](TextPreview& p) {
            mostrado = p.shownText();
            p.close();
        })};
        acoes.Consulta(1, 100, QDateTime(QDate(2024, 5, 18), QTime(9, 30)));
        return mostrado;
    }
};

TEST_F(AcoesNFeTeste, ConsultationSavesTheAnswerAndFillsOnlyAnEmptyProtocol) {
    // The protocol is filled in when it was empty and left at "999" when it was not. The status
    // stays as it was in each case, so a consultation does not turn "C" into "E".
    const struct {
        const char* nome;
        QString status, protocolo;
        QString statusDepois, protocoloDepois;
    } casos[] = {{"empty protocol", u"E"_s, {}, u"E"_s, u"135240000012345"_s},
                 {"contingency keeps C", u"C"_s, {}, u"C"_s, u"135240000012345"_s},
                 {"filled never overwritten", u"E"_s, u"999"_s, u"E"_s, u"999"_s}};
    for (const auto& c : casos) {
        // The row of the previous case goes first, so that the helper reads the row of this one.
        db->execute("delete from nfe");
        emitida(c.status, c.protocolo);
        // An old error is planted as the reason, to show that it is replaced even where the
        // protocol is kept.
        db->execute("update nfe set nfe_motivo = 'Erro Interno: 60 - SSL certificate problem'");
        consultaResponde(100);
        AcoesNFe acoes(*emissao, *db);
        QStringList estados;
        acoes.OnStatus = [&](const QString& s) { estados << s; };
        const QString mostrado = consulta(acoes);
        EXPECT_TRUE(QFileInfo::exists(pastaNFe() + u"/"_s + chave + u"-con.xml"_s)) << c.nome;
        EXPECT_EQ(nfe("nfe_status"), c.statusDepois) << c.nome;
        EXPECT_EQ(nfe("nfe_protocolo"), c.protocoloDepois) << c.nome;
        EXPECT_EQ(nfe("nfe_motivo"), u"Autorizado o uso da NF-e"_s) << c.nome;  // the authority's last answer
        EXPECT_TRUE(mostrado.contains(u"Protocolo  : 135240000012345"_s)) << mostrado.toStdString();
        EXPECT_EQ(estados.first(), u"Gerando a consulta.."_s);
        EXPECT_EQ(estados.last(), u"Visualizando..."_s);
    }
}

TEST_F(AcoesNFeTeste, ConsultationWithoutProtocolLeavesTheRow) {
    emitida(u"E"_s, {});
    // The answer refuses the note and brings no protocol. It is still saved as a file, which is
    // read back below to check that the status came through.
    consultaResponde(217, 0, u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s);
    AcoesNFe acoes(*emissao, *db);
    consulta(acoes);
    EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());
    const RespostaConsulta lida = LerConsulta(pastaNFe() + u"/"_s + chave + u"-con.xml"_s);
    EXPECT_EQ(lida.cStat, u"217"_s);
    EXPECT_TRUE(lida.nProt.isEmpty());
}

TEST_F(AcoesNFeTeste, ContingencySendAndResendActOnlyOnTheirStatus) {
    emitida(u"E"_s);
    AcoesNFe acoes(*emissao, *db);
    // The note has status "E" here and "C" at the resend, so each action meets the status that
    // belongs to the other and must not send a request.
    acoes.EnviaContingencia(1, 100);
    db->execute("update nfe set nfe_status = 'C'");
    acoes.Reenvia(1, 100);
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(AcoesNFeTeste, ContingencySendWithoutProtocolKeepsCAndWarns) {
    emitida(u"C"_s, {});
    // A contingency note is recorded with the prefix before its key.
    db->execute(u"update nfe set nfe_arquivo = :a"_s, {{u"a"_s, u"NFe"_s + chave}});
    // The signed file is copied directly under the note folder, where the contingency lookup
    // searches for it.
    QFile::copy(ArquivoDaNota(pastaNFe(), chave, QDate(2024, 5, 17)), pastaNFe() + u"/"_s + chave + u"-nfe.xml"_s);
    statusResponde(107);
    servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
    // The batch is reported as processed, but without a protocol for the note, so it stays open
    // whether the authority accepted it.
    servidor.Responder(u"nfeRetAutorizacaoLote"_s, {200, Soap(RetConsReciNFe(104, u"Lote processado"_s))});
    AcoesNFe acoes(*emissao, *db);
    QStringList painel;
    acoes.OnServico = [&](const QString& s) { painel << s; };
    ScriptedDialogs respostas{Answer::Ok};
    acoes.EnviaContingencia(1, 100);
    EXPECT_EQ(respostas.texts(), QStringList{AvisoTalvezRecebida});
    // Status and file name stay those of a contingency note, so it can be sent again, while the
    // receipt of the first attempt is already kept.
    EXPECT_EQ(nfe("nfe_status"), u"C"_s);
    EXPECT_EQ(nfe("nfe_arquivo"), u"NFe"_s + chave);
    EXPECT_EQ(nfe("nfe_recibo"), u"351000000012345"_s);
    // The panel text is cleared at the end by an empty one.
    EXPECT_EQ(painel, (QStringList{u"Verificando Status do serviço..."_s, QString()}));

    // Sent again: the authority, asked first, holds it; nothing goes twice.
    consultaResponde(100);
    // Counts the requests that carry a batch, leaving out consultations and status calls.
    const auto lotes = [&] {
        const std::vector<PedidoRecebido> pedidos = servidor.Pedidos();
        return std::count_if(pedidos.begin(), pedidos.end(), [](const auto& p) { return p.corpo.contains("enviNFe"); });
    };
    // Taken before the second attempt and compared after it: an unchanged count proves that no
    // further batch went out.
    const auto enviados = lotes();
    ScriptedDialogs ja{Answer::Ok};
    acoes.EnviaContingencia(1, 100);
    EXPECT_TRUE(ja.texts().value(0).startsWith(u"Esta nota já consta no SEFAZ (100"_s));
    // The consultation's answer alone completes the note: it becomes "E" and gets its protocol.
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    EXPECT_EQ(lotes(), enviados);
}

TEST_F(AcoesNFeTeste, ContingencySendWithProtocolMarksTheNoteSent) {
    emitida(u"C"_s, {});
    db->execute(u"update nfe set nfe_arquivo = :a"_s, {{u"a"_s, u"NFe"_s + chave}});
    QFile::copy(ArquivoDaNota(pastaNFe(), chave, QDate(2024, 5, 17)), pastaNFe() + u"/"_s + chave + u"-nfe.xml"_s);
    statusResponde(107);
    servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
    AcoesNFe acoes(*emissao, *db);
    // Unlike the test before, the answer to the receipt carries the note's protocol.
    servidor.Responder(u"nfeRetAutorizacaoLote"_s, {200, Soap(RetConsReciNFe(104, u"Lote processado"_s, protNFe))});
    acoes.EnviaContingencia(1, 100);
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    // Once authorised, the note is recorded under the bare key, without the prefix it had in
    // contingency.
    EXPECT_EQ(nfe("nfe_arquivo"), chave);
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    EXPECT_EQ(nfe("nfe_recibo"), u"351000000012345"_s);
}

// A note whose first send stopped before it reached the authority is sent
// again from the browser under its order and its number, and keeps the
// authority's answer as its reason: with no schemas where the emission
// looked, its signed file is sent; with a certificate that did not open, no
// file was kept and the note is built again from its document.
TEST_F(AcoesNFeTeste, ANoteStoppedBeforeTheAuthorityIsSentAgainUnderItsOrderAndNumber) {
    // An empty folder in place of the schemas.
    QTemporaryDir semSchemas;
    // Kept because the second case overwrites the path, which has to be put back for the resend
    // and for the next round.
    const QString pfx = valor(u"select caminossl from empresa where emp_empresa = 1"_s).toString();
    const struct {
        const char* nome;
        std::function<void(NFeEmissao&)> quebra;
        bool guardaArquivo;
    } casos[] = {
        {"no schemas",
         [&](NFeEmissao& e) { e.ZEDuNFe1().Configuracoes().Arquivos().SetPathSchemas(semSchemas.path()); }, true},
        {"no certificate", [&](NFeEmissao&) { db->execute("update empresa set caminossl = '/nao/existe.pfx'"); },
         false},
    };
    for (const auto& c : casos) {
        db->execute("delete from nfe");
        db->execute(u"update empresa set caminossl = :pfx"_s, {{u"pfx"_s, pfx}});
        {
            // The first service lives in this block alone, so the resend starts with a new one and
            // can rely only on what was stored.
            auto primeira = servico();
            c.quebra(*primeira);
            try {
                // The first attempt may or may not throw. What counts is the state it leaves,
                // which is checked next.
                primeira->GeraNFe(pedido());
            } catch (const std::exception&) {
            }
        }
        EXPECT_EQ(nfe("nfe_arquivo").isEmpty(), !c.guardaArquivo) << c.nome;
        EXPECT_TRUE(nfe("nfe_protocolo").isEmpty()) << c.nome;
        // The failed attempt has already given the document its invoice number.
        EXPECT_EQ(valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(), 1234) << c.nome;
        db->execute(u"update empresa set caminossl = :pfx"_s, {{u"pfx"_s, pfx}});

        auto navegador = servicoDoNavegador();
        TZEDuNFe& componente = navegador->ZEDuNFe1();
        // The authority's answer can be prepared only when the component starts sending, since the
        // protocol has to be made from the very note that is loaded then.
        componente.OnStatusChange = [&](TZEDuDFe&) {
            if (componente.Status() != TStatusNFe::stRecepcao) return;
            servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
            servidor.Responder(u"nfeRetAutorizacaoLote"_s,
                               {200, Soap(RetConsReciNFe(104, u"Lote processado"_s,
                                                         ProtNFe(componente.NotasFiscais()[0], 100,
                                                                 u"Autorizado o uso da NF-e"_s)))});
        };
        // The service is running and the authority does not know the note, so nothing holds the
        // resend back.
        statusResponde(107);
        consultaResponde(217, 0, u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s);
        AcoesNFe acoes(*navegador, *db);
        // No answers are scripted, as this resend should ask and announce nothing.
        ScriptedDialogs nenhuma;
        acoes.Reenvia(1, 100);
        EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s) << c.nome;
        EXPECT_EQ(nfe("nfe_status"), u"E"_s) << c.nome;
        // The recorded file name must be that of the note just sent, whether it came from the kept
        // file or was built again.
        EXPECT_EQ(nfe("nfe_arquivo"), componente.NotasFiscais()[0].NumID()) << c.nome;
        EXPECT_EQ(nfe("nfe_motivo"), u"Autorizado o uso da NF-e"_s) << c.nome;
        // Invoice number 1234 and order 77 are still in place, so the resend used up no new
        // number.
        EXPECT_EQ(valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(), 1234) << c.nome;
        EXPECT_EQ(valor(u"select orc_pedido from orcamento where orc_numero = 100"_s).toInt(), 77) << c.nome;
        // The prepared answers belong to this case's note and must not reach the next one.
        servidor.EsquecerRespostas();
    }
}

// Without an invoice number there is nothing to send again: said, not tried.
TEST_F(AcoesNFeTeste, AResendOfADocumentWithoutNumberSaysSo) {
    db->execute("update orcamento set onf_nota = 0 where orc_numero = 100");
    // The nfe row exists, so the refusal comes from the missing number and not from a missing row.
    db->execute("insert into nfe (emp_codigo, orc_numero) values (1, 100)");
    AcoesNFe acoes(*emissao, *db);
    ScriptedDialogs respostas{Answer::Ok};
    acoes.Reenvia(1, 100);
    EXPECT_EQ(respostas.texts().size(), 1);
    EXPECT_TRUE(respostas.texts().value(0).startsWith(u"Este documento não tem número de nota fiscal"_s));
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(AcoesNFeTeste, AFailedStatusCallSaysSoAndSendsNothing) {
    emitida(u"E"_s, {});
    consultaResponde(217, 0, u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s);
    // The consultation lets the resend go on, and the service status 108 then stops it.
    statusResponde(108);
    AcoesNFe acoes(*emissao, *db);
    ScriptedDialogs respostas{Answer::Ok};
    acoes.Reenvia(1, 100);
    EXPECT_EQ(respostas.texts(),
              QStringList{u"Problemas durante a transmissão!Esta nota não foi enviada, tente novamente!"_s});
    // A third request would mean that the batch had been sent in spite of the status.
    EXPECT_EQ(servidor.Pedidos().size(), 2u);  // the consultation, the service status
    EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());
}

TEST_F(AcoesNFeTeste, EmailGoesToTheSupplierOfADevolution) {
    emitida();
    db->execute("insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo) values ('5202', 'DEVOLUCAO', 'D')");
    // The supplier has the code 10, the same as the document's customer code. The operation type
    // "D" makes the code stand for a supplier, so this address must be proposed.
    db->execute("insert into fornecedor (for_codigo, for_nome, email) values (10, 'FORNECEDOR', 'compras@forn.com')");
    db->execute("update orcamento set cfo_codigo = '5202' where orc_numero = 100");
    db->execute("update empresa set emp_lotes = 'O'");
    configuracao(u"cfg_usuario"_s, u"loja@exemplo.com.br"_s);
    AcoesNFe acoes(*emissao, *db);
    QStringList comando;
    // Turns the message into the mail client's command line, in which both the recipient and the
    // attached file can be looked for.
    acoes.AbreClienteEmail = [&](const MailMessage& m) { comando = mailClientCommand(m); };
    ScriptedDialogs respostas{Answer::Ok};  // the proposal accepted
    acoes.EnviaEmail(1, 100);
    ASSERT_EQ(respostas.shown().size(), 1u);
    EXPECT_EQ(respostas.shown()[0].title, u"Enviar para"_s);
    // No SMTP server: the mail client still gets the note.
    EXPECT_TRUE(comando.join(u' ').contains(u"compras@forn.com"_s)) << comando.join(u' ').toStdString();
    // The note's XML has to go along as an attachment.
    EXPECT_TRUE(comando.join(u' ').contains(chave + u"-nfe.xml"_s));
}

TEST_F(AcoesNFeTeste, EmailRefusesABadAddressAndSaysWhenThereIsNoServer) {
    emitida();
    AcoesNFe acoes(*emissao, *db);
    {
        // The first answer is the typed address, the second closes the message. The address has
        // one character before the dot and is refused.
        ScriptedDialogs respostas{u"ana@a.com"_s, Answer::Ok};
        acoes.EnviaEmail(1, 100);
        EXPECT_EQ(respostas.texts().last(), u"O e-mail não é válido, verifique se digitou corretamente!"_s);
    }
    // The address is valid this time, and no server is set up, so the action gets as far as
    // sending and reports that it failed.
    ScriptedDialogs respostas{u"ana@loja.com"_s, Answer::Ok};
    acoes.EnviaEmail(1, 100);
    EXPECT_EQ(respostas.texts().last(), u"O e-mail NÃO foi enviado!"_s);
}

TEST_F(AcoesNFeTeste, ActionsNeedTheCompanysSettings) {
    emitida();
    // The settings lie in the SQLite database, not in the one that holds the documents.
    sqlite->execute(u"delete from confnfe"_s);
    AcoesNFe acoes(*emissao, *db);
    ScriptedDialogs respostas{Answer::Ok, Answer::Ok};
    acoes.ImprimeDanfe(1, 100);
    acoes.EnviaEmail(1, 100);
    // Each of the two actions stops with the same message, hence the text twice.
    EXPECT_EQ(respostas.texts(), QStringList(2, u"Falta configuração da nota fiscal eletrônica!"_s));
}

TEST_F(AcoesNFeTeste, ProtocolOfADuplicateIsRetrievedForTheNoteAsSent) {
    emitida(u"E"_s, {});
    // The authority has the note while the local row lacks the protocol, as after a send whose
    // answer was lost.
    consultaResponde(100);
    AcoesNFe acoes(*emissao, *db);
    ScriptedDialogs respostas{Answer::Ok};
    EXPECT_TRUE(acoes.BuscaProtocolo(1, 100));
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    EXPECT_TRUE(respostas.texts().value(0).startsWith(u"Protocolo recuperado"_s));
}

// A denied note has no DANFE of an authorised one and is never sent again.
TEST_F(AcoesNFeTeste, ADeniedNoteRefusesItsDanfeAndAResend) {
    emitida(u"D"_s);
    AcoesNFe acoes(*emissao, *db);
    ScriptedDialogs respostas{Answer::Ok, Answer::Ok};
    acoes.ImprimeDanfe(1, 100);
    acoes.Reenvia(1, 100);
    // Stops here unless both actions spoke, since the two texts are read by index below.
    ASSERT_EQ(respostas.texts().size(), 2);
    EXPECT_TRUE(respostas.texts()[0].contains(u"DENEGADO"_s));
    EXPECT_TRUE(respostas.texts()[1].contains(u"DENEGADO"_s));
    // The refusals come from the stored status, without asking the authority.
    EXPECT_TRUE(servidor.Pedidos().empty());
    EXPECT_FALSE(QFileInfo::exists(pastaNFe() + u"/pdf/"_s + chave + u"-nfe.pdf"_s));
}

// The protocol an emission stamped on the DANFE is that note's alone: a
// note printed next through the same service shows its own.
TEST_F(AcoesNFeTeste, ADanfePrintedAfterAnEmissionShowsNoOtherNotesProtocol) {
    TZEDuNFe& componente = emissao->ZEDuNFe1();
    componente.OnStatusChange = [&](TZEDuDFe&) {
        if (componente.Status() != TStatusNFe::stRecepcao) return;
        servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
        // The emission gets a protocol number ending in 99999, different from the usual one, so
        // that it can be recognised in the printed text.
        QString outro = ProtNFe(componente.NotasFiscais()[0], 100, u"Autorizado o uso da NF-e"_s);
        outro.replace(u"135240000012345"_s, u"135240000099999"_s);
        servidor.Responder(u"nfeRetAutorizacaoLote"_s, {200, Soap(RetConsReciNFe(104, u"Lote processado"_s, outro))});
    };
    emissao->GeraNFe(pedido());
    ASSERT_EQ(nfe("nfe_protocolo"), u"135240000099999"_s);
    // The row is made anew and the same service is used again, so a trace of the emission's
    // protocol could come only from what the service still holds.
    db->execute("delete from nfe");
    emitida();  // the note's file again, without its protocol
    AcoesNFe acoes(*emissao, *db);
    QString impresso;
    ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
        // Gathers the text of all pages, as the protocol could stand on a later one.
        for (const Page& pagina : p.model().pages) impresso += pagina.texts().join(u'\n');
        p.close();
    })};
    acoes.ImprimeDanfe(1, 100);
    // Without this check an empty print would pass the next one.
    EXPECT_FALSE(impresso.isEmpty());
    EXPECT_FALSE(impresso.contains(u"135240000099999"_s)) << impresso.toStdString();
}

TEST_F(AcoesNFeTeste, DanfeIsPrintedAndWrittenAsPdfMarkedCancelled) {
    emitida();
    db->execute("update orcamento set orc_datacancel = '2024-05-20' where orc_numero = 100");
    AcoesNFe acoes(*emissao, *db);
    int paginas = 0;
    ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
        // The page count is read before the preview closes.
        paginas = p.pageCount();
        p.close();
    })};
    acoes.ImprimeDanfe(1, 100);
    EXPECT_GT(paginas, 0);
    // The flag follows the document's cancellation date, although the note itself was issued
    // normally.
    EXPECT_TRUE(emissao->danfe().NFeCancelada);
    // Printing also leaves the PDF in the pdf folder below the note folder, named after the key.
    EXPECT_TRUE(QFileInfo::exists(pastaNFe() + u"/pdf/"_s + chave + u"-nfe.pdf"_s));
}

}  // namespace
