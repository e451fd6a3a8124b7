/*
 * Reads a protocol query answer in stages steered by its cStat. The header comes first, then the
 * protocol and the cancellation record when the status is one that carries them, and last the
 * events, whatever the status. Each stage extracts its groups from level 1 again, so it does not
 * depend on where the previous one left the reader.
 */
#include "nfe/model/retconssitnfe.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/leituraresposta.h"

using namespace Qt::StringLiterals;

namespace {

bool comProtocolo(int cStat) {
    for (int codigo : {100, 101, 104, 110, 150, 151, 155, 301, 302, 303})
        if (cStat == codigo) return true;
    return false;
}

// These three codes are also in comProtocolo, so a cancelled note has both its protocol and its
// cancellation looked for.
bool cancelada(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

}  // namespace

bool TRetConsSitNFe::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtrairGrupo(1, u"retConsSitNFe"_s).isEmpty()) return false;
        versao = Leitor.LerAtributo(u"versao"_s, u"retConsSitNFe"_s);
        tpAmb = LerTpAmbResposta(Leitor);
        verAplic = Leitor.LerTexto(u"verAplic"_s);
        nRec = Leitor.LerTexto(u"nRec"_s);
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        cUF = LerInteiroResposta(Leitor, u"cUF"_s);
        dhRecbto = LerDataHoraResposta(Leitor, u"dhRecbto"_s);
        chNFe = Leitor.LerTexto(u"chNFe"_s);
        // The header must be complete by now: lerProtocolo narrows the reader to infProt, which
        // has its own cStat, chNFe and dhRecbto.
        if (comProtocolo(cStat)) lerProtocolo();
        // Reset so that 0 means this answer brought no cancellation record, even when the object
        // is used for a second reading.
        retCancNFe.cStat = 0;
        if (cancelada(cStat)) lerCancelamento();
        lerEventos();
        return true;
    });
}

void TRetConsSitNFe::lerProtocolo() {
    if (Leitor.ExtrairGrupo(1, u"protNFe"_s).isEmpty()) return;
    // Kept before the next extraction replaces Grupo with infProt alone.
    XMLprotNFe = Leitor.Grupo;
    if (Leitor.ExtrairGrupo(2, u"infProt"_s).isEmpty()) return;
    protNFe.tpAmb = LerTpAmbResposta(Leitor);
    protNFe.verAplic = Leitor.LerTexto(u"verAplic"_s);
    protNFe.chNFe = Leitor.LerTexto(u"chNFe"_s);
    protNFe.dhRecbto = LerDataHoraResposta(Leitor, u"dhRecbto"_s);
    protNFe.nProt = Leitor.LerTexto(u"nProt"_s);
    protNFe.digVal = Leitor.LerTexto(u"digVal"_s);
    protNFe.cStat = LerInteiroResposta(Leitor, u"cStat"_s);
    protNFe.xMotivo = Leitor.LerTexto(u"xMotivo"_s);
    protNFe.cMsg = LerInteiroResposta(Leitor, u"cMsg"_s);
    protNFe.xMsg = Leitor.LerTexto(u"xMsg"_s);
}

void TRetConsSitNFe::lerCancelamento() {
    if (Leitor.ExtrairGrupo(1, u"infCanc"_s).isEmpty()) return;
    retCancNFe.tpAmb = LerTpAmbResposta(Leitor);
    retCancNFe.verAplic = Leitor.LerTexto(u"verAplic"_s);
    retCancNFe.cStat = LerInteiroResposta(Leitor, u"cStat"_s);
    retCancNFe.xMotivo = Leitor.LerTexto(u"xMotivo"_s);
    retCancNFe.cUF = LerInteiroResposta(Leitor, u"cUF"_s);
    retCancNFe.chNFe = Leitor.LerTexto(u"chNFe"_s);
    retCancNFe.dhRecbto = LerDataHoraResposta(Leitor, u"dhRecbto"_s);
    retCancNFe.nProt = Leitor.LerTexto(u"nProt"_s);
}

void TRetConsSitNFe::lerEventos() {
    procEventoNFe.Clear();
    ParaCadaGrupo(Leitor, 1, u"procEventoNFe"_s, [this](int) {
        TRetEventoNFe& evento = procEventoNFe.New().RetEventoNFe;
        // The event is parsed by its own reader, so the outer one keeps its place in the list of
        // events.
        evento.Leitor.Arquivo = Leitor.Grupo;
        evento.XML = Leitor.Grupo;
        // An event that cannot be read fails the whole answer.
        if (!evento.LerXml())
            throw EZEDuDFeException(evento.MensagemErro.isEmpty() ? u"procEventoNFe sem evento nem retEvento"_s
                                                                  : evento.MensagemErro);
    });
}
