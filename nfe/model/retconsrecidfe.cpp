/*
 * Reads a batch receipt answer for the document kind in TagGrupo, which is appended to the element
 * names. The header fields are read first, and cStat then decides whether protocols are looked
 * for. Each protocol found becomes one ProtDFe item.
 */
#include "nfe/model/retconsrecidfe.h"

#include "nfe/model/leituraresposta.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int LoteProcessado = 104;

}  // namespace

TRetConsReciDFe::TRetConsReciDFe(const QString& TagGrupo) : TagGrupo(TagGrupo) {}

bool TRetConsReciDFe::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        // With TagGrupo "NFe" this is retConsReciNFe.
        const QString raiz = u"retConsReci"_s + TagGrupo;
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtrairGrupo(1, raiz).isEmpty()) return false;
        versao = Leitor.LerAtributo(u"versao"_s, raiz);
        tpAmb = LerTpAmbResposta(Leitor);
        verAplic = Leitor.LerTexto(u"verAplic"_s);
        nRec = Leitor.LerTexto(u"nRec"_s);
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        cUF = LerInteiroResposta(Leitor, u"cUF"_s);
        cMsg = LerInteiroResposta(Leitor, u"cMsg"_s);
        xMsg = Leitor.LerTexto(u"xMsg"_s);
        // Any other status ends the reading successfully without touching ProtDFe, so true does
        // not mean that protocols arrived.
        if (cStat != LoteProcessado) return true;

        ParaCadaGrupo(Leitor, 1, u"prot"_s + TagGrupo, [this](int) {
            TProtDFeCollectionItem& item = ProtDFe.New();
            // Taken before infProt is extracted, because that step narrows Grupo to the inner
            // element.
            item.XML = Leitor.Grupo;
            // Leaves only this callback: the item stays with just its XML.
            if (Leitor.ExtrairGrupo(2, u"infProt"_s).isEmpty()) return;
            item.Id = Leitor.LerAtributo(u"Id"_s, u"infProt"_s);
            item.tpAmb = LerTpAmbResposta(Leitor);
            item.verAplic = Leitor.LerTexto(u"verAplic"_s);
            item.chDFe = Leitor.LerTexto(u"ch"_s + TagGrupo);
            item.dhRecbto = LerDataHoraResposta(Leitor, u"dhRecbto"_s);
            item.nProt = Leitor.LerTexto(u"nProt"_s);
            item.digVal = Leitor.LerTexto(u"digVal"_s);
            item.cStat = LerInteiroResposta(Leitor, u"cStat"_s);
            item.xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        });
        return true;
    });
}
