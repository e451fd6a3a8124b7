/*
 * Reads a CSC administration answer from Leitor.Arquivo into the object's fields, working inside
 * LerResposta with a callback that returns false when the root element is absent.
 */
#include "nfe/model/retadmcscnfce.h"

#include "nfe/model/leituraresposta.h"

using namespace Qt::StringLiterals;

bool TRetAdmCSCNFCe::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtrairGrupo(1, u"retAdmCscNFCe"_s).isEmpty()) return false;
        bool ok = false;
        versao = Leitor.LerAtributo(u"versao"_s);
        tpAmb = LerTpAmbResposta(Leitor);
        indOp = StrToIndOperacao(ok, Leitor.LerTexto(u"indOp"_s));
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        ParaCadaGrupo(Leitor, 2, u"dadosCsc"_s, [this](int) {
            TRetdadosCscCollectionItem& item = dadosCsc.New();
            item.idCsc = LerInteiroResposta(Leitor, u"idCsc"_s);
            item.codigoCsc = Leitor.LerTexto(u"codigoCsc"_s);
        });
        // With no dadosCsc group a blank item (idCsc 0, empty codigoCsc) is added, so a count of 1
        // does not prove that a code came back.
        if (dadosCsc.Count() == 0) dadosCsc.New();
        return true;
    });
}
