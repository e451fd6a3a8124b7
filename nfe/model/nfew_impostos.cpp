// The imposto frame of an item and its taxes other than ICMS, and the
// returned-goods group.
#include "nfe/model/nfew.h"

#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace NFeW {

// A group's name and its closing, written whole: every item writes them.
struct NomesDeGrupo {
    // The closing name carries its own slash, so it can be passed to EscreverGrupo as it is,
    // without building a string for each item.
    QString abre, fecha;
};

// PIS and COFINS share one shape; only their names and IDs differ.
struct Contribuicao {
    // PIS and COFINS fill these members by position, and nearly all are plain strings. Reordering
    // or inserting a member compiles without complaint but shifts names and IDs, so both tables
    // must change together with it.
    NomesDeGrupo grupo, aliq, qtde, nt, outr;
    QString idGrupo, idAliq, idQtde, idNT, idOutr;
    QString idCST, idVBC, idAliquota, idQBCProd, idVAliqProd, idValor;
    QString tagAliquota, tagValor, descAliquota, descValor, mensagemMista;
};

// The values of one item in a form common to PIS and COFINS, so that one routine can write either.
// Callers fill it by position: base, rate, tax value, then quantity and value per unit. Swapping
// two of the Currency members would go unnoticed by the compiler.
struct ValoresContribuicao {
    int cst;  // ordinal in the CST list
    QString cstTexto;
    Currency vBC, aliquota, valor, qBCProd, vAliqProd;
};

}  // namespace NFeW

using NFeW::Contribuicao;
using NFeW::ValoresContribuicao;

namespace {

// Strictly above zero: zero and negative amounts both count as not filled in.
bool positivo(Currency v) { return v > Currency(); }

// The IDs follow member order, not numeric order. The tax value comes last in the struct but is
// Q09 in the layout, between the rate Q08 and the quantity Q10, which is why Q09 appears after Q11
// here.
const Contribuicao PIS{
    {u"PIS"_s, u"/PIS"_s},
    {u"PISAliq"_s, u"/PISAliq"_s},
    {u"PISQtde"_s, u"/PISQtde"_s},
    {u"PISNT"_s, u"/PISNT"_s},
    {u"PISOutr"_s, u"/PISOutr"_s},
    u"Q01"_s,
    u"Q02"_s,
    u"Q03"_s,
    u"Q04"_s,
    u"Q05"_s,
    u"Q06"_s,
    u"Q07"_s,
    u"Q08"_s,
    u"Q10"_s,
    u"Q11"_s,
    u"Q09"_s,
    u"pPIS"_s,
    u"vPIS"_s,
    u"Alíquota do PIS (em percentual)"_s,
    u"Valor do PIS"_s,
    u"As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"_s};
// For COFINS the tax value is numbered after the quantity fields, so these IDs run straight from
// S01 to S11, unlike the PIS table.
const Contribuicao COFINS{
    {u"COFINS"_s, u"/COFINS"_s},
    {u"COFINSAliq"_s, u"/COFINSAliq"_s},
    {u"COFINSQtde"_s, u"/COFINSQtde"_s},
    {u"COFINSNT"_s, u"/COFINSNT"_s},
    {u"COFINSOutr"_s, u"/COFINSOutr"_s},
    u"S01"_s,
    u"S02"_s,
    u"S03"_s,
    u"S04"_s,
    u"S05"_s,
    u"S06"_s,
    u"S07"_s,
    u"S08"_s,
    u"S09"_s,
    u"S10"_s,
    u"S11"_s,
    u"pCOFINS"_s,
    u"vCOFINS"_s,
    u"Alíquota da COFINS (em percentual)"_s,
    u"Valor do COFINS"_s,
    u"As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"_s};

const QString DescVBC = u"Valor da BC do ICMS"_s;
const QString DescQBCProd = u"BC da CIDE"_s;
const QString DescVAliqProd = u"Valor da alíquota (em reais)"_s;

// Ordinal of a CST within its list: the groups follow the declared order.
template <typename E>
int ordem(E e) {
    // The result is compared with fixed positions in GerarContribuicao. Adding or moving an entry
    // in the PIS or COFINS list of CSTs therefore changes which group gets written, and both lists
    // must keep the same order.
    return int(e);
}

}  // namespace

