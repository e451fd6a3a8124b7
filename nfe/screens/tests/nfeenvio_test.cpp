/*
 * Drives GeraNFe from the order to the stored outcome, against a test server that plays the tax
 * authority. Replies have to name the note's key, so they are either registered by a status
 * handler once the note is signed, or made beforehand from a second copy of the note. Each test
 * then reads the NFE row, the document's number and the dialogs shown. The rule running through
 * them is that the number is given back when the note certainly does not exist at the authority,
 * and kept whenever it does or might.
 */
#include "nfe/model/nfe.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/report/reportpreview.h"
#include "platform/security/certificatestore.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

class NFeEnvio : public NFeFixture {
protected:
    // The authority's answers once the note is signed and leaving: the
    // batch is received and its receipt query gets `protocolo` (a protNFe
    // of the note, or nothing).
    void responder(NFeEmissao& emissao, std::function<QString(const NotaFiscal&)> protocolo,
                   RespostaTeste recepcao = {200, {}}) {
        // Call this after servico() and before GeraNFe. The handler keeps copies of both
        // arguments, but whatever the protocolo function itself captures by reference must live
        // until GeraNFe returns.
        TZEDuNFe& componente = emissao.ZEDuNFe1();
        componente.OnStatusChange = [this, &componente, protocolo, recepcao](TZEDuDFe&) {
            // At stRecepcao the note is signed and the batch has not gone yet, so the key is final
            // and the replies are still in time.
            if (componente.Status() != TStatusNFe::stRecepcao) return;
            RespostaTeste lote = recepcao;
            // An empty body stands for the ordinary receipt, which lets a test pass only the
            // status or delay it cares about.
            if (lote.corpo.isEmpty()) lote.corpo = Soap(RetEnviNFe());
            servidor.Responder(u"nfeAutorizacaoLote"_s, lote);
            const NotaFiscal& nota = componente.NotasFiscais()[0];
            servidor.Responder(u"nfeRetAutorizacaoLote"_s,
                               {200, Soap(RetConsReciNFe(104, u"Lote processado"_s, protocolo(nota)))});
        };
    }
    QString nfe(const char* coluna) const {
        return valor(u"select %1 from nfe where orc_numero = 100"_s.arg(QString::fromLatin1(coluna))).toString();
    }
    // The consultation answers about the note document 100 becomes when
    // signed at `assinada` (the moment its row keeps).
    void consultaResponde(int cStat, const QString& xMotivo, const QDateTime& assinada = {}) {
        // A separate service builds the same note, because the reply must carry the key and digest
        // that the rebuilt note will have. That holds only if both are made from the same order
        // and, where it matters, the same emission moment.
        auto previa = servico();
        PedidoNFe p = pedido();
        p.emissao = assinada;
        NotaFiscal& nota = previa->Montar(p);
        nota.Assinar();
        // Set as the default reply, so it serves repeated queries, as in the test that rebuilds
        // twice.
        servidor.RespostaPadrao({200, Soap(RetConsSitNFe(nota, cStat, xMotivo))});
    }
    PedidoNFe reconstrucao() const {
        PedidoNFe p = pedido();
        p.apenasGerarXML = true;
        return p;
    }
    // Null and zero both read as 0, which the tests take as "number freed".
    int numero() const { return valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(); }
    int linhasNFe() const { return valor(u"select count(*) from nfe"_s).toInt(); }
    // Signed notes saved under the NF-e folder.
    QStringList xmlsGravados() const {
        // Searches the subfolders too, since notes are filed below the NF-e folder by month.
        QStringList arquivos;
        QDirIterator it(pasta.filePath(u"nfe"_s), {u"*-nfe.xml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) arquivos << it.next();
        return arquivos;
    }
};

TEST_F(NFeEnvio, AuthorisedNoteStoresReceiptProtocolKeyAndReason) {
    auto emissao = servico();
    responder(*emissao, [](const NotaFiscal& n) { return ProtNFe(n, 100, u"Autorizado o uso da NF-e"_s); });
    emissao->GeraNFe(pedido());
    const QString chave = emissao->ZEDuNFe1().NotasFiscais()[0].NumID();
    // The row of an authorised note has status E and the bare key, with receipt, protocol and
    // reason taken from the two replies.
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_EQ(nfe("nfe_recibo"), u"351000000012345"_s);
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    EXPECT_EQ(nfe("nfe_arquivo"), chave);
    EXPECT_EQ(nfe("nfe_motivo"), u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(numero(), 1234);
    EXPECT_TRUE(enviada);
    EXPECT_EQ(status, (QStringList{u"Gerando nf-e..."_s, u"Assinando nf-e..."_s, u"Validando nf-e..."_s,
                                   u"Enviando nf-e..."_s, u"Nota enviada, clique em Imprimir Danfe"_s}));
    EXPECT_TRUE(erros.isEmpty());
}

// The authority's answer to the note decides its number: a plain rejection
// frees it; a number or key the authority already has keeps it; a denial
// spends it for good, with its protocol.
TEST_F(NFeEnvio, RejectionsAndDenialsDecideTheNumber) {
    const struct {
        int cStat;
        const char* motivo;
        int numero;
        const char* situacao;  // NFE_STATUS; "" when the row holds none
        const char* aviso;  // start of the one warning, "" when none
    } casos[] = {
        {225, "Rejeição: Falha no Schema XML", 0, "", ""},
        {539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso", 1234, "E", "O número 1234 já consta"},
        {110, "Uso Denegado", 1234, "D", "Uso da nota fiscal DENEGADO pela SEFAZ (110 - Uso Denegado)"},
        {301, "Uso Denegado: Irregularidade fiscal do emitente", 1234, "D", "Uso da nota fiscal DENEGADO"},
        {302, "Uso Denegado: Irregularidade fiscal do destinatário", 1234, "D", "Uso da nota fiscal DENEGADO"},
    };
    for (const auto& c : casos) {
        // Row, number, replies and the fixture's flags are all put back for each case; a reply
        // left over from the case before would name the wrong code.
        db->execute("delete from nfe");
        db->execute("update orcamento set onf_nota = 1234");
        servidor.EsquecerRespostas();
        erros.clear();
        enviada = false;
        const QString motivo = QString::fromUtf8(c.motivo);
        auto emissao = servico();
        responder(*emissao, [&](const NotaFiscal& n) { return ProtNFe(n, c.cStat, motivo); });
        ScriptedDialogs respostas;
        // An answer is scripted only where a warning is due, so the plain rejection must pass
        // without a dialog.
        if (*c.aviso) respostas.add(Answer::Ok);
        emissao->GeraNFe(pedido());
        EXPECT_EQ(numero(), c.numero) << c.cStat;
        EXPECT_EQ(nfe("nfe_status"), QString::fromLatin1(c.situacao)) << c.cStat;
        EXPECT_FALSE(enviada) << c.cStat;
        // The reason is kept only when the row has a status: the 225 case leaves both empty, while
        // 539 stores its text with status E.
        EXPECT_EQ(nfe("nfe_motivo"), *c.situacao ? motivo : QString()) << c.cStat;
        if (*c.aviso) {
            ASSERT_EQ(respostas.texts().size(), 1) << c.cStat;
            EXPECT_TRUE(respostas.texts()[0].startsWith(QString::fromUtf8(c.aviso))) << respostas.texts()[0].toStdString();
        }
        // Denied: stored with its protocol, as the law keeps it.
        EXPECT_EQ(nfe("nfe_protocolo").isEmpty(), QByteArray(c.situacao) != "D") << c.cStat;
    }
}

// 204: the same key is at the authority already; its protocol query settles the note.
TEST_F(NFeEnvio, DuplicateKeyIsSettledByTheProtocolQuery) {
    auto emissao = servico();
    TZEDuNFe& componente = emissao->ZEDuNFe1();
    // The handler is written out here because this case needs a third reply, the consultation's,
    // made from the same signed note.
    componente.OnStatusChange = [&](TZEDuDFe&) {
        if (componente.Status() != TStatusNFe::stRecepcao) return;
        const NotaFiscal& nota = componente.NotasFiscais()[0];
        servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
        servidor.Responder(u"nfeRetAutorizacaoLote"_s,
                           {200, Soap(RetConsReciNFe(104, u"Lote processado"_s,
                                                     ProtNFe(nota, 204, u"Rejeição: Duplicidade de NF-e"_s)))});
        servidor.Responder(u"nfeConsultaNF"_s, {200, Soap(RetConsSitNFe(nota, 100, u"Autorizado o uso da NF-e"_s))});
    };
    emissao->GeraNFe(pedido());
    EXPECT_EQ(numero(), 1234);
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    // The reason stored is the consultation's, not the duplicate rejection that led to it.
    EXPECT_EQ(nfe("nfe_motivo"), u"Autorizado o uso da NF-e"_s);
    EXPECT_TRUE(enviada);
}

// Nothing delivered (connection refused with the network up): told at once,
// contingency offered, and the note keeps its number either way.
TEST_F(NFeEnvio, ASendThatNeverArrivedOffersContingencyAndKeepsTheNumber) {
    for (const Answer contingencia : {Answer::No, Answer::Yes}) {
        db->execute("delete from nfe");
        db->execute("update orcamento set onf_nota = 1234");
        auto emissao = servico();
        // Replaces the whole parameter list, so the send goes to port 1 of this machine, where
        // nothing is expected to listen and the connection is refused at once.
        emissao->ZEDuNFe1().Configuracoes().WebServices().Params = QStringList{
            u"[NFe_SP_H]"_s, u"NfeAutorizacao_4.00=https://127.0.0.1:1/ws/nfeautorizacao4.asmx"_s};
        // Answers are used in order: first the notice that the note was not delivered, then the
        // offer of contingency.
        ScriptedDialogs respostas{Answer::Ok, contingencia};
        if (contingencia == Answer::Yes) {
            respostas.add(Answer::Ok);  // the security paper
            respostas.add(Answer::Ok);  // the PDF written
        }
        std::optional<ScriptedModals> previa;  // the contingency DANFE
        // The preview is expected only on the Yes path; the optional keeps the script alive
        // through GeraNFe without installing it on the No path.
        if (contingencia == Answer::Yes)
            previa.emplace(std::initializer_list<ModalStep>{modalStep<ReportPreview>([](ReportPreview& p) { p.close(); })});
        emissao->GeraNFe(pedido());
        ASSERT_GE(respostas.texts().size(), 2);
        EXPECT_TRUE(respostas.texts()[0].startsWith(NotaNaoEntregue)) << respostas.texts()[0].toStdString();
        EXPECT_TRUE(respostas.texts()[1].contains(u"contingência"_s));
        EXPECT_EQ(numero(), 1234);
        const QString chave = emissao->ZEDuNFe1().NotasFiscais()[0].NumID();
        if (contingencia == Answer::Yes) {
            EXPECT_EQ(nfe("nfe_status"), u"C"_s);
            // In contingency the key is stored with "NFe" before it; on No the row below has the
            // bare key, status E and an empty protocol, ready for a later query.
            EXPECT_EQ(nfe("nfe_arquivo"), u"NFe"_s + chave);
            EXPECT_EQ(respostas.texts().last(), DanfeGravado + pasta.filePath(u"nfe/pdf/"_s) + chave + u"-nfe.pdf"_s);
            EXPECT_TRUE(QFileInfo::exists(pasta.filePath(u"nfe/pdf/"_s) + chave + u"-nfe.pdf"_s));
        } else {
            EXPECT_EQ(nfe("nfe_status"), u"E"_s);
            EXPECT_EQ(nfe("nfe_arquivo"), chave);
            EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());
        }
    }
}

// The request went and no answer came back in time: nothing says it did
// not arrive, so no contingency before a query settles it.
TEST_F(NFeEnvio, AnAnswerThatNeverCameKeepsTheNoteAsSentWithoutContingency) {
    auto emissao = servico();
    emissao->ZEDuNFe1().Configuracoes().WebServices().SetTimeOut(700);
    // The server holds its reply for 5000 ms while the client waits 700, so the request is
    // delivered and the time runs out on the answer.
    servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe()), {}, 5000});
    ScriptedDialogs respostas{Answer::Ok};
    emissao->GeraNFe(pedido());
    // Comparing the whole list proves that the warning was the one dialog, with no contingency
    // offered after it.
    EXPECT_EQ(respostas.texts(), QStringList{AvisoTalvezRecebida});
    EXPECT_EQ(numero(), 1234);
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_TRUE(nfe("nfe_protocolo").isEmpty());
}

