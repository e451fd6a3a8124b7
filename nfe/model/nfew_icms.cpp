// The item's ICMS: the group chosen by tax regime and CST or CSOSN, with the
// elements its layout version and its values call for.
#include "nfe/model/nfew.h"

#include "nfe/model/nfe.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {

// Writes the ICMS group of one item in two layers: gerar picks the regime, opens the group and
// writes origin and code, then regimeNormal or simplesNacional selects the elements for that code.
// Those two compose small blocks such as st, fcp and retido, which in turn call dec for amounts
// and rates or texto for codes. Catalogo describes each decimal element once, so a call needs only
// its tag. Version, option 938 and the document's values decide which blocks appear, and the order
// of calls is the order of elements in the XML.
enum class Forma { valor, aliquota, aliquotaCurta };

// Describes one decimal element of the group: what to call it, how to format it and where to read
// its value.
struct Elemento {
    QString tag;
    QString id;
    Forma forma;
    QString descricao;
    // A pointer to member, not a value: dec applies it to the current item's TICMS. It can name
    // only Currency members, which is why modBC, UFST and the other codes go through texto
    // instead.
    Currency TICMS::*campo;
};

// Looked up by tag, first match wins, so a tag must appear once. The order of rows has no effect
// on the XML. The id and description are defaults that a call to dec may replace.
const Elemento Catalogo[] = {
    {u"pRedBC"_s, u"N14"_s, Forma::aliquota, u"Percentual da Redução de BC"_s, &TICMS::pRedBC},
    {u"vBC"_s, u"N15"_s, Forma::valor, u"Valor da BC do ICMS"_s, &TICMS::vBC},
    {u"pICMS"_s, u"N16"_s, Forma::aliquota, u"Alíquota do imposto"_s, &TICMS::pICMS},
    {u"vICMSOp"_s, u"N16a"_s, Forma::valor, u"Valor do ICMS"_s, &TICMS::vICMSOp},
    {u"pDif"_s, u"N16b"_s, Forma::aliquota, u"Alíquota do imposto"_s, &TICMS::pDif},
    {u"vICMSDif"_s, u"N16c"_s, Forma::valor, u"Valor do ICMS"_s, &TICMS::vICMSDif},
    {u"vICMS"_s, u"N17"_s, Forma::valor, u"Valor do ICMS"_s, &TICMS::vICMS},
    {u"vBCFCP"_s, u"N17a"_s, Forma::valor, u"Valor da Base de Cálculo do FCP"_s, &TICMS::vBCFCP},
    {u"pFCP"_s, u"N17b"_s, Forma::aliquota, u"Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"_s,
     &TICMS::pFCP},
    {u"vFCP"_s, u"N17c"_s, Forma::valor, u"Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"_s, &TICMS::vFCP},
    {u"pMVAST"_s, u"N19"_s, Forma::aliquota, u"Percentual da margem de valor Adicionado do ICMS ST"_s, &TICMS::pMVAST},
    {u"pRedBCST"_s, u"N20"_s, Forma::aliquota, u"Percentual da Redução de BC do ICMS ST"_s, &TICMS::pRedBCST},
    {u"vBCST"_s, u"N21"_s, Forma::valor, u"Valor da BC do ICMS ST"_s, &TICMS::vBCST},
    {u"pICMSST"_s, u"N22"_s, Forma::aliquota, u"Alíquota do imposto do ICMS ST"_s, &TICMS::pICMSST},
    {u"vICMSST"_s, u"N23"_s, Forma::valor, u"Valor do ICMS Substituição Tributaria"_s, &TICMS::vICMSST},
    {u"vBCFCPST"_s, u"N23a"_s, Forma::valor, u"Valor da Base de Cálculo do FCP por Substituição Tributária"_s,
     &TICMS::vBCFCPST},
    {u"pFCPST"_s, u"N23b"_s, Forma::aliquota, u"Percentual do FCP retido por Substituição Tributária"_s,
     &TICMS::pFCPST},
    {u"vFCPST"_s, u"N23d"_s, Forma::valor, u"Valor do FCP retido por Substituição Tributária"_s, &TICMS::vFCPST},
    {u"pBCOp"_s, u"N25"_s, Forma::aliquota, u"Percentual da BC operação própria"_s, &TICMS::pBCOp},
    {u"vBCSTRet"_s, u"N26"_s, Forma::valor, u"Valor da BC do ICMS ST Retido"_s, &TICMS::vBCSTRet},
    {u"pST"_s, u"N26a"_s, Forma::aliquota, u"Alíquota suportada pelo Consumidor Final"_s, &TICMS::pST},
    {u"vICMSSubstituto"_s, u"N26b"_s, Forma::valor, u"Valor do ICMS Substituto"_s, &TICMS::vICMSSubstituto},
    {u"vICMSSTRet"_s, u"N27"_s, Forma::valor, u"Valor do ICMS Substituição Tributaria Retido"_s, &TICMS::vICMSSTRet},
    {u"vBCFCPSTRet"_s, u"N27a"_s, Forma::valor, u"Valor da Base de Cálculo do FCP por Substituição Tributária"_s,
     &TICMS::vBCFCPSTRet},
    {u"pFCPSTRet"_s, u"N27b"_s, Forma::aliquota,
     u"Percentual do FCP retido anteriormente por Substituição Tributária"_s, &TICMS::pFCPSTRet},
    {u"vFCPSTRet"_s, u"N27d"_s, Forma::valor, u"Valor do FCP retido por Substituição Tributária"_s, &TICMS::vFCPSTRet},
    {u"vICMSDeson"_s, u"N27a"_s, Forma::valor, u"Valor do ICMS Desoneração"_s, &TICMS::vICMSDeson},
    {u"pCredSN"_s, u"N29"_s, Forma::aliquota, u"Alíquota aplicável de cálculo do crédito (Simples Nacional)."_s,
     &TICMS::pCredSN},
    {u"vCredICMSSN"_s, u"N30"_s, Forma::valor,
     u"Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"_s,
     &TICMS::vCredICMSSN},
    {u"vBCSTDest"_s, u"N31"_s, Forma::valor, u"BC do ICMS ST da UF de destino"_s, &TICMS::vBCSTDest},
    {u"vICMSSTDest"_s, u"N32"_s, Forma::valor, u"BC do ICMS ST da UF de destino"_s, &TICMS::vICMSSTDest},
    {u"pRedBCEfet"_s, u"N34"_s, Forma::aliquota, u"Percentual de redução da base de cálculo efetiva"_s,
     &TICMS::pRedBCEfet},
    {u"vBCEfet"_s, u"N35"_s, Forma::valor, u"Valor da base de cálculo efetiva"_s, &TICMS::vBCEfet},
    {u"pICMSEfet"_s, u"N36"_s, Forma::aliquota, u"Alíquota do ICMS efetiva"_s, &TICMS::pICMSEfet},
    {u"vICMSEfet"_s, u"N37"_s, Forma::valor, u"Valor do ICMS efetivo"_s, &TICMS::vICMSEfet},
};