// Common form of a monetary field: two decimals and up to 15 characters. Callers pass occurrence 0
// where the layout makes the amount optional.
void TNFeW::EscreverValor(const QString& id, const QString& tag, Currency valor, const QString& descricao,
                          int ocorrencia) {
    Gerador.EscreverCampo(T::tcDec2, id, tag, 1, 15, ocorrencia, valor, descricao);
}

// Rates gained precision with layout 3.10. A rate of 7.65 goes out as 7.6500 there and as 7.65 in
// earlier layouts, with the size limit growing from 5 to 7. Percentages that keep two decimals in
// both cases, such as pICMSInter, bypass this method.
void TNFeW::EscreverAliquota(const QString& id, const QString& tag, Currency valor, const QString& descricao,
                             int ocorrencia) {
    if (Versao310OuMais) Gerador.EscreverCampo(T::tcDec4, id, tag, 1, 7, ocorrencia, valor, descricao);
    else Gerador.EscreverCampo(T::tcDec2, id, tag, 1, 5, ocorrencia, valor, descricao);
}

// Decides whether the item is a service or goods, then calls the tax writers in the order the
// layout expects. A service gets ISSQN and neither ICMS nor II; goods get ICMS, IPI and II. PIS,
// COFINS and their ST groups are attempted in both cases. Most of these writers decide for
// themselves whether there is anything to write, so calling one does not mean its group appears.
void TNFeW::GerarImposto(int item) {
    const TImposto& imposto = NFe.det.Items(item).imposto;
    Gerador.EscreverGrupo(u"imposto"_s, u"M01"_s);
    EscreverValor(u"M02"_s, u"vTotTrib"_s, imposto.vTotTrib, u"Valor Aproximado Total de Tributos"_s, 0);
    // A filled tax situation marks a service in any layout. Above version 3 the service list code
    // is enough by itself; the comparison is strict, so 3.00 still depends on cSitTrib while 3.10
    // accepts either.
    const bool servico =
        imposto.ISSQN.cSitTrib != TdfISSQNcSitTrib::stVazio || (versao_ > 3 && !imposto.ISSQN.cListServ.isEmpty());
    if (servico) {
        // A service can carry IPI only from 3.00 on; before that the service branch writes ISSQN
        // alone.
        if (desde(3.00)) GerarIPI(item);
        GerarISSQN(item);
    } else {
        GerarICMS(item);
        GerarIPI(item);
        GerarII(item);
    }
    GerarPIS(item);
    GerarPISST(item);
    GerarCOFINS(item);
    GerarCOFINSST(item);
    // GerarICMSUFDest has no test of its own, so the decision is made here. The sharing percentage
    // is the trigger: with pICMSInterPart at zero, the other amounts of the group are not written
    // even if filled.
    if (positivo(imposto.ICMSUFDest.pICMSInterPart)) GerarICMSUFDest(item);
    Gerador.EscreverGrupo(u"/imposto"_s);
}

