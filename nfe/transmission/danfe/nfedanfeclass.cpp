/*
 * Builds the text fragments that the DANFE templates print for an item, for referenced documents,
 * for contingency and for approximate taxes. InfAdicProduto is where the item texts meet: it takes
 * the text of the base class, appends the tax text and then the details of vehicle, medicine,
 * batch, weapon and fuel. Those helpers return an empty string when the item has nothing of their
 * kind, so the results can be joined without tests. The Det sets of the class decide which entries
 * appear, while the order of the calls here decides their sequence. Only the two percentage
 * setters change state.
 */
#include "nfe/transmission/danfe/nfedanfeclass.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/formatos.h"

#include "platform/text/numberformat.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// A detail text: the separator first and after every entry; nothing at all
// when no entry was added.
class Detalhes {
public:
    explicit Detalhes(QString separador) : separador_(std::move(separador)) {}
    // Adds the entry without looking at the value, so an empty value leaves a bare label in the
    // text. Callers that want to skip empty values must test them first.
    void add(const QString& rotulo, const QString& valor) { texto_ += rotulo + valor + separador_; }
    // Same entry, but only if the member was chosen in the given set. The set type is a template
    // parameter so that one helper serves all five detail enums.
    template <typename Conjunto, typename Membro>
    void add(const Conjunto& conjunto, Membro membro, const QString& rotulo, const QString& valor) {
        if (conjunto.contains(membro)) add(rotulo, valor);
    }
    // With separator ";" and the entries "LOTE: A" and "QTD: 2" the result is ";LOTE: A;QTD: 2;".
    // The leading separator detaches the block from whatever text the caller has already written.
    QString texto() const { return texto_.isEmpty() ? QString() : separador_ + texto_; }

private:
    QString separador_;
    QString texto_;
};

// Item numbers are zero-based here. Negative numbers and an empty item list are refused too, which
// must happen before Items is called.
bool itemValido(const TNFe& nfe, int item) { return item >= 0 && item < nfe.det.Count(); }

// An invalid date becomes an empty string, so its label is printed with nothing after it.
QString data(const QDate& d) { return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString(); }

// Label and value of a referenced document, grouped with the others of its kind.
void agruparReferencia(QString& texto, const QString& rotulo, const QString& valor) {
    // The label is written only when the text does not hold it yet. Two NF-e keys followed by a
    // CT-e key give "NFe Ref.:(k1), (k2), CTe Ref.:(k3)".
    if (texto.isEmpty()) texto = rotulo;
    else {
        texto += u", "_s;
        if (!texto.contains(rotulo)) texto += rotulo;
    }
    texto += u'(' + valor + u')';
}

}  // namespace

void TZEDuNFeDANFEClass::SetTributosPercentual(TdfPercentualTributos valor) {
    tributosPercentual_ = valor;
    // Returning to the custom choice later therefore starts from 0 until the percentage is set
    // again.
    if (valor != TdfPercentualTributos::ptPersonalizado) percentualPersonalizado_ = 0;
}

void TZEDuNFeDANFEClass::SetTributosPercentualPersonalizado(double valor) {
    // The choice has to be made before the value is given: passing 12.5 while ptValorProdutos is
    // active stores 0, and choosing ptPersonalizado afterwards does not bring the 12.5 back.
    percentualPersonalizado_ = tributosPercentual_ == TdfPercentualTributos::ptPersonalizado ? valor : 0;
}

QString TZEDuNFeDANFEClass::InfAdicProduto(const TNFe& nfe, int item) const {
    QString texto = TZEDuDFeDANFeReport::InfAdicProduto(nfe, item) + TextoTributosAproximados(nfe, item);
    // This switch covers the five specific details only; the tax text above obeys
    // ExibeTotalTributosItem. The calls are virtual, so a derived printer can replace one detail
    // and still use this assembly.
    if (ImprimeDetalhamentoEspecifico)
        texto += DetalhamentoVeiculo(nfe, item) + DetalhamentoMedicamento(nfe, item) + DetalhamentoRastro(nfe, item) +
                 DetalhamentoArmamento(nfe, item) + DetalhamentoCombustivel(nfe, item);
    return texto;
}