// Strictly positive: a negative amount counts as absent, just like zero.
bool acimaDeZero(Currency v) { return v > Currency(); }

// Writes one item's ICMS group; lives only while that group is written.
class EscritorICMS {
public:
    EscritorICMS(TGerador& gerador, const TNFe& nfe, const TICMS& icms, double versao, int ocorrencia938)
        : g(gerador), nfe(nfe), icms(icms), versao(versao), ocorrencia938(ocorrencia938) {}

    // The inner group's name is kept in grupo so that the opening and closing tags cannot differ.
    // Origin and code come first in both regimes, before the elements that depend on the code.
    void gerar() {
        g.EscreverGrupo(u"ICMS"_s, u"N01"_s);
        // Exactly this CRT value leads to CSOSN; any other value is written by CST.
        if (nfe.Emit.CRT == TdfCRT::crtSimplesNacional) {
            const QString grupo = u"ICMSSN" % CSOSNIcmsToGrupo(icms.CSOSN);
            g.EscreverGrupo(grupo, u"N" % CSOSNIcmsToStrTagPos(icms.CSOSN));
            texto(u"N11"_s, u"orig"_s, 1, 1, OrigToStr(icms.orig), u"Origem da mercadoria"_s);
            texto(u"N12a"_s, u"CSOSN"_s, 3, 3, CSOSNIcmsToStr(icms.CSOSN),
                  u"Código de Situação da Operação – Simples Nacional"_s);
            simplesNacional();
            g.EscreverGrupo(u'/' % grupo);
        } else {
            // Before 4.00 this CST had no ICMSST group, so it is placed in ICMS60 under a fixed
            // id. From 4.00 on SufixoGrupoICMS gives ST. The elements inside still come from
            // icmsST, not from the CST 60 branch.
            const bool rep60Antigo = icms.CST == TdfCSTIcms::cstRep60 && versao < 4;
            const QString grupo =
                rep60Antigo ? u"ICMS60"_s : QString(u"ICMS" % TNFeW::SufixoGrupoICMS(icms.CST, versao));
            g.EscreverGrupo(grupo, rep60Antigo ? u"N10b"_s : QString(u"N" % CSTICMSToStrTagPos(icms.CST)));
            texto(u"N11"_s, u"orig"_s, 1, 1, OrigToStr(icms.orig), u"Origem da mercadoria"_s);
            texto(u"N12"_s, u"CST"_s, 2, 2, CSTICMSToStr(icms.CST), u"Código da situação tributária"_s);
            regimeNormal();
            g.EscreverGrupo(u'/' % grupo);
        }
        g.EscreverGrupo(u"/ICMS"_s);
    }

private:
    void texto(const QString& id, const QString& tag, int min, int max, const QString& valor, const QString& desc,
               int ocorrencia = 1) {
        g.EscreverCampo(T::tcTexto, id, tag, min, max, ocorrencia, valor, desc);
    }

