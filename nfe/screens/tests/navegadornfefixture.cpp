/*
 * Prepares an emitted NF-e and scripts the replies a browser test will meet. A test first calls
 * emitida, which signs the note, saves its XML and row and keeps its key in chave; the
 * consultation reply is then built around that key. Event replies cannot be written beforehand,
 * because they repeat data of the events being sent, so a status handler composes them as each
 * batch is about to leave. Codes queued by eventosRespondem feed that handler, and the correction
 * texts it sees are collected in eventosEnviados.
 */
#include "nfe/screens/tests/navegadornfefixture.h"

#include "nfe/model/eventonfe.h"
#include "nfe/model/textutils.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/zedunfe.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// The base set-up must come first: the update needs its database and the row of document 100, and
// would change nothing, without an error, if that row were absent.
void NavegadorNFeFixture::SetUp() {
    NFeFixture::SetUp();
    db->execute("update orcamento set orc_pedido = 77 where orc_numero = 100");
}

std::unique_ptr<NFeEmissao> NavegadorNFeFixture::servicoDoNavegador() {
    auto servico = NFeFixture::servico();
    // These entries are appended to the parameters NFeFixture::servico() left, so the addresses
    // set there stay in force beside them.
    servico->ZEDuNFe1().Configuracoes().WebServices().Params
        << u"NfeStatusServico_4.00="_s + servidor.Url(u"/ws/nfestatusservico4.asmx"_s)
        << u"RecepcaoEvento_4.00="_s + servidor.Url(u"/ws/nferecepcaoevento4.asmx"_s)
        << u"NfeInutilizacao_4.00="_s + servidor.Url(u"/ws/nfeinutilizacao4.asmx"_s);
    TZEDuNFe& componente = servico->ZEDuNFe1();
    // Assigning the handler replaces any earlier one. A test that sets its own OnStatusChange on
    // this service loses the event replies built here.
    componente.OnStatusChange = [this, &componente](TZEDuDFe&) {
        if (componente.Status() != TStatusNFe::stEvento) return;
        // One code is taken for the whole batch and repeated for each event in it; an empty queue
        // means 135. After eventosRespondem({136, 573}) the first batch gets 136, the second 573
        // and a third 135.
        const int cStat = respostasEventos.empty() ? 135 : respostasEventos.front();
        if (!respostasEventos.empty()) respostasEventos.pop_front();
        QString itens;
        for (qsizetype i = 0; i < componente.EventoNFe().Evento.Count(); ++i) {
            const TInfEvento& e = componente.EventoNFe().Evento.GetItem(i).InfEvento;
            // An entry is added for each event, whatever its type, so the list's size counts the
            // events sent as well as keeping the correction texts.
            eventosEnviados << e.detEvento.xCorrecao;
            // An event without a sequence is answered as number 1, since the reply must carry one.
            const int sequencia = e.nSeqEvento == 0 ? 1 : e.nSeqEvento;
            itens +=
                u"<retEvento versao=\"1.00\"><infEvento Id=\"ID135240000099999\"><tpAmb>2</tpAmb>"
                "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>"_s +
                QString::number(cStat) + u"</cStat><xMotivo>Resposta "_s + QString::number(cStat) +
                u"</xMotivo><chNFe>"_s + digitsOnly(e.chNFe) + u"</chNFe><tpEvento>"_s + e.GetTipoEvento() +
                u"</tpEvento><xEvento>Evento</xEvento><nSeqEvento>"_s + QString::number(sequencia) +
                u"</nSeqEvento><dhRegEvento>2024-05-18T11:00:05-03:00</dhRegEvento>"_s +
                (cStat == 135 || cStat == 136 ? u"<nProt>135240000099999</nProt>"_s : QString()) +
                u"</infEvento></retEvento>"_s;
        }
        // The default answer: the server keeps the first answer given by action.
        servidor.RespostaPadrao(
            {200, Soap(u"<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>0</idLote>"
                       "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                       "<xMotivo>Lote de evento processado</xMotivo>"_s +
                       itens + u"</retEnvEvento>"_s)});
    };
    return servico;
}

