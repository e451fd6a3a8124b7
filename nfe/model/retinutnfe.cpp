/*
 * Reads the answer to a number voiding into the fields of TRetInutNFe, moving one cursor, Leitor,
 * over up to three groups in a fixed order: the request for Id, the answer for the result fields,
 * and infInut for xJust.
 */
#include "nfe/model/retinutnfe.h"

#include "nfe/model/leituraresposta.h"

using namespace Qt::StringLiterals;

bool TRetInutNFe::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        Leitor.Grupo = Leitor.Arquivo;
        // Only a stored document that includes the request has inutNFe; for a plain answer Id
        // keeps its earlier value.
        if (!Leitor.ExtrairGrupo(1, u"inutNFe"_s).isEmpty()) Id = Leitor.LerAtributo(u"Id"_s);
        // infInut is tried only when retInutNFe is absent, so a full answer keeps the cursor on
        // its outer element, where versao is read next.
        if (Leitor.ExtrairGrupo(1, u"retInutNFe"_s).isEmpty() && Leitor.ExtrairGrupo(1, u"infInut"_s).isEmpty())
            return false;
        versao = Leitor.LerAtributo(u"versao"_s);
        tpAmb = LerTpAmbResposta(Leitor);
        verAplic = Leitor.LerTexto(u"verAplic"_s);
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        cUF = LerInteiroResposta(Leitor, u"cUF"_s);
        ano = LerInteiroResposta(Leitor, u"ano"_s);
        CNPJ = Leitor.LerTexto(u"CNPJ"_s);
        mod = LerInteiroResposta(Leitor, u"mod"_s);
        serie = LerInteiroResposta(Leitor, u"serie"_s);
        nNFIni = LerInteiroResposta(Leitor, u"nNFIni"_s);
        nNFFin = LerInteiroResposta(Leitor, u"nNFFin"_s);
        dhRecbto = LerDataHoraResposta(Leitor, u"dhRecbto"_s);
        nProt = Leitor.LerTexto(u"nProt"_s);
        // Comes last because it moves the cursor off the answer. In the NF-e layout the
        // justification belongs to the request's infInut, so the search starts again at level 1.
        if (!Leitor.ExtrairGrupo(1, u"infInut"_s).isEmpty()) xJust = Leitor.LerTexto(u"xJust"_s);
        return true;
    });
}