    // The element of the catalogue, optionally with another ID, description or the short rate shape.
    void dec(QStringView tag, int ocorrencia = 1, const QString& id = {}, const QString& desc = {},
             bool aliquotaCurta = false) {
        // A linear search by tag. If no row matches, the loop ends and nothing is written or
        // reported, so a new tag needs its row in Catalogo first.
        for (const Elemento& e : Catalogo) {
            if (e.tag != tag) continue;
            T tipo = T::tcDec2;
            int max = 15;
            // Amounts have two decimals and up to 15 characters. Rates use the short shape before
            // 3.10 or on request, and four decimals otherwise: 18% is 18.00, five characters, in
            // the short shape and 18.0000, seven characters, in the long one. The small margin
            // keeps 3.10 from being taken for an older version through floating-point rounding.
            if (aliquotaCurta || (e.forma == Forma::aliquota && versao < 3.1 - 1e-6)) max = 5;
            else if (e.forma == Forma::aliquota) {
                tipo = T::tcDec4;
                max = 7;
            }
            g.EscreverCampo(tipo, id.isEmpty() ? e.id : id, e.tag, 1, max, ocorrencia, icms.*e.campo,
                            desc.isEmpty() ? e.descricao : desc);
            return;
        }
    }

    void modBC(int ocorrencia = 1) {
        texto(u"N13"_s, u"modBC"_s, 1, 1, ModBCToStr(icms.modBC), u"Modalidade de determinação da BC do ICMS"_s,
              ocorrencia);
    }

    // One positive value is enough; the blocks use this to decide whether they are present at all.
    bool algum(std::initializer_list<Currency> valores) const {
        for (Currency v : valores)
            if (acimaDeZero(v)) return true;
        return false;
    }

    // The poverty fund elements exist from 4.00 on and go together: if just vFCP is 2.00, the zero
    // base and rate are written with it. An occurrence of 0 relaxes all three, as CST 90 does.
    void fcp(int ocorrencia = 1) {
        if (versao < 4 || !algum({icms.vBCFCP, icms.pFCP, icms.vFCP})) return;
        dec(u"vBCFCP", ocorrencia);
        dec(u"pFCP", ocorrencia);
        dec(u"vFCP", ocorrencia);
    }

    // The margin and the base reduction are optional, while base, rate and amount are required
    // once the block is called. Callers for which substitution is itself optional must test its
    // values beforehand. mvaCurta shortens pMVAST alone.
    void st(bool mvaCurta = false) {
        texto(u"N18"_s, u"modBCST"_s, 1, 1, ModBCSTToStr(icms.modBCST),
              u"Modalidade de determinação da BC do ICMS ST"_s);
        dec(u"pMVAST", 0, {}, {}, mvaCurta);
        dec(u"pRedBCST", 0);
        dec(u"vBCST");
        dec(u"pICMSST");
        dec(u"vICMSST");
    }

