/*
 * Waits until a batch leaves processing, then hands the protocols out to the loaded notes.
 * Executar repeats the inherited query for as long as TratarResposta returns true, which here
 * means "ask again" and not success. When the loop ends on 104, TratarRespostaFinal finds each
 * protocol's note by key, compares digests, fills procNFe and works out the result. cStat and
 * xMotivo describe the batch during polling and the first protocol afterwards.
 */
#include "nfe/transmission/nferetrecepcao.h"

#include "nfe/model/nfe.h"
#include "nfe/model/retconsrecidfe.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QThread>
#include <algorithm>

using namespace Qt::StringLiterals;

TNFeRetRecepcao::TNFeRetRecepcao(TZEDuNFe& dono, TNotasFiscais& notas) : TNFeRecibo(dono, notas) {
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear() {
    // Has to come before TNFeRecibo::Clear, which replaces RetornoRecibo and with it the keys that
    // tell which notes to reset. A key that no longer finds a note is skipped.
    if (RetornoRecibo)
        for (qsizetype i = 0; i < RetornoRecibo->ProtDFe.Count(); ++i)
            if (NotaFiscal* nota = NotaDaChave(RetornoRecibo->ProtDFe.GetItem(i).chDFe)) {
                TProcNFe& proc = nota->NFe().procNFe;
                proc.verAplic.clear();
                proc.chNFe.clear();
                proc.nProt.clear();
                proc.digVal.clear();
                proc.xMotivo.clear();
                proc.dhRecbto = {};
                proc.cStat = 0;
            }
    TNFeRecibo::Clear();
    StatusChamada = TStatusNFe::stRetRecepcao;
    chNFe.clear();
    nProt.clear();
}

bool TNFeRetRecepcao::Executar() {
    const TWebServicesConf& webServices = ConfigNFe.WebServices();
    ZEDuNFe.SetStatus(TStatusNFe::stRetRecepcao);
    try {
        QThread::msleep(webServices.AguardarConsultaRet);
        // At least one second between queries: a setting of 200 ms becomes 1000, while 5000 stays.
        const unsigned intervalo = std::max(1000u, webServices.IntervaloTentativas());
        bool emProcesso = TNFeRecibo::Executar();
        // Tentativas counts the repeats after the first query, so 3 allows up to four queries in
        // all.
        for (int repeticoes = 0; emProcesso && repeticoes < webServices.Tentativas(); ++repeticoes) {
            QThread::msleep(intervalo);
            emProcesso = TNFeRecibo::Executar();
        }
    } catch (...) {
        // FinalizarServico does not set the idle status in this class, so a failed query must do
        // it here before the exception goes on.
        ZEDuNFe.SetStatus(TStatusNFe::stOcioso);
        throw;
    }
    ZEDuNFe.SetStatus(TStatusNFe::stOcioso);
    // A batch still at 105 after the last repeat gives false, and the notes are left as they were.
    return cStat == 104 && TratarRespostaFinal();
}

bool TNFeRetRecepcao::TratarResposta() {
    LerRetornoRecibo();
    return cStat == 105;
}

// Leaves out the base's return to idle, which would otherwise show between one poll and the next;
// Executar sets it once at the end.
void TNFeRetRecepcao::FinalizarServico() { RestaurarTransporte(); }

bool TNFeRetRecepcao::TratarRespostaFinal() {
    const TProtDFeCollection& protocolos = RetornoRecibo->ProtDFe;
    if (protocolos.Count() > 0) MensagemRetorno = xMotivo = protocolos.GetItem(0).xMotivo;

    // A digest that does not match keeps that protocol off its note; the
    // other notes still get theirs, and the mismatch is raised at the end.
    QStringList divergentes;
    for (qsizetype i = 0; i < protocolos.Count(); ++i) {
        const TProtDFeCollectionItem& protocolo = protocolos.GetItem(i);
        NotaFiscal* nota = NotaDaChave(protocolo.chDFe);
        if (!nota) continue;
        if (DigestDiverge(*nota, protocolo.digVal)) {
            divergentes << u"DigestValue do documento "_s + nota->NumID() + u" não confere."_s;
            continue;
        }
        TProcNFe& proc = nota->NFe().procNFe;
        proc.tpAmb = protocolo.tpAmb;
        proc.verAplic = protocolo.verAplic;
        proc.chNFe = protocolo.chDFe;
        proc.dhRecbto = protocolo.dhRecbto;
        proc.nProt = protocolo.nProt;
        proc.digVal = protocolo.digVal;
        proc.cStat = protocolo.cStat;
        proc.xMotivo = protocolo.xMotivo;
        // Notes with any other status keep the cStat and xMotivo copied above but get no processed
        // document.
        if (TZEDuNFe::StatusProcessado(protocolo.cStat)) AnexarProcessado(*nota, protocolo.XML);
    }

    bool algumaConfirmada = false;
    QString naoConfirmadas;
    // Runs over all loaded notes, not just those with a protocol, so a note the answer left out is
    // listed too. Note 12 with status 539 gives a line starting "12->539-".
    for (int i = 0; i < Notas.Count(); ++i) {
        const NotaFiscal& nota = Notas[i];
        if (nota.Confirmada()) {
            algumaConfirmada = true;
            continue;
        }
        naoConfirmadas += QString::number(nota.NFe().ide.nNF) + u"->"_s + QString::number(nota.cStat()) + u'-' +
                          nota.Msg() + u"\r\n"_s;
    }
    if (!naoConfirmadas.isEmpty()) MensagemRetorno = u"Nota(s) não confirmadas:\r\n"_s + naoConfirmadas;

    if (protocolos.Count() > 0) {
        chNFe = protocolos.GetItem(0).chDFe;
        nProt = protocolos.GetItem(0).nProt;
        // Replaces the batch's 104 with the first note's own status, so Executar must test for 104
        // before calling this method.
        cStat = protocolos.GetItem(0).cStat;
    }
    if (!divergentes.isEmpty()) GerarException(divergentes.join(u"\r\n"_s));
    return algumaConfirmada;
}

QString TNFeRetRecepcao::GerarMsgLog() const {
    return u"Versão Layout: "_s + versao + u" \r\nAmbiente: "_s + TpAmbToStr(tpAmb) + u" \r\nVersão Aplicativo: "_s +
           verAplic + u" \r\nRecibo: "_s + GetRecibo() + u" \r\nStatus Código: "_s + QString::number(cStat) +
           u" \r\nStatus Descrição: "_s + xMotivo + u" \r\nUF: "_s + CodigoParaUF(cUF) + u" \r\ncMsg: "_s +
           QString::number(cMsg) + u" \r\nxMsg: "_s + xMsg + u" \r\n"_s;
}
