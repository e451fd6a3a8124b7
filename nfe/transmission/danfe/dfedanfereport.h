#pragma once
// The DANFE printer base: what every printer of NF-e, event and voiding
// forms offers, its link with the NF-e component, and the text operations
// the templates call to turn model fields into printed texts.

#include "nfe/model/generalcodes.h"
#include "nfe/model/taxcodes.h"
#include "nfe/transmission/dfereport.h"
#include "nfe/transmission/vinculodanfe.h"

#include "platform/text/currency.h"

#include <QString>

class TNFe;
class TZEDuDFe;
class TZEDuNFe;

enum class TdfTributos { trbNenhum, trbNormal, trbSeparadamente };
enum class TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

class TZEDuDFeDANFeReport : public TZEDuDFeReport, public VinculoDANFE {
public:
    TZEDuDFeDANFeReport();
    ~TZEDuDFeDANFeReport() override;
    TZEDuDFeDANFeReport(const TZEDuDFeDANFeReport&) = delete;
    TZEDuDFeDANFeReport& operator=(const TZEDuDFeDANFeReport&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TZEDuDFeDANFeReport"); }

    // Only an NF-e component is accepted; linking here links it back.
    TZEDuNFe* ZEDuNFe() const override { return zeduNFe_; }
    void SetZEDuNFe(TZEDuDFe* componente) override;

    TdfTipoImpressao TipoDANFE() const override { return tipoDANFE_; }
    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = true;
    TdfTributos ImprimeTributos = TdfTributos::trbNormal;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = TinfAdcProd::infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeNomeFantasia = false;
    bool ImprimeEmUmaLinha = false;

    bool NFeCancelada = false;  // the templates print the note as cancelled
    QString ProtocoloImpresso;  // printed instead of the note's protocol
    Currency TributosFederais;
    Currency TributosEstaduais;
    Currency TributosMunicipais;

    QString PathPDF() override { return TZEDuDFeReport::PathPDF(); }
    // The document's folder under the path, from the first loaded note.
    QString MontarPathPDF(const QString& pasta) override;

    virtual void SetTipoDANFE(TdfTipoImpressao tipo);
    void ImprimirDANFE(const TNFe* nfe) override;
    virtual void ImprimirDANFECancelado(const TNFe* nfe);
    virtual void ImprimirDANFEResumido(const TNFe* nfe);
    void ImprimirDANFEPDF(const TNFe* nfe) override;
    virtual void ImprimirDANFEResumidoPDF(const TNFe* nfe);
    virtual void ImprimirEVENTO(const TNFe* nfe);
    virtual void ImprimirEVENTOPDF(const TNFe* nfe);
    virtual void ImprimirINUTILIZACAO(const TNFe* nfe);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* nfe);

    virtual QString SeparadorDetalhamentos() const;
    virtual QString CodigoProdutoImpresso(const QString& cEAN, const QString& cProd) const;
    virtual QString NomeEmitenteImpresso(const QString& xNome, const QString& xFant) const;
    virtual QString UnidadeImpressa(const QString& uCom, const QString& uTrib) const;
    virtual QString QuantidadeImpressa(double qCom, double qTrib) const;
    virtual QString ValorUnitarioImpresso(double vUnCom, double vUnTrib) const;
    virtual QString TextoInfAdFisco(const TNFe& nfe) const;
    virtual QString DocumentoDestinatarioImpresso(const QString& documento) const;
    virtual QString InfAdicProduto(const TNFe& nfe, int item) const;
    virtual QString TextoInfCpl(const TNFe& nfe) const;
    virtual QString ObservacoesContribuinte(const TNFe& nfe) const;
    virtual QString ObservacoesFisco(const TNFe& nfe) const;
    virtual QString ProcessosReferenciados(const TNFe& nfe) const;
    virtual QString ValorTotalImpresso(Currency vProd, Currency vDesc) const;
    virtual QString CSTouCSOSN(TdfCRT regime, TdfCSOSNIcms csosn, TdfCSTIcms cst) const;
    virtual QString ValorTributosItemImpresso(Currency valor) const;

    // The item's description and its additional information; empty outside the items.
    QString DescricaoProdutoCompleta(const TNFe& nfe, int item) const;

protected:
    [[noreturn]] void NaoImplementado(const QString& operacao) const;

private:
    TZEDuNFe* zeduNFe_ = nullptr;
    TdfTipoImpressao tipoDANFE_ = TdfTipoImpressao::tiRetrato;
};