// A send whose outcome is not known keeps the number and the key, for a
// consultation to settle.
TEST_F(NFeEnvio, SendWithoutAnswerOrProtocolKeepsTheNumberAndTheKey) {
    struct Caso {
        const char* nome;
        RespostaTeste recepcao;
        bool comProtocolo;
    } casos[] = {{"closed mid-answer", {200, Soap(RetEnviNFe()), {}, 0, true}, false},
                 {"no protocol", {200, {}}, false}};
    for (const Caso& c : casos) {
        db->execute("delete from nfe");
        db->execute("update orcamento set onf_nota = 1234");
        ScriptedDialogs respostas{Answer::Ok};
        auto emissao = servico();
        responder(
            *emissao, [](const NotaFiscal&) { return QString(); }, c.recepcao);
        emissao->GeraNFe(pedido());
        EXPECT_EQ(numero(), 1234) << c.nome;
        EXPECT_EQ(nfe("nfe_arquivo"), emissao->ZEDuNFe1().NotasFiscais()[0].NumID()) << c.nome;
        EXPECT_TRUE(nfe("nfe_protocolo").isEmpty()) << c.nome;
        EXPECT_FALSE(nfe("nfe_motivo").isEmpty()) << c.nome;
        EXPECT_EQ(respostas.texts(), QStringList{AvisoTalvezRecebida}) << c.nome;
        // Nothing here clears the folder between the two passes, so a count of 1 in the second
        // also means no second file appeared under another name.
        EXPECT_EQ(xmlsGravados().size(), 1) << c.nome;
    }
}