// Writes IPI for model 55 only. The CST picks the inner group: 00, 49, 50 and 99 go to IPITrib
// with amounts, the rest go to IPINT with just the CST, and those only when the option asks for
// them.
void TNFeW::GerarIPI(int item) {
    if (NFe.ide.mod != 55) return;
    TIPI& ipi = NFe.det.Items(item).imposto.IPI;
    using C = TdfCstIpi;
    const bool tributado = ipi.CST == C::ipi00 || ipi.CST == C::ipi49 || ipi.CST == C::ipi50 || ipi.CST == C::ipi99;
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado()) return;
    // CST 00 with no framing code and zero amounts is taken as an IPI nobody filled in, and the
    // group is skipped. Setting cEnq is enough to have a zero IPI written.
    if (ipi.cEnq.isEmpty() && ipi.CST == C::ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero() && ipi.vUnid.isZero() &&
        ipi.pIPI.isZero() && ipi.vIPI.isZero())
        return;
    Gerador.EscreverGrupo(u"IPI"_s, u"O01"_s);
    if (!desde(4.00))
        Gerador.EscreverCampo(T::tcTexto, u"O02"_s, u"clEnq"_s, 1, 5, 0, ipi.clEnq,
                              u"Classe de enquadramento do IPI para Cigarros e Bebidas"_s);
    Gerador.EscreverCampo(T::tcTexto, u"O03"_s, u"CNPJProd"_s, 14, 14, 0, ipi.CNPJProd,
                          u"CNPJ do produtor da mercadoria, quando diferente do emitente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"O04"_s, u"cSelo"_s, 1, 60, 0, ipi.cSelo, u"Código do selo"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"O05"_s, u"qSelo"_s, 1, 12, 0, std::int64_t(ipi.qSelo),
                          u"Quantidade de selo de controle"_s);
    // The default is stored in the note itself, not in a copy, so cEnq reads 999 after generation;
    // this is why ipi is a non-const reference. The assignment has to stay below the test for an
    // unfilled IPI, which relies on cEnq still being empty.
    if (ipi.cEnq.isEmpty()) ipi.cEnq = u"999"_s;
    Gerador.EscreverCampo(T::tcTexto, u"O06"_s, u"cEnq"_s, 3, 3, 1, ipi.cEnq,
                          u"Código de Enquadramento Legal do IPI"_s);
    const QString descCST = u"Código da situação tributária"_s;
    if (!tributado) {
        Gerador.EscreverGrupo(u"IPINT"_s, u"O08"_s);
        Gerador.EscreverCampo(T::tcTexto, u"O09"_s, u"CST"_s, 2, 2, 1, CSTIPIToStr(ipi.CST), descCST);
        Gerador.EscreverGrupo(u"/IPINT"_s);
    } else {
        // One positive unit field is enough to choose taxation by unit, which then wins over base
        // and rate. With vBC 100, pIPI 5 and qUnid 2, the alert is raised and qUnid and vUnid are
        // written, while 100 and 5 are left out. If nothing is positive, base and rate are written
        // as zeros.
        const bool porUnidade = positivo(ipi.qUnid + ipi.vUnid);
        if (positivo(ipi.vBC + ipi.pIPI) && porUnidade)
            Gerador.RegistrarAlerta(
                u"O07"_s, u"IPITrib"_s, u"IPI Tributável"_s,
                u"As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>"_s);
        Gerador.EscreverGrupo(u"IPITrib"_s, u"O07"_s);
        Gerador.EscreverCampo(T::tcTexto, u"O09"_s, u"CST"_s, 2, 2, 1, CSTIPIToStr(ipi.CST), descCST);
        if (porUnidade) {
            Gerador.EscreverCampo(
                T::tcDec4, u"O11"_s, u"qUnid"_s, 1, 16, 1, ipi.qUnid,
                u"Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)"_s);
            Gerador.EscreverCampo(T::tcDec4, u"O12"_s, u"vUnid"_s, 1, 15, 1, ipi.vUnid,
                                  u"Valor por Unidade Tributável"_s);
        } else {
            EscreverValor(u"O10"_s, u"vBC"_s, ipi.vBC, DescVBC);
            EscreverAliquota(u"O13"_s, u"pIPI"_s, ipi.pIPI, u"Alíquota do IPI"_s);
        }
        EscreverValor(u"O14"_s, u"vIPI"_s, ipi.vIPI, u"Valor do Imposto sobre Produtos Industrializados"_s);
        Gerador.EscreverGrupo(u"/IPITrib"_s);
    }
    Gerador.EscreverGrupo(u"/IPI"_s);
}