    // The substitution counterpart of fcp, with the same rule of three or none and the same
    // version limit. It follows st wherever both are written.
    void fcpST(int ocorrencia = 1) {
        if (versao < 4 || !algum({icms.vBCFCPST, icms.pFCPST, icms.vFCPST})) return;
        dec(u"vBCFCPST", ocorrencia);
        dec(u"pFCPST", ocorrencia);
        dec(u"vFCPST", ocorrencia);
    }

    // Tax withheld earlier is not reported in a sale to a final consumer or in a model other than
    // 55, so the block is dropped whole. idPST exists because the CSOSN group numbers pST
    // differently; left empty, it keeps the id from Catalogo.
    void retido(const QString& idPST = {}) {
        if (nfe.ide.indFinal == TdfConsumidorFinal::cfConsumidorFinal || nfe.ide.mod != 55) return;
        dec(u"vBCSTRet");
        if (versao >= 4) {
            dec(u"pST", 1, idPST);
            dec(u"vICMSSubstituto", ocorrencia938);
        }
        dec(u"vICMSSTRet");
    }

    // Has no version test of its own; the branches for CST 60 and CSOSN 500 call it only from 4.00
    // on. descricoesST changes the descriptions and the id of vFCPSTRet, which show up in alerts,
    // but not the tags.
    void fcpRetido(int ocorrencia = 1, bool descricoesST = false) {
        if (!algum({icms.vBCFCPSTRet, icms.pFCPSTRet, icms.vFCPSTRet})) return;
        if (descricoesST) {
            dec(u"vBCFCPSTRet", ocorrencia, {}, u"Valor da Base de Cálculo do FCP"_s);
            dec(u"pFCPSTRet", ocorrencia, {}, u"Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"_s);
            dec(u"vFCPSTRet", ocorrencia, u"N27c"_s, u"Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"_s);
        } else {
            dec(u"vBCFCPSTRet", ocorrencia);
            dec(u"pFCPSTRet", ocorrencia);
            dec(u"vFCPSTRet", ocorrencia);
        }
    }

    // All four or none: a single positive value brings the other three along, even when they are
    // zero.
    void efetivo() {
        if (!algum({icms.pRedBCEfet, icms.vBCEfet, icms.pICMSEfet, icms.vICMSEfet})) return;
        dec(u"pRedBCEfet");
        dec(u"vBCEfet");
        dec(u"pICMSEfet");
        dec(u"vICMSEfet");
    }

    // The reason is written only together with a positive amount, so a reason without an amount is
    // ignored. The ids are parameters because the group of CST 40, 41 and 50 numbers these same
    // two elements differently.
    void desoneracao(const QString& idValor = u"N27a"_s, const QString& idMotivo = u"N28"_s) {
        if (!acimaDeZero(icms.vICMSDeson)) return;
        dec(u"vICMSDeson", 1, idValor);
        texto(idMotivo, u"motDesICMS"_s, 1, 2, MotDesICMSToStr(icms.motDesICMS), u"Motivo da desoneração do ICMS"_s);
    }

    // True for the shared-tax CST given by the caller, or when the data itself shows sharing: a
    // state in UFST or a pBCOp other than zero. With CST 10 and pBCOp 5.00 the answer is therefore
    // yes.
    bool partilha(TdfCSTIcms membro) const {
        return !icms.UFST.isEmpty() || !icms.pBCOp.isZero() || icms.CST == membro;
    }

    // Must close the group's elements, which is why both branches call it last. Once sharing
    // applies, both elements are required, even if only one of them was filled in.
    void caudaPartilha(TdfCSTIcms membro) {
        if (!partilha(membro)) return;
        dec(u"pBCOp");
        texto(u"N24"_s, u"UFST"_s, 2, 2, icms.UFST, u"UF para qual é devido o ICMS ST"_s);
    }

    // Serves both cstRep41 and cstRep60. Unlike retido, it does not look at the consumer or the
    // model. The withheld poverty fund values are optional here, and the destination state's
    // amounts are always written.
    void icmsST() {
        dec(u"vBCSTRet", 1, {}, u"BC do ICMS ST retido"_s);
        if (versao >= 4) {
            dec(u"pST", ocorrencia938);
            dec(u"vICMSSubstituto", ocorrencia938);
        }
        dec(u"vICMSSTRet");
        fcpRetido(0, true);
        dec(u"vBCSTDest");
        dec(u"vICMSSTDest");
        efetivo();
    }