// One certificate setting: one chosen only on the NF-e settings (a
// certificate of the installation's store) signs the note; a certificate
// file that is not there is named before anything is sent.
TEST_F(NFeEnvio, TheCertificateOfTheNFeSettingsSignsAndAMissingOneIsNamedBeforeSending) {
    const QString raiz = CertificateStore::root();
    // The store's root is shared by the whole process. The guard puts it back however the test
    // ends, or later tests would look in a deleted folder.
    const auto volta = qScopeGuard([&] { CertificateStore::setRoot(raiz); });
    CertificateStore::setRoot(pasta.filePath(u"certificados"_s));
    CertificateStore(u"CurrentUser"_s, u"My"_s).install(certificados.pfxEmpresa, certificados.senha);
    // The company's own certificate fields are emptied, which leaves the NF-e setting as the one
    // source for the certificate.
    db->execute("update empresa set caminossl = null, seriecert = null, cryptlib = 3");
    configuracao(u"cfg_certificado"_s, u"4A1B2C3D5E6F"_s);
    {
        auto emissao = servico();
        responder(*emissao, [](const NotaFiscal& n) { return ProtNFe(n, 100, u"Autorizado o uso da NF-e"_s); });
        emissao->GeraNFe(pedido());
        EXPECT_TRUE(enviada);
        EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    }
    const size_t pedidos = servidor.Pedidos().size();
    // The NF-e setting is still filled in at this point, yet the company's file path is the one
    // tried: a missing file is an error, not a reason to fall back to the store.
    db->execute("update empresa set caminossl = '/nao/existe/empresa.pfx'");
    auto emissao = servico();
    // Caught by hand because the message has to be read: it must name the missing path.
    try {
        emissao->GeraNFe(pedido());
        ADD_FAILURE() << "no error";
    } catch (const std::exception& erro) {
        EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(u"/nao/existe/empresa.pfx"_s)) << erro.what();
    }
    // The same count as before the attempt shows the failure came before any request.
    EXPECT_EQ(servidor.Pedidos().size(), pedidos);
}

