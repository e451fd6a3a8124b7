/*
 * Parses a registry answer in one pass over Leitor: first the header inside infCons, then one
 * InfCad item per infCad group. The CNPJ and CPF members are state shared by the helpers:
 * lerCNPJeCPF fills them and lerCadastro copies them into the item, so they must run in that order
 * for each registration. Text reads follow Leitor.Grupo, which narrows as groups are extracted.
 */
#include "nfe/model/retconscad.h"

#include "nfe/model/leituraresposta.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;

namespace {

QString preencherSeCurto(const QString& texto, int largura) {
    const QString limpo = texto.trimmed();
    // An empty text stays empty, so a missing CPF does not become eleven zeros.
    return limpo.isEmpty() ? limpo : padZeros(limpo, largura);
}

}  // namespace

bool TRetConsCad::LerXml() {
    return LerResposta(Leitor, MensagemErro, [this] {
        Leitor.Grupo = Leitor.Arquivo;
        // versao belongs to the root element, so it is read before the reader narrows to infCons.
        versao = Leitor.LerAtributo(u"versao"_s);
        if (Leitor.ExtrairGrupo(1, u"infCons"_s).isEmpty()) return false;
        lerCNPJeCPF();
        verAplic = Leitor.LerTexto(u"verAplic"_s);
        cStat = LerInteiroResposta(Leitor, u"cStat"_s);
        xMotivo = Leitor.LerTexto(u"xMotivo"_s);
        UF = Leitor.LerTexto(u"UF"_s);
        IE = Leitor.LerTexto(u"IE"_s);
        dhCons = LerDataHoraResposta(Leitor, u"dhCons"_s);
        cUF = LerInteiroResposta(Leitor, u"cUF"_s);
        ParaCadaGrupo(Leitor, 2, u"infCad"_s, [this](int) {
            lerCNPJeCPF();
            lerCadastro(InfCad.New());
        });
        // An answer without registrations still gives one blank item; look at cStat, not at the
        // count, to tell whether anything was found.
        if (InfCad.Count() == 0) InfCad.New();
        return true;
    });
}

void TRetConsCad::lerCNPJeCPF() {
    CNPJ = preencherSeCurto(Leitor.LerTexto(u"CNPJ"_s), 14);
    CPF = preencherSeCurto(Leitor.LerTexto(u"CPF"_s), 11);
}

void TRetConsCad::lerCadastro(TInfCadCollectionItem& item) {
    item.IE = Leitor.LerTexto(u"IE"_s);
    item.CNPJ = CNPJ;
    item.CPF = CPF;
    item.UF = Leitor.LerTexto(u"UF"_s);
    item.cSit = LerInteiroResposta(Leitor, u"cSit"_s);
    item.indCredNFe = LerInteiroResposta(Leitor, u"indCredNFe"_s);
    item.indCredCTe = LerInteiroResposta(Leitor, u"indCredCTe"_s);
    item.xNome = Leitor.LerTexto(u"xNome"_s);
    item.xFant = Leitor.LerTexto(u"xFant"_s);
    item.xRegApur = Leitor.LerTexto(u"xRegApur"_s);
    item.CNAE = LerInteiroResposta(Leitor, u"CNAE"_s);
    item.dIniAtiv = LerDataResposta(Leitor, u"dIniAtiv"_s).date();
    item.dUltSit = LerDataResposta(Leitor, u"dUltSit"_s).date();
    item.dBaixa = LerDataResposta(Leitor, u"dBaixa"_s).date();
    item.IEUnica = Leitor.LerTexto(u"IEUnica"_s);
    item.IEAtual = Leitor.LerTexto(u"IEAtual"_s);
    item.xLgr = Leitor.LerTexto(u"xLgr"_s);
    item.nro = Leitor.LerTexto(u"nro"_s);
    item.xCpl = Leitor.LerTexto(u"xCpl"_s);
    item.xBairro = Leitor.LerTexto(u"xBairro"_s);
    item.cMun = LerInteiroResposta(Leitor, u"cMun"_s);
    item.xMun = Leitor.LerTexto(u"xMun"_s);
    item.CEP = LerInteiroResposta(Leitor, u"CEP"_s);
}