    // Each branch follows the sequence of its own group, so similar branches cannot simply be
    // merged: CST 20 has pRedBC before vBC, whereas CST 90 has it after.
    void regimeNormal() {
        using C = TdfCSTIcms;
        switch (icms.CST) {
        case C::cst00:
            modBC();
            dec(u"vBC");
            dec(u"pICMS");
            dec(u"vICMS");
            // This group has no vBCFCP element, so fcp cannot be used, and a base without a rate
            // or amount writes nothing.
            if (versao >= 4 && algum({icms.pFCP, icms.vFCP})) {
                dec(u"pFCP");
                dec(u"vFCP");
            }
            break;
        case C::cst10:
        case C::cstPart10:
            modBC();
            dec(u"vBC");
            // Only with sharing, and in the short shape of two decimals whatever the version.
            if (partilha(C::cstPart10)) dec(u"pRedBC", 0, {}, {}, true);
            dec(u"pICMS");
            dec(u"vICMS");
            fcp();
            st();
            fcpST();
            caudaPartilha(C::cstPart10);
            break;
        case C::cst20:
            modBC();
            dec(u"pRedBC");
            dec(u"vBC");
            dec(u"pICMS");
            dec(u"vICMS");
            fcp();
            if (versao >= 3.1 - 1e-6) desoneracao();
            break;
        case C::cst30:
            st();
            fcpST();
            if (versao >= 3.1 - 1e-6) desoneracao();
            break;
        case C::cst40:
        case C::cst41:
        case C::cst50:
            // Before 3.10 there was no separate element for the exempted amount: vICMS carries it,
            // and the reason follows only if it is positive. From 3.10 on desoneracao writes both
            // from vICMSDeson.
            if (versao < 3.1 - 1e-6) {
                dec(u"vICMS", 0);
                if (acimaDeZero(icms.vICMS))
                    texto(u"N28"_s, u"motDesICMS"_s, 1, 1, MotDesICMSToStr(icms.motDesICMS),
                          u"Motivo da desoneração do ICMS"_s, 0);
            } else {
                desoneracao(u"N13a"_s, u"N13b"_s);
            }
            break;
        case C::cst51:
            // Deferral leaves the elements of this group optional, including the base type, which
            // is skipped when none was chosen.
            if (icms.modBC != TdfDeterminacaoBaseIcms::dbiNenhum) modBC(0);
            dec(u"pRedBC", 0);
            dec(u"vBC", 0);
            dec(u"pICMS", 0);
            dec(u"vICMSOp", 0);
            dec(u"pDif", 0);
            dec(u"vICMSDif", 0);
            // The amount becomes required as soon as a rate or a deferral percentage is given.
            // With pICMS 18 and pDif 100 the tax due is zero, yet vICMS is still written with
            // occurrence 1.
            dec(u"vICMS", icms.pICMS.isZero() && icms.pDif.isZero() ? 0 : 1);
            fcp();
            break;
        case C::cst60:
            // Layouts before 2.00 used the ordinary substitution tags for withheld tax, hence
            // vBCST and vICMSST in the other branch.
            if (versao >= 2) {
                retido();
                if (versao >= 4) {
                    fcpRetido();
                    efetivo();
                }
            } else {
                dec(u"vBCST");
                dec(u"vICMSST");
            }
            break;
        case C::cst70:
            modBC();
            dec(u"pRedBC");
            dec(u"vBC");
            dec(u"pICMS");
            dec(u"vICMS");
            fcp();
            st();
            fcpST();
            if (versao >= 3) desoneracao();
            break;
        case C::cst90:
        case C::cstPart90:
            // Own tax and substitution are independent here, and each block appears only if its
            // base or amount is positive. A rate alone does not bring in the block.
            if (algum({icms.vBC, icms.vICMS})) {
                modBC();
                dec(u"vBC");
                dec(u"pRedBC", 0);
                dec(u"pICMS");
                dec(u"vICMS");
            }
            fcp(0);
            if (algum({icms.vBCST, icms.vICMSST})) st(true);
            fcpST(0);
            // The shared-tax variant runs through this branch too but takes no exemption elements,
            // so the CST is tested again.
            if (icms.CST == C::cst90 && versao >= 3.1 - 1e-6) desoneracao();
            caudaPartilha(C::cstPart90);
            break;
        case C::cstRep41:
        case C::cstRep60:
            icmsST();
            break;
        default:
            break;
        }
    }