QString TZEDuNFeDANFEClass::DetalhamentoVeiculo(const TNFe& nfe, int item) const {
    if (!itemValido(nfe, item)) return {};
    const TveicProd& v = nfe.det.Items(item).prod.veicProd;
    // The chassis marks the item as a vehicle. Without it nothing is printed, even if other
    // vehicle fields are filled.
    if (v.chassi.isEmpty()) return {};
    using D = TDetVeiculo;
    const auto& s = DetVeiculos;
    Detalhes d(SeparadorDetalhamentos());
    // A new enum member needs its own line here to have any effect. Values are not tested, so a
    // chosen field that is empty prints its label alone and a numeric one prints 0.
    d.add(s, D::dv_tpOp, u"TIPO DA OPERAÇÃO: "_s, VeiculosTipoOperStr(v.tpOp));
    d.add(s, D::dv_chassi, u"CHASSI: "_s, v.chassi);
    d.add(s, D::dv_cCor, u"CÓDIGO DA COR: "_s, v.cCor);
    d.add(s, D::dv_xCor, u"NOME DA COR: "_s, v.xCor);
    d.add(s, D::dv_pot, u"POTÊNCIA DO MOTOR: "_s, v.pot);
    d.add(s, D::dv_cilin, u"CILINDRADAS: "_s, v.cilin);
    d.add(s, D::dv_pesoL, u"PESO LÍQUIDO: "_s, v.pesoL);
    d.add(s, D::dv_pesoB, u"PESO BRUTO: "_s, v.pesoB);
    d.add(s, D::dv_nSerie, u"NÚMERO DE SÉRIE: "_s, v.nSerie);
    d.add(s, D::dv_tpComb, u"COMBUSTÍVEL: "_s, VeiculosCombustivelStr(v.tpComb));
    d.add(s, D::dv_nMotor, u"NÚMERO DO MOTOR: "_s, v.nMotor);
    d.add(s, D::dv_CMT, u"CAP. MÁX. TRAÇÃO: "_s, v.CMT);
    d.add(s, D::dv_dist, u"DISTÂNCIA ENTRE EIXOS: "_s, v.dist);
    d.add(s, D::dv_anoMod, u"ANO DO MODELO: "_s, QString::number(v.anoMod));
    d.add(s, D::dv_anoFab, u"ANO DE FABRICAÇÃO: "_s, QString::number(v.anoFab));
    d.add(s, D::dv_tpPint, u"TIPO DE PINTURA: "_s, v.tpPint);
    d.add(s, D::dv_tpVeic, u"TIPO DE VEÍCULO: "_s, VeiculosTipoStr(v.tpVeic));
    d.add(s, D::dv_espVeic, u"ESPÉCIE DO VEÍCULO: "_s, VeiculosEspecieStr(v.espVeic));
    d.add(s, D::dv_VIN, u"VIN (CHASSI): "_s, VeiculosVINStr(v.VIN));
    d.add(s, D::dv_condVeic, u"CONDIÇÃO DO VEÍCULO: "_s, VeiculosCondicaoStr(v.condVeic));
    d.add(s, D::dv_cMod, u"CÓDIGO MARCA MODELO: "_s, v.cMod);
    d.add(s, D::dv_cCorDENATRAN, u"CÓDIGO COR DENATRAN: "_s, VeiculosCorDENATRANStr(v.cCorDENATRAN));
    d.add(s, D::dv_lota, u"CAPACIDADE MÁXIMA DE LOTAÇÃO: "_s, QString::number(v.lota));
    d.add(s, D::dv_tpRest, u"RESTRIÇÃO: "_s, VeiculosRestricaoStr(v.tpRest));
    return d.texto();
}

