/*
 * Declares the settings and text builders that sit between the general report base class and a
 * concrete DANFE printer. Screens fill the public fields, and the printer and its templates then
 * ask the virtual methods for finished texts. Each Det enum names the entries of one kind of item
 * detail, and the set of the same kind holds the chosen ones. The tax percentage is kept behind
 * setters because its two values depend on each other.
 */
#pragma once
// The NF-e (model 55) printer: layout settings of the DANFE and the texts of
// the item details, referenced documents, contingency and approximate taxes.

#include "nfe/transmission/danfe/dfedanfereport.h"

#include <set>

// These are selection keys only. Their order here does not affect the printed text, whose sequence
// is fixed in DetalhamentoVeiculo.
enum class TDetVeiculo {
    dv_tpOp,
    dv_chassi,
    dv_cCor,
    dv_xCor,
    dv_pot,
    dv_cilin,
    dv_pesoL,
    dv_pesoB,
    dv_nSerie,
    dv_tpComb,
    dv_nMotor,
    dv_CMT,
    dv_dist,
    dv_anoMod,
    dv_anoFab,
    dv_tpPint,
    dv_tpVeic,
    dv_espVeic,
    dv_VIN,
    dv_condVeic,
    dv_cMod,
    dv_cCorDENATRAN,
    dv_lota,
    dv_tpRest
};
// For notes of layout 4 or later only dm_vPMC still has an effect; the other members apply to
// older layouts.
enum class TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel { dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE };
enum class TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

class TZEDuNFeDANFEClass : public TZEDuDFeDANFeReport {
public:
    QString ClassName() const override { return QStringLiteral("TZEDuNFeDANFEClass"); }

    bool FormularioContinuo = false;
    TImprimirUnidQtdeValor ImprimeValor = TImprimirUnidQtdeValor::iuComercial;
    // Changes the unit of what ValorDescontoItem returns, from an amount to a percentage.
    bool ImprimeDescPorPercentual = false;
    // Off, it suppresses all five item details at once, whatever their sets contain.
    bool ImprimeDetalhamentoEspecifico = true;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;

    // Only seven of the vehicle entries are chosen by default; the sets for the other details
    // start with all their members.
    std::set<TDetVeiculo> DetVeiculos{TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor,   TDetVeiculo::dv_nSerie,
                                      TDetVeiculo::dv_tpComb, TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod,
                                      TDetVeiculo::dv_anoFab};
    std::set<TDetMedicamento> DetMedicamentos{TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote,
                                              TDetMedicamento::dm_dFab, TDetMedicamento::dm_dVal,
                                              TDetMedicamento::dm_vPMC};
    std::set<TDetArmamento> DetArmamentos{TDetArmamento::da_tpArma, TDetArmamento::da_nSerie, TDetArmamento::da_nCano,
                                          TDetArmamento::da_descr};
    std::set<TDetCombustivel> DetCombustiveis{TDetCombustivel::dc_cProdANP,  TDetCombustivel::dc_CODIF,
                                              TDetCombustivel::dc_qTemp,     TDetCombustivel::dc_UFCons,
                                              TDetCombustivel::dc_CIDE,      TDetCombustivel::dc_qBCProd,
                                              TDetCombustivel::dc_vAliqProd, TDetCombustivel::dc_vCIDE};
    // Emptying this set switches the batch text off completely.
    std::set<TDetRastro> DetRastros{TDetRastro::dr_nLote, TDetRastro::dr_qLote, TDetRastro::dr_dFab,
                                    TDetRastro::dr_dVal, TDetRastro::dr_cAgreg};

    TdfPercentualTributos TributosPercentual() const { return tributosPercentual_; }
    // Any choice but the custom one also clears the custom percentage.
    void SetTributosPercentual(TdfPercentualTributos valor);
    double TributosPercentualPersonalizado() const { return percentualPersonalizado_; }
    // Kept only while the custom percentage is chosen; otherwise 0.
    void SetTributosPercentualPersonalizado(double valor);

    QString InfAdicProduto(const TNFe& nfe, int item) const override;

    // The item methods take a zero-based index and return an empty string when it is out of range.
    // Overrides should keep that, because InfAdicProduto joins the results untested.
    virtual QString DetalhamentoVeiculo(const TNFe& nfe, int item) const;
    virtual QString DetalhamentoMedicamento(const TNFe& nfe, int item) const;
    virtual QString DetalhamentoArmamento(const TNFe& nfe, int item) const;
    virtual QString DetalhamentoCombustivel(const TNFe& nfe, int item) const;
    virtual QString DetalhamentoRastro(const TNFe& nfe, int item) const;
    virtual double ValorDescontoItem(double vDesc, double vUnCom, double qCom) const;
    virtual QString DocumentosReferenciados(const TNFe& nfe) const;
    virtual QString TextoContingencia(const TNFe& nfe) const;
    virtual double PercentualTributos(double tributos, double valorProdutos, double valorNF) const;
    virtual QString TextoTributosAproximados(const TNFe& nfe, int item) const;

private:
    TdfPercentualTributos tributosPercentual_ = TdfPercentualTributos::ptValorProdutos;
    // Stays 0 unless tributosPercentual_ is ptPersonalizado. Write it through the setters only, or
    // a stale percentage could survive a change of choice.
    double percentualPersonalizado_ = 0;
};