// Must run before consultaResponde, which copies chave into its reply. The note is built by a
// service of its own, so the browser's service starts without it and has to find it through the
// row and the saved file.
QString NavegadorNFeFixture::emitida(const QString& status, const QString& protocolo) {
    auto previa = servico();
    NotaFiscal& nota = previa->Montar(pedido());
    nota.Assinar();
    // Key and protocol are copied out after signing, while previa is alive; nota refers to an
    // object inside it.
    chave = nota.NumID();
    protNFe = ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s);
    // The folder comes from the same ArquivoDaNota the program uses for its path, and must exist
    // before GravarXML writes there.
    const QString pastaNota = QFileInfo(ArquivoDaNota(pastaNFe(), chave, {})).path();
    QDir().mkpath(pastaNota);
    nota.GravarXML(chave + u"-nfe.xml"_s, pastaNota);
    db->execute(
        u"insert into nfe (emp_codigo, orc_numero, nfe_arquivo, nfe_status, nfe_protocolo) "
        "values (1, 100, :arquivo, :status, :protocolo)"_s,
        {{u"arquivo"_s, chave},
         {u"status"_s, status},
         {u"protocolo"_s, protocolo.isEmpty() ? QVariant() : QVariant(protocolo)}});
    return chave;
}

// Replaces what was still queued, so codes left from an earlier call do not leak into the next
// batches.
void NavegadorNFeFixture::eventosRespondem(std::initializer_list<int> codigos) {
    respostasEventos.assign(codigos.begin(), codigos.end());
}

// The protocol depends on cStat and the events do not: a reply of 101 with two events lists both
// without a protNFe. The reason goes into the XML as it stands, so it must hold no markup
// characters.
void NavegadorNFeFixture::consultaResponde(int cStat, int eventos, const QString& xMotivo) {
    QString partes;
    if (cStat == 100)
        partes = u"<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"_s +
                 chave +
                 u"</chNFe><dhRecbto>2024-05-17T10:22:00-03:00</dhRecbto><nProt>135240000012345</nProt><cStat>100"
                 "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"_s;
    // The event's Id ends in a two-digit sequence, 01 for the first. The protocol gets the number
    // as its last digit, 135240000000101 for the first, so it keeps its 15 digits up to nine
    // events.
    for (int i = 1; i <= eventos; ++i) {
        const QString seq = u"%1"_s.arg(i, 2, 10, QChar(u'0'));
        partes += u"<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110"_s + chave + seq +
                  u"\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"_s + chave +
                  u"</chNFe><dhEvento>2024-05-18T08:59:00-03:00</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>"_s +
                  QString::number(i) +
                  u"</nSeqEvento><verEvento>1.00</verEvento></infEvento></evento><retEvento versao=\"1.00\">"
                  "<infEvento Id=\"ID13524000000010"_s +
                  QString::number(i) +
                  u"\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
                  "<xMotivo>Evento registrado</xMotivo><chNFe>"_s +
                  chave + u"</chNFe><tpEvento>110110</tpEvento><nSeqEvento>"_s + QString::number(i) +
                  u"</nSeqEvento><dhRegEvento>2024-05-18T09:00:00-03:00</dhRegEvento><nProt>13524000000010"_s +
                  QString::number(i) + u"</nProt></infEvento></retEvento></procEventoNFe>"_s;
    }
    servidor.Responder(
        u"nfeConsultaNF"_s,
        {200, Soap(u"<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                   "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
                   QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
                   u"</xMotivo><cUF>35</cUF><dhRecbto>2024-05-18T10:00:00-03:00</dhRecbto><chNFe>"_s + chave +
                   u"</chNFe>"_s + partes + u"</retConsSitNFe>"_s)});
}

void NavegadorNFeFixture::statusResponde(int cStat) {
    servidor.Responder(u"nfeStatusServicoNF"_s,
                       {200, Soap(u"<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                  "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
                                  QString::number(cStat) +
                                  u"</cStat><xMotivo>Serviço</xMotivo><cUF>35</cUF>"
                                  "<dhRecbto>2024-05-17T10:15:30-03:00</dhRecbto><tMed>3</tMed></retConsStatServ>"_s)});
}

// The column name is put straight into the SQL, so pass a literal. A null column reads as an empty
// string.
QString NavegadorNFeFixture::nfe(const char* coluna) const {
    return valor(u"select %1 from nfe where orc_numero = 100"_s.arg(QString::fromLatin1(coluna))).toString();
}