QString TZEDuNFeDANFEClass::DetalhamentoMedicamento(const TNFe& nfe, int item) const {
    if (!itemValido(nfe, item)) return {};
    const TmedCollection& medicamentos = nfe.det.Items(item).prod.med;
    using D = TDetMedicamento;
    const auto& s = DetMedicamentos;
    // From layout 4 on, the medicine entry shows the ANVISA code in place of batch, quantity and
    // dates; batches are then printed by DetalhamentoRastro from their own group.
    const bool leiaute4 = nfe.infNFe.GetVersao() >= 4;
    // One collector serves all medicines of the item, so their entries run on in a single block
    // with one separator between them.
    Detalhes d(SeparadorDetalhamentos());
    for (qsizetype i = 0; i < medicamentos.Count(); ++i) {
        const TmedCollectionItem& m = medicamentos.Items(i);
        // The overload without a set is used, so DetMedicamentos cannot turn this code off.
        if (leiaute4) d.add(u"C.P. ANVISA "_s, m.cProdANVISA);
        else {
            d.add(s, D::dm_nLote, u"LOTE: "_s, m.nLote);
            d.add(s, D::dm_qLote, u"QTD: "_s, formatFloat(u",0.000", m.qLote));
            d.add(s, D::dm_dFab, u"FAB: "_s, data(m.dFab));
            d.add(s, D::dm_dVal, u"VAL: "_s, data(m.dVal));
        }
        if (m.vPMC > Currency()) d.add(s, D::dm_vPMC, u"PMC: R$"_s, FormatarDinheiro(m.vPMC));
    }
    return d.texto();
}

QString TZEDuNFeDANFEClass::DetalhamentoArmamento(const TNFe& nfe, int item) const {
    if (!itemValido(nfe, item)) return {};
    const TarmaCollection& armas = nfe.det.Items(item).prod.arma;
    using D = TDetArmamento;
    const auto& s = DetArmamentos;
    Detalhes d(SeparadorDetalhamentos());
    // An item without weapons adds no entry, and texto() then returns an empty string; no separate
    // test is needed.
    for (qsizetype i = 0; i < armas.Count(); ++i) {
        const TarmaCollectionItem& a = armas.Items(i);
        d.add(s, D::da_tpArma, u"TIPO DE ARMA: "_s, ArmaTipoStr(a.tpArma));
        d.add(s, D::da_nSerie, u"No. SÉRIE ARMA: "_s, a.nSerie);
        d.add(s, D::da_nCano, u"No. SÉRIE CANO: "_s, a.nCano);
        d.add(s, D::da_descr, u"DESCRIÇÃO ARMA: "_s, a.descr);
    }
    return d.texto();
}

QString TZEDuNFeDANFEClass::DetalhamentoCombustivel(const TNFe& nfe, int item) const {
    if (!itemValido(nfe, item)) return {};
    const TComb& c = nfe.det.Items(item).prod.comb;
    // A positive ANP product code marks the item as fuel; otherwise the whole block is left out.
    if (c.cProdANP <= 0) return {};
    using D = TDetCombustivel;
    const auto& s = DetCombustiveis;
    Detalhes d(SeparadorDetalhamentos());
    d.add(s, D::dc_cProdANP, u"CÓD. PRODUTO ANP: "_s, QString::number(c.cProdANP));
    // Optional values are tested before the set is consulted, so a chosen but absent CODIF or
    // ambient-temperature quantity leaves no bare label.
    if (!c.CODIF.isEmpty()) d.add(s, D::dc_CODIF, u"AUTORIZAÇÃO/CODIF: "_s, c.CODIF);
    if (c.qTemp > Currency())
        d.add(s, D::dc_qTemp, u"QTD. FATURADA TEMP. AMBIENTE: "_s, formatFloat(u",0.0000", c.qTemp));
    d.add(s, D::dc_UFCons, u"UF DE CONSUMO: "_s, c.UFcons);
    // The CIDE base decides for all three lines: at zero neither rate nor amount appears, even
    // when the set includes them.
    if (c.CIDE.qBCProd > Currency()) {
        d.add(s, D::dc_qBCProd, u"BASE DE CÁLCULO CIDE: "_s, formatFloat(u",0.0000", c.CIDE.qBCProd));
        d.add(s, D::dc_vAliqProd, u"ALÍQUOTA CIDE: "_s, formatFloat(u",0.0000", c.CIDE.vAliqProd));
        d.add(s, D::dc_vCIDE, u"VALOR CIDE: "_s, FormatarDinheiro(c.CIDE.vCIDE));
    }
    const Tencerrante& e = c.encerrante;
    // A nozzle number above zero shows that the pump meter group is filled. Its lines have no enum
    // member, so DetCombustiveis does not filter them.
    if (e.nBico > 0) {
        // An empty value turns the entry into a heading for the lines that follow.
        d.add(u"ENCERRANTE"_s, {});
        d.add(u"BICO: "_s, QString::number(e.nBico));
        if (e.nBomba > 0) d.add(u"BOMBA: "_s, QString::number(e.nBomba));
        d.add(u"TANQUE: "_s, QString::number(e.nTanque));
        d.add(u"NO INÍCIO: "_s, formatFloat(u",0.000", e.vEncIni));
        d.add(u"NO FINAL: "_s, formatFloat(u",0.000", e.vEncFin));
    }
    return d.texto();
}

