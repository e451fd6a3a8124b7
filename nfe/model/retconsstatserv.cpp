/*
 * Reads a service status answer in one flat pass, with the root element's name built from TagGrupo
 * and LerResposta wrapped around the field reads.
 */
#include "nfe/model/retconsstatserv.h"

#include "nfe/model/leituraresposta.h"

using namespace Qt::StringLiterals;

TRetConsStatServ::TRetConsStatServ(const QString& TagGrupo) : TagGrupo(TagGrupo) {}

bool TRetConsStatServ::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        // TagGrupo is used as given: empty looks for retConsStatServ, "NFe" for
        // retConsStatServNFe. The same name then locates the versao attribute.
        const QString raiz = u"retConsStatServ"_s + TagGrupo;
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtrairGrupo(1, raiz).isEmpty()) return false;
        versao = Leitor.LerAtributo(u"versao"_s, raiz);
        tpAmb = LerTpAmbResposta(Leitor);
        verAplic = Leitor.LerTexto(u"verAplic"_s);
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        cUF = LerInteiroResposta(Leitor, u"cUF"_s);
        dhRecbto = LerDataHoraResposta(Leitor, u"dhRecbto"_s);
        tMed = LerInteiroResposta(Leitor, u"tMed"_s);
        dhRetorno = LerDataHoraResposta(Leitor, u"dhRetorno"_s);
        xObs = Leitor.LerTexto(u"xObs"_s);
        return true;
    });
}