    void credito() {
        dec(u"pCredSN");
        dec(u"vCredICMSSN");
    }

    // Codes without a case of their own write nothing further; their group then holds just the
    // origin and the CSOSN that gerar has already written.
    void simplesNacional() {
        using S = TdfCSOSNIcms;
        switch (icms.CSOSN) {
        case S::csosn101:
            credito();
            break;
        case S::csosn201:
            st();
            // Occurrence 0 makes the poverty fund elements optional for 201, while 202 and 203 ask
            // for them as required once one is positive.
            fcpST(0);
            credito();
            break;
        case S::csosn202:
        case S::csosn203:
            st();
            fcpST();
            break;
        case S::csosn500:
            retido(u"N26.1"_s);
            if (versao >= 4) {
                fcpRetido();
                efetivo();
            }
            break;
        case S::csosn900:
            if (algum({icms.vBC, icms.vICMS})) {
                modBC();
                dec(u"vBC");
                dec(u"pRedBC", 0);
                dec(u"pICMS");
                dec(u"vICMS");
            }
            // The poverty fund values depend on the substitution block here: without a positive
            // vBCST or vICMSST they are left out, even if filled in. CST 90 writes them
            // independently.
            if (algum({icms.vBCST, icms.vICMSST})) {
                st();
                fcpST();
            }
            // The rate decides: a credit amount with a zero pCredSN is not written. Codes 101 and
            // 201 write the credit unconditionally.
            if (acimaDeZero(icms.pCredSN)) credito();
            break;
        default:
            break;
        }
    }

    TGerador& g;
    const TNFe& nfe;
    const TICMS& icms;
    double versao;
    int ocorrencia938;
};

}  // namespace

// Several CSTs share one group: 40, 41 and 50 use ICMS40, and both shared-tax values use ICMSPart.
// The CST element inside still tells them apart where their codes differ. An unlisted value gives
// an empty suffix.
QString TNFeW::SufixoGrupoICMS(TdfCSTIcms CST, double versao) {
    using C = TdfCSTIcms;
    switch (CST) {
    case C::cst00:
        return u"00"_s;
    case C::cst10:
        return u"10"_s;
    case C::cst20:
        return u"20"_s;
    case C::cst30:
        return u"30"_s;
    case C::cst40:
    case C::cst41:
    case C::cst50:
        return u"40"_s;
    case C::cst51:
        return u"51"_s;
    case C::cst60:
        return u"60"_s;
    case C::cst70:
        return u"70"_s;
    case C::cst80:
        return u"80"_s;
    case C::cst81:
        return u"81"_s;
    case C::cst90:
        return u"90"_s;
    case C::cstPart10:
    case C::cstPart90:
        return u"Part"_s;
    case C::cstRep41:
        return u"ST"_s;
    case C::cstRep60:
        // Agrees with gerar, which also places this CST in ICMS60 before 4.00.
        return versao < 4 ? u"60"_s : u"ST"_s;
    default:
        return {};
    }
}

// An environment other than production counts as the test environment. The result is passed
// directly as the occurrence of vICMSSubstituto and, in icmsST, of pST, so 0 leaves them optional.
int TNFeW::OcorrenciaRejeicao938() const {
    const bool producao = NFe.ide.tpAmb == TdfTipoAmbiente::taProducao;
    switch (Opcoes.ForcarGerarTagRejeicao938) {
    case TForcarGeracaoTag::fgtSempre:
        return 1;
    case TForcarGeracaoTag::fgtSomenteProducao:
        return producao ? 1 : 0;
    case TForcarGeracaoTag::fgtSomenteHomologacao:
        return producao ? 0 : 1;
    default:
        return 0;
    }
}

// Takes the zero-based position in det, not nItem. The writer is a temporary holding references to
// the generator and the document, all used up before this statement ends.
void TNFeW::GerarICMS(int item) {
    EscritorICMS(Gerador, NFe, NFe.det.Items(item).imposto.ICMS, versao_, OcorrenciaRejeicao938()).gerar();
}