TEST_F(NFeEnvio, RebuildingAKnownNoteRefreshesItsRowWithoutAQuestion) {
    // Signed a minute ago: the rebuilt note has the digest the authority keeps.
    QDateTime assinada = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Cuts the moment to whole seconds, 10:15:30.482 becoming 10:15:30, so the note signed here
    // and the one rebuilt from the row use an equal time. A difference in the emission time would
    // change the signed content and its digest.
    assinada.setTime(QTime(assinada.time().hour(), assinada.time().minute(), assinada.time().second()));
    db->execute(u"insert into nfe (emp_codigo, orc_numero, nfe_status, nfe_dhemi) values (1, 100, 'E', :dhemi)"_s,
                {{u"dhemi"_s, QDateTime(assinada.date(), assinada.time())}});
    consultaResponde(100, u"Autorizado o uso da NF-e"_s, assinada);
    auto emissao = servico();
    // No dialog is scripted: when the authority knows the note, the rebuild fills in protocol, key
    // and reason without asking.
    emissao->GeraNFe(reconstrucao());
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    EXPECT_EQ(nfe("nfe_arquivo").size(), 44);
    EXPECT_EQ(nfe("nfe_motivo"), u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_EQ(numero(), 1234);
}

TEST_F(NFeEnvio, RebuildingAnUnknownNoteAsksAndYesFreesTheNumber) {
    consultaResponde(217, u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s);
    // The order matters. No leaves the number at 1234 for the second pass; with Yes first, the
    // number would already be 0 when No is checked, since the loop restores the row but not the
    // number.
    for (const Answer resposta : {Answer::No, Answer::Yes}) {
        db->execute("delete from nfe");
        db->execute("insert into nfe (emp_codigo, orc_numero, nfe_status) values (1, 100, 'E')");
        auto emissao = servico();
        ScriptedDialogs respostas{resposta};
        emissao->GeraNFe(reconstrucao());
        EXPECT_EQ(respostas.texts(),
                  QStringList{u"Esta nota não consta na base de dados do SEFAZ, deseja reeditá-la?"_s});
        // Yes removes the row together with the number, so the document can be emitted again; No
        // leaves both as they were.
        EXPECT_EQ(linhasNFe(), resposta == Answer::Yes ? 0 : 1);
        EXPECT_EQ(numero(), resposta == Answer::Yes ? 0 : 1234);
    }
}

TEST_F(NFeEnvio, WithoutConnectionYesEmitsInContingencyAndNoFreesTheNumber) {
    {
        auto emissao = servico();
        // TemConexao is what GeraNFe asks about the network, so replacing it gives an offline
        // machine without touching the server.
        emissao->TemConexao = [] { return false; };
        ScriptedDialogs respostas{Answer::Yes, Answer::Ok, Answer::Ok};
        int paginas = 0;
        ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
            // The pages are counted before closing, as the preview is no longer there to ask once
            // GeraNFe returns.
            paginas = p.pageCount();
            p.close();
        })};
        emissao->GeraNFe(pedido());
        const QString chave = emissao->ZEDuNFe1().NotasFiscais()[0].NumID();
        EXPECT_GT(paginas, 0);
        // The contingency DANFE goes under the NF-e folder, and its file is named.
        const QString pdf = pasta.filePath(u"nfe/pdf/"_s) + chave + u"-nfe.pdf"_s;
        EXPECT_TRUE(QFileInfo::exists(pdf));
        EXPECT_EQ(respostas.texts().last(), DanfeGravado + pdf);
        EXPECT_EQ(nfe("nfe_arquivo"), u"NFe"_s + chave);
        // Three letters and the 44-digit key.
        EXPECT_EQ(nfe("nfe_arquivo").size(), 47);
        EXPECT_EQ(nfe("nfe_status"), u"C"_s);
        EXPECT_EQ(numero(), 1234);
        EXPECT_EQ(emissao->ZEDuNFe1().NotasFiscais()[0].NFe().ide.tpEmis, TdfTipoEmissao::teContingencia);
    }
    // The row of the first half goes, while the number is still 1234, so the 0 expected below
    // comes from answering No.
    db->execute("delete from nfe");
    auto emissao = servico();
    emissao->TemConexao = [] { return false; };
    ScriptedDialogs respostas{Answer::No};
    emissao->GeraNFe(pedido());
    EXPECT_EQ(numero(), 0);
    // The request list is not cleared between the halves, so this covers the contingency emission
    // as well: neither one contacted the authority.
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(NFeEnvio, OutcomeIsStoredWhollyOrNotAtAll) {
    db->executeDirect("create exception nfe_recusada 'gravação recusada'");
    // From here each insert into nfe fails, which breaks the storing of the outcome after the
    // authority has already answered.
    db->executeDirect("create trigger nfe_falha for nfe before insert as begin exception nfe_recusada; end");
    auto emissao = servico();
    // A 225 rejection normally frees the number. Here it stays 1234 because freeing it and writing
    // the row succeed or fail together.
    responder(*emissao, [](const NotaFiscal& n) { return ProtNFe(n, 225, u"Rejeição: Falha no Schema XML"_s); });
    ScriptedDialogs respostas{Answer::Ok};
    emissao->GeraNFe(pedido());
    EXPECT_EQ(respostas.shown().size(), 1u);
    EXPECT_EQ(numero(), 1234);
    EXPECT_EQ(linhasNFe(), 0);
    // The signed XML is a file outside the database transaction, so it remains after the failure.
    EXPECT_EQ(xmlsGravados().size(), 1);
}

}  // namespace
