/*
 * Reads the answer to a batch submission, header fields first and then the receipt, in a single
 * callback run by LerResposta.
 */
#include "nfe/model/retenvnfe.h"

#include "nfe/model/leituraresposta.h"

using namespace Qt::StringLiterals;

bool TretEnvNFe::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtrairGrupo(1, u"retEnviNFe"_s).isEmpty()) return false;
        versao = Leitor.LerAtributo(u"versao"_s, u"retEnviNFe"_s);
        tpAmb = LerTpAmbResposta(Leitor);
        verAplic = Leitor.LerTexto(u"verAplic"_s);
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        cUF = LerInteiroResposta(Leitor, u"cUF"_s);
        // The receipt fields are looked up straight from retEnviNFe, without extracting a group of
        // their own, so the reader must still be on the root here.
        infRec.nRec = Leitor.LerTexto(u"nRec"_s);
        infRec.dhRecbto = LerDataHoraResposta(Leitor, u"dhRecbto"_s);
        infRec.tMed = LerInteiroResposta(Leitor, u"tMed"_s);
        return true;
    });
}