QString TZEDuNFeDANFEClass::DetalhamentoRastro(const TNFe& nfe, int item) const {
    // The test for an empty set only saves work, since the loop would filter out each entry and
    // give the same empty text.
    if (!itemValido(nfe, item) || DetRastros.empty()) return {};
    const TRastroCollection& rastros = nfe.det.Items(item).prod.rastro;
    using D = TDetRastro;
    const auto& s = DetRastros;
    Detalhes d(SeparadorDetalhamentos());
    for (qsizetype i = 0; i < rastros.Count(); ++i) {
        const TRastroCollectionItem& r = rastros.Items(i);
        d.add(s, D::dr_nLote, u"LOTE: "_s, r.nLote);
        d.add(s, D::dr_qLote, u"QTD: "_s, FormatarDinheiro(r.qLote));
        d.add(s, D::dr_dFab, u"FAB: "_s, data(r.dFab));
        d.add(s, D::dr_dVal, u"VAL: "_s, data(r.dVal));
        d.add(s, D::dr_cAgreg, u"C.AGREGAÇÃO: "_s, r.cAgreg);
    }
    return d.texto();
}

double TZEDuNFeDANFEClass::ValorDescontoItem(double vDesc, double vUnCom, double qCom) const {
    // Callers get an amount or a percentage depending on this setting, so the column heading must
    // follow it.
    if (!ImprimeDescPorPercentual) return vDesc;
    // A discount of 5 on 4 units at 10 gives 5 * 100 / 40 = 12.5. Requiring positive price and
    // quantity also prevents a division by zero; in those cases the result is 0.
    if (vDesc > 0 && vUnCom > 0 && qCom > 0) return vDesc * 100 / (vUnCom * qCom);
    return 0;
}

QString TZEDuNFeDANFEClass::DocumentosReferenciados(const TNFe& nfe) const {
    const TNFrefCollection& refs = nfe.ide.NFref;
    if (!ExibeDadosDocReferenciados || refs.Count() == 0) return {};
    QString texto;
    for (qsizetype i = 0; i < refs.Count(); ++i) {
        const TNFrefCollectionItem& r = refs.Items(i);
        // The tests below are independent, not alternatives: an entry with several kinds of
        // reference filled is listed once under each of them.
        if (!r.refNFe.isEmpty()) {
            // In the 44-digit access key, state (2), year and month (4) and CNPJ (14) come first,
            // so the model sits at index 20. Removing non-digits first keeps that position right
            // for a formatted key. A key too short to hold a model falls through to the NF-e
            // label.
            const QString modelo = SoDigitos(r.refNFe).mid(20, 2);
            const QString rotulo = modelo == u"59"_s   ? u"CFe-SAT Ref.:"_s
                                   : modelo == u"65"_s ? u"NFCe Ref.:"_s
                                                       : u"NFe Ref.:"_s;
            agruparReferencia(texto, rotulo, FormatarChaveAcesso(r.refNFe));
        }
        if (!r.refCTe.isEmpty()) agruparReferencia(texto, u"CTe Ref.:"_s, FormatarChaveAcesso(r.refCTe));
        if (r.refECF.mod != TdfECFModRef::emrVazio)
            agruparReferencia(texto, u"ECF Ref.:"_s,
                              u"modelo: "_s + ECFModRefToStr(r.refECF.mod) + u" ECF: "_s + r.refECF.nECF + u" COO: "_s +
                                  r.refECF.nCOO);
        if (!r.refNF.CNPJ.isEmpty())
            agruparReferencia(texto, u"NF Ref.:"_s,
                              u"série: %1 número: %2 emit: %3 modelo: %4"_s.arg(r.refNF.serie)
                                  .arg(r.refNF.nNF)
                                  .arg(FormatarCNPJouCPF(r.refNF.CNPJ))
                                  .arg(r.refNF.mod));
        if (r.refNFP.nNF > 0)
            agruparReferencia(
                texto, u"NFP Ref.:"_s,
                u"série: %1 número: %2 modelo: %3 emit: %4 IE: %5 UF: %6"_s.arg(r.refNFP.serie)
                    .arg(r.refNFP.nNF)
                    .arg(r.refNFP.mod, FormatarCNPJouCPF(r.refNFP.CNPJCPF), r.refNFP.IE, CodigoParaUF(r.refNFP.cUF)));
    }
    // The separator is added only behind real content, so entries without a usable reference still
    // give an empty string.
    return texto.isEmpty() ? texto : texto + SeparadorDetalhamentos();
}