void TNFeW::GerarII(int item) {
    const TDetCollectionItem& det = NFe.det.Items(item);
    const TII& ii = det.imposto.II;
    // CFOPs beginning with 3 are entries from abroad, and for them the group is written even with
    // zero amounts. An item with CFOP 3102 and no import tax gets II with four zero values; one
    // with 5102 gets no II at all.
    const bool importacao = det.prod.CFOP.startsWith(u'3');
    if (!positivo(ii.vBC) && !positivo(ii.vDespAdu) && !positivo(ii.vII) && !positivo(ii.vIOF) && !importacao) return;
    Gerador.EscreverGrupo(u"II"_s, u"P01"_s);
    EscreverValor(u"P02"_s, u"vBC"_s, ii.vBC, DescVBC);
    EscreverValor(u"P03"_s, u"vDespAdu"_s, ii.vDespAdu, u"Valor das despesas aduaneiras"_s);
    EscreverValor(u"P04"_s, u"vII"_s, ii.vII, u"Valor do Imposto de Importação"_s);
    EscreverValor(u"P05"_s, u"vIOF"_s, ii.vIOF, u"Valor do Imposto sobre operações Financeiras"_s);
    Gerador.EscreverGrupo(u"/II"_s);
}

void TNFeW::GerarPIS(int item) {
    const TPIS& p = NFe.det.Items(item).imposto.PIS;
    GerarContribuicao(PIS, {ordem(p.CST), CSTPISToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::GerarCOFINS(int item) {
    const TCOFINS& c = NFe.det.Items(item).imposto.COFINS;
    GerarContribuicao(COFINS,
                      {ordem(c.CST), CSTCOFINSToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

// Writes the outer group and exactly one inner group, chosen by the position of the CST. Positions
// 0 and 1 (CST 01 and 02) use base and rate, 2 (CST 03) uses quantity, 3 to 8 (CST 04 to 09) carry
// the CST alone, and from 9 (CST 49) on the form depends on the amounts.
void TNFeW::GerarContribuicao(const Contribuicao& c, const ValoresContribuicao& v) {
    // Ordinals of the declared lists: 01 02 | 03 | 04..09 | 49..99.
    constexpr int Cst03 = 2, Cst04 = 3, Cst09 = 8, Cst49 = 9;
    const bool naoTributado = v.cst >= Cst04 && v.cst <= Cst09;
    const bool outras = v.cst >= Cst49;
    // In model 65 a taxed CST with zero amounts means the contribution was not informed, so the
    // group is omitted. Model 55 still writes it, and so does model 65 when the CST is untaxed or
    // 49 and above, since there the CST itself is information.
    if (NFe.ide.mod == 65 && v.vBC.isZero() && v.aliquota.isZero() && v.valor.isZero() && v.qBCProd.isZero() &&
        v.vAliqProd.isZero() && !naoTributado && !outras)
        return;
    Gerador.EscreverGrupo(c.grupo.abre, c.idGrupo);
    const auto cst = [&] {
        Gerador.EscreverCampo(T::tcTexto, c.idCST, u"CST"_s, 2, 2, 1, v.cstTexto, u"Código da situação tributária"_s);
    };
    const auto aliquota = [&] {
        EscreverValor(c.idVBC, u"vBC"_s, v.vBC, DescVBC);
        EscreverAliquota(c.idAliquota, c.tagAliquota, v.aliquota, c.descAliquota);
        EscreverValor(c.idValor, c.tagValor, v.valor, c.descValor);
    };
    const auto quantidade = [&] {
        Gerador.EscreverCampo(T::tcDec4, c.idQBCProd, u"qBCProd"_s, 1, 16, 1, v.qBCProd, DescQBCProd);
        Gerador.EscreverCampo(T::tcDec4, c.idVAliqProd, u"vAliqProd"_s, 1, 15, 1, v.vAliqProd, DescVAliqProd);
        EscreverValor(c.idValor, c.tagValor, v.valor, c.descValor);
    };
    // Points at the names of the inner group that was opened, so the single closing call below
    // matches it. Each branch must set it, and the final else guarantees that it is never null
    // there.
    const NFeW::NomesDeGrupo* sub = nullptr;
    if (outras) {
        sub = &c.outr;
        // For these CSTs the amounts decide the form, and quantity wins. With base 100, rate 1.65
        // and quantity 10, the mix is alerted and only the quantity fields and the tax value are
        // written. With zeros throughout, base and rate are used.
        const bool porQuantidade = positivo(v.qBCProd + v.vAliqProd);
        if (positivo(v.vBC + v.aliquota) && porQuantidade)
            Gerador.RegistrarAlerta(c.idOutr, sub->abre, u"Grupo PIS outras operações"_s, c.mensagemMista);
        Gerador.EscreverGrupo(sub->abre, c.idOutr);
        cst();
        if (porQuantidade) quantidade();
        else aliquota();
    } else if (naoTributado) {
        sub = &c.nt;
        Gerador.EscreverGrupo(sub->abre, c.idNT);
        cst();
    } else if (v.cst == Cst03) {
        sub = &c.qtde;
        Gerador.EscreverGrupo(sub->abre, c.idQtde);
        cst();
        quantidade();
    } else {
        sub = &c.aliq;
        Gerador.EscreverGrupo(sub->abre, c.idAliq);
        cst();
        aliquota();
    }
    Gerador.EscreverGrupo(sub->fecha);
    Gerador.EscreverGrupo(c.grupo.fecha);
}

void TNFeW::GerarPISST(int item) {
    const TPISST& p = NFe.det.Items(item).imposto.PISST;
    GerarContribuicaoST(PIS, u"PISST"_s, u"R"_s, u"Grupo PIS outras operações"_s,
                        {0, {}, p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::GerarCOFINSST(int item) {
    const TCOFINSST& c = NFe.det.Items(item).imposto.COFINSST;
    GerarContribuicaoST(COFINS, u"COFINSST"_s, u"T"_s, u"Grupo de COFINS Substituição Tributária"_s,
                        {0, {}, c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

// From the contribution table this takes just tags, descriptions and the mixed-form message. Its
// IDs are built from the letter: "R" and "02" give R02 for the PISST base, and "T" gives T02 for
// COFINSST. The tax value is number 06 in either form.
void TNFeW::GerarContribuicaoST(const Contribuicao& c, const QString& grupo, const QString& letra,
                                const QString& descricao, const ValoresContribuicao& v) {
    if (!positivo(v.vBC) && !positivo(v.aliquota) && !positivo(v.qBCProd) && !positivo(v.vAliqProd) &&
        !positivo(v.valor))
        return;
    const QString idGrupo = letra + u"01"_s;
    // One positive member of the pair selects the form: a base of 200 with a zero rate still
    // counts as taxation by rate, and the zero rate is written with it.
    const bool porAliquota = positivo(v.vBC + v.aliquota);
    const bool porQuantidade = positivo(v.qBCProd + v.vAliqProd);
    if (porAliquota && porQuantidade) Gerador.RegistrarAlerta(idGrupo, grupo, descricao, c.mensagemMista);
    if (porAliquota) {
        Gerador.EscreverGrupo(grupo, idGrupo);
        EscreverValor(letra + u"02"_s, u"vBC"_s, v.vBC, DescVBC);
        EscreverAliquota(letra + u"03"_s, c.tagAliquota, v.aliquota, c.descAliquota);
        EscreverValor(letra + u"06"_s, c.tagValor, v.valor, c.descValor);
        Gerador.EscreverGrupo(u'/' + grupo);
    }
    if (porQuantidade) {
        Gerador.EscreverGrupo(grupo, idGrupo);
        Gerador.EscreverCampo(T::tcDec4, letra + u"04"_s, u"qBCProd"_s, 1, 16, 1, v.qBCProd, DescQBCProd);
        Gerador.EscreverCampo(T::tcDec4, letra + u"05"_s, u"vAliqProd"_s, 1, 15, 1, v.vAliqProd, DescVAliqProd);
        EscreverValor(letra + u"06"_s, c.tagValor, v.valor, c.descValor);
        Gerador.EscreverGrupo(u'/' + grupo);
    }
}

void TNFeW::GerarISSQN(int item) {
    const TISSQN& s = NFe.det.Items(item).imposto.ISSQN;
    // The tax situation is not among the tests, so an item that GerarImposto took for a service
    // through cSitTrib alone gets no ISSQN group. Deductions, discounts and withheld ISS do not
    // count either.
    if (!positivo(s.vBC) && !positivo(s.vAliq) && !positivo(s.vISSQN) && s.cMunFG <= 0 && s.cListServ.isEmpty()) return;
    Gerador.EscreverGrupo(u"ISSQN"_s, u"U01"_s);
    EscreverValor(u"U02"_s, u"vBC"_s, s.vBC, u"Valor da Base de Cálculo do ISSQN"_s);
    EscreverAliquota(u"U03"_s, u"vAliq"_s, s.vAliq, u"Alíquota"_s);
    EscreverValor(u"U04"_s, u"vISSQN"_s, s.vISSQN, u"Valor do Imposto sobre Serviço de Qualquer Natureza"_s);
    const QString descMun = u"Código do Município FG"_s;
    Gerador.EscreverCampo(T::tcInteiro, u"U05"_s, u"cMunFG"_s, 7, 7, 1, std::int64_t(s.cMunFG), descMun);
    if (!ValidarMunicipio(s.cMunFG)) Gerador.RegistrarAlerta(u"U05"_s, u"cMunFG"_s, descMun, u"Conteúdo inválido"_s);
    const QString descLista = u"Lista Prestação de Serviços"_s;
    QString codigo = s.cListServ;
    if (Versao310OuMais) {
        Gerador.EscreverCampo(T::tcTexto, u"U06"_s, u"cListServ"_s, 5, 5, 1, s.cListServ, descLista);
        // From 3.10 on the code is written with its separator, but the check needs a plain number.
        // Characters 0-1 and 3-4 are joined, skipping the one between: "14.01" gives "1401", and
        // "07.02" gives "0702", which converts to 702. Earlier layouts hold the code without a
        // separator, so it is used as it stands.
        codigo = s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2);
    } else {
        Gerador.EscreverCampo(T::tcTexto, u"U06"_s, u"cListServ"_s, 3, 4, 1, s.cListServ, descLista);
    }
    // An empty code raises no alert here, and the check runs only when the option is on. Text that
    // does not convert reaches ValidarCListServ as 0.
    if (Opcoes.ValidarListaServicos() && !s.cListServ.isEmpty() && !ValidarCListServ(codigo.toInt()))
        Gerador.RegistrarAlerta(u"U06"_s, u"cListServ"_s, descLista, u"Conteúdo inválido"_s);
    // Written only in layouts from 2.00 up to, but not including, 3.00. The ID U07 is used again
    // for vDeducao in the later layouts.
    if (desde(2.00) && !desde(3.00))
        Gerador.EscreverCampo(T::tcTexto, u"U07"_s, u"cSitTrib"_s, 1, 1, 1, ISSQNcSitTribToStr(s.cSitTrib),
                              u"Código de Tributação do ISSQN"_s);
    // Amounts and codes in this block are optional, but indISS and indIncentivo are passed as
    // required, so a service from 3.10 on must have both defined.
    if (Versao310OuMais) {
        EscreverValor(u"U07"_s, u"vDeducao"_s, s.vDeducao, u"Valor da Dedução"_s, 0);
        EscreverValor(u"U08"_s, u"vOutro"_s, s.vOutro, u"Valor Outras Deduções"_s, 0);
        EscreverValor(u"U09"_s, u"vDescIncond"_s, s.vDescIncond, u"Valor Desconto Incondicionado"_s, 0);
        EscreverValor(u"U10"_s, u"vDescCond"_s, s.vDescCond, u"Valor Desconto Condicionado"_s, 0);
        EscreverValor(u"U12"_s, u"vISSRet"_s, s.vISSRet, u"Valor Retenção ISS"_s, 0);
        Gerador.EscreverCampo(T::tcTexto, u"U13"_s, u"indISS"_s, 1, 1, 1, IndISSToStr(s.indISS),
                              u"Indicador da Exigibilidade do ISS"_s);
        Gerador.EscreverCampo(T::tcTexto, u"U14"_s, u"cServico"_s, 1, 20, 0, s.cServico, u"Código do Serviço"_s);
        Gerador.EscreverCampo(T::tcInteiro, u"U15"_s, u"cMun"_s, 1, 7, 0, std::int64_t(s.cMun),
                              u"Código do Município"_s);
        Gerador.EscreverCampo(T::tcInteiro, u"U16"_s, u"cPais"_s, 1, 4, 0, std::int64_t(s.cPais), u"Código do País"_s);
        Gerador.EscreverCampo(T::tcTexto, u"U17"_s, u"nProcesso"_s, 1, 30, 0, s.nProcesso, u"Número do Processo"_s);
        Gerador.EscreverCampo(T::tcTexto, u"U18"_s, u"indIncentivo"_s, 1, 1, 1, IndIncentivoToStr(s.indIncentivo),
                              u"Indicador de Incentivo Fiscal"_s);
    }
    Gerador.EscreverGrupo(u"/ISSQN"_s);
}

// Writes the split of ICMS between the states of sender and recipient. It relies on GerarImposto
// having checked the sharing percentage, and writes its fields as required even when they are
// zero.
void TNFeW::GerarICMSUFDest(int item) {
    const TICMSUFDest& d = NFe.det.Items(item).imposto.ICMSUFDest;
    const QString descBC = u"Valor da BC do ICMS na UF do destinatário"_s;
    Gerador.EscreverGrupo(u"ICMSUFDest"_s, u"NA01"_s);
    EscreverValor(u"NA03"_s, u"vBCUFDest"_s, d.vBCUFDest, descBC);
    // The separate base for the poverty fund exists only from 4.00 on.
    if (desde(4.00)) EscreverValor(u"NA04"_s, u"vBCFCPUFDest"_s, d.vBCFCPUFDest, descBC);
    EscreverAliquota(u"NA05"_s, u"pFCPUFDest"_s, d.pFCPUFDest,
                     u"Alíquota do ICMS relativo ao Fundo de Combate à Pobreza"_s);
    EscreverAliquota(u"NA07"_s, u"pICMSUFDest"_s, d.pICMSUFDest, u"Alíquota interna da UF do destinatário"_s);
    // The interstate rate keeps two decimals in every layout, so it does not use EscreverAliquota,
    // which would switch to four.
    Gerador.EscreverCampo(T::tcDec2, u"NA09"_s, u"pICMSInter"_s, 1, 5, 1, d.pICMSInter,
                          u"Alíquota interestadual das UF envolvidas"_s);
    EscreverAliquota(u"NA11"_s, u"pICMSInterPart"_s, d.pICMSInterPart,
                     u"Percentual provisório de partilha entre os Estados"_s);
    EscreverValor(u"NA13"_s, u"vFCPUFDest"_s, d.vFCPUFDest, u"Valor do ICMS relativo ao Fundo de Combate à Pobreza"_s);
    EscreverValor(u"NA15"_s, u"vICMSUFDest"_s, d.vICMSUFDest, u"Valor do ICMS de partilha para a UF do destinatário"_s);
    EscreverValor(u"NA17"_s, u"vICMSUFRemet"_s, d.vICMSUFRemet, u"Valor do ICMS de partilha para a UF do remetente"_s);
    Gerador.EscreverGrupo(u"/ICMSUFDest"_s);
}

// There is no test for empty amounts, so the caller must decide whether the item is a return.
// GerarImposto does not call this: the group stands apart from imposto, and its inner IPI, under
// U60, is unrelated to the one GerarIPI writes under O01.
void TNFeW::GerarImpostoDevol(int item) {
    const TDetCollectionItem& det = NFe.det.Items(item);
    Gerador.EscreverGrupo(u"impostoDevol"_s, u"U50"_s);
    Gerador.EscreverCampo(T::tcDec2, u"U51"_s, u"pDevol"_s, 1, 5, 1, det.pDevol,
                          u"Percentual da Mercadoria Devolvida"_s);
    Gerador.EscreverGrupo(u"IPI"_s, u"U60"_s);
    EscreverValor(u"U61"_s, u"vIPIDevol"_s, det.vIPIDevol, u"Valor do IPI Devolvido"_s);
    Gerador.EscreverGrupo(u"/IPI"_s);
    Gerador.EscreverGrupo(u"/impostoDevol"_s);
}