QString TZEDuNFeDANFEClass::TextoContingencia(const TNFe& nfe) const {
    using E = TdfTipoEmissao;
    switch (nfe.ide.tpEmis) {
    case E::teNormal:
        return {};
    case E::teDPEC: {
        // A missing start time or reason is replaced by one space, which keeps both labels in the
        // sentence.
        const QString inicio = nfe.ide.dhCont.isValid() ? FormatarDataHora(nfe.ide.dhCont) : u" "_s;
        const QString motivo = nfe.ide.xJust.isEmpty() ? u" "_s : nfe.ide.xJust;
        return u"DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
               "DATA/HORA INÍCIO: "_s +
               inicio + u";MOTIVO CONTINGÊNCIA: "_s + motivo + u';';
    }
    // Every emission type other than normal and DPEC ends up here with the general contingency
    // text.
    default:
        return u"DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;"_s;
    }
}

double TZEDuNFeDANFEClass::PercentualTributos(double tributos, double valorProdutos, double valorNF) const {
    // Taxes of 30 on products worth 200 give 15 with ptValorProdutos. A base that is zero or
    // negative gives 0 instead of a division, and the custom choice ignores all three arguments.
    switch (tributosPercentual_) {
    case TdfPercentualTributos::ptValorProdutos:
        return valorProdutos > 0 ? tributos * 100 / valorProdutos : 0;
    case TdfPercentualTributos::ptValorNF:
        return valorNF > 0 ? tributos * 100 / valorNF : 0;
    case TdfPercentualTributos::ptPersonalizado:
        return percentualPersonalizado_;
    }
    return 0;
}

QString TZEDuNFeDANFEClass::TextoTributosAproximados(const TNFe& nfe, int item) const {
    if (!ExibeTotalTributosItem || !itemValido(nfe, item)) return {};
    const TDetCollectionItem& det = nfe.det.Items(item);
    const Currency tributos = det.imposto.vTotTrib;
    // No tax amount means no text at all, not a line with zero.
    if (tributos.isZero()) return {};
    QString texto = SeparadorDetalhamentos() + u"Val Aprox Tributos: "_s + FormatarDinheiro(tributos);
    const TProd& p = det.prod;
    // The invoice-value choice rebuilds the base for this item alone. With vProd 100, vFrete 10
    // and vIPI 5 the base is 115, so taxes of 23 show as 20%; the other choices divide by vProd
    // and show 23%.
    const Currency base = tributosPercentual_ == TdfPercentualTributos::ptValorNF
                              ? p.vProd + p.vFrete + p.vOutro + p.vSeg + det.imposto.IPI.vIPI + det.imposto.ICMS.vICMSST
                              : p.vProd;
    // With a zero base the amount stands without a percentage, which avoids the division.
    if (!base.isZero()) texto += u" ("_s + FormatarDinheiro(tributos * 100 / base) + u"%)"_s;
    return texto;
}
