#pragma once
// The NF-e writer: turns a TNFe into the XML of its layout (1.10 to 4.00,
// models 55 and 65), bare or wrapped in nfeProc. Every breach of the layout
// becomes an alert of the generator; the document is always written whole.

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"
#include "nfe/model/taxcodes.h"
#include "platform/text/currency.h"

#include <QString>
#include <memory>

class TNFe;
struct TEndereco;
struct TLocal;
struct TProd;
struct TDetCollectionItem;
struct TRefNF;
struct TRefNFP;
struct TRefECF;

namespace NFeW {
struct Contribuicao;
struct ValoresContribuicao;

// The writer's own options; not the generator's options of the same name.
class TGeradorOpcoes {
public:
    bool AjustarTagNro() const { return true; }
    bool GerarTagIPIparaNaoTributado() const { return true; }
    bool ValidarInscricoes() const { return false; }
    bool ValidarListaServicos() const { return false; }

    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    TdfTagAssinatura GerarTagAssinatura = TdfTagAssinatura::taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
};

}  // namespace NFeW

class TNFeW {
public:
    explicit TNFeW(TNFe& nfe);

    TGerador Gerador;
    TNFe& NFe;
    NFeW::TGeradorOpcoes Opcoes;
    int IdCSRT = 0;
    QString CSRT;

    // Writes the document into Gerador.ArquivoFormatoXML; true when no alert
    // was recorded. Sets Id of infNFe and cDV and cNF of ide.
    bool GerarXml();

private:
    struct ValoresEndereco {
        int cMun = 0;
        QString xMun;
        QString UF;
    };

    bool desde(double versao) const;
    void alertarMaximo(const QString& id, const QString& tag, qsizetype quantidade, int maximo,
                       const QString& descricao);
    QString dataHoraComFuso(const QDateTime& dataHora) const;
    QString textoProtocolo() const;
    void GerarInfNFe();
    void GerarInfNFeSupl();
    void GerarAssinatura();

    // Identification (nfew_ide.cpp).
    void GerarIde();
    void GerarIdeNFref();
    void GerarRefNF(const TRefNF& ref);
    void GerarRefNFP(const TRefNFP& ref);
    void GerarRefECF(const TRefECF& ref);
    void GerarChaveReferenciada(const QString& id, const QString& tag, const QString& chave, const QString& descricao);
    void GerarAAMM(const QString& id, const QString& aamm);
    void GerarNumeroDoCupom(const QString& id, const QString& tag, int tamanho, const QString& numero,
                            const QString& descricao);

    // Parties (nfew_parties.cpp).
    ValoresEndereco DefinirMunicipioUF(int cMun, const QString& xMun, const QString& UF, int cPais) const;
    QString AjustarNro(const QString& nro) const;
    void GerarEmit();
    void GerarEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    QString GerarEnderDest();
    void GerarLocal(const TLocal& local, QChar letra, const ValoresEndereco& endereco);
    void GerarAutXML();
    void alertarMunicipio(const QString& id, int cMun);
    void alertarUF(const QString& id, const QString& UF);
    void alertarPais(const QString& id, int cPais);

    // Items (nfew_det.cpp).
    void GerarDet();
    void GerarDetProd(const TProd& prod);
    void GerarDetProdNVE(const TProd& prod);
    void GerarDetProdCEST(const TProd& prod);
    void GerarDetProdDI(const TProd& prod);
    void GerarDetProdDetExport(const TProd& prod);
    void GerarDetProdRastro(const TProd& prod);
    void alertarGTIN(const QString& id, const QString& tag, const QString& gtin, const QString& descricao);
    void alertarDrawback(const QString& id, const QString& nDraw, const QString& descricao);

    // ICMS (nfew_icms.cpp).
public:
    // Name suffix of the normal-regime ICMS group of a CST.
    static QString SufixoGrupoICMS(TdfCSTIcms CST, double versao);
    // 1 when the option forces the elements of rejection 938 in this environment.
    int OcorrenciaRejeicao938() const;

private:
    void GerarICMS(int item);

    // Other item taxes (nfew_impostos.cpp).
    void EscreverValor(const QString& id, const QString& tag, Currency valor, const QString& descricao,
                       int ocorrencia = 1);
    void EscreverAliquota(const QString& id, const QString& tag, Currency valor, const QString& descricao,
                          int ocorrencia = 1);
    void GerarImposto(int item);
    void GerarIPI(int item);
    void GerarII(int item);
    void GerarPIS(int item);
    void GerarPISST(int item);
    void GerarCOFINS(int item);
    void GerarCOFINSST(int item);
    void GerarContribuicao(const NFeW::Contribuicao& c, const NFeW::ValoresContribuicao& v);
    void GerarContribuicaoST(const NFeW::Contribuicao& c, const QString& grupo, const QString& letra,
                             const QString& descricao, const NFeW::ValoresContribuicao& v);
    void GerarISSQN(int item);
    void GerarICMSUFDest(int item);
    void GerarImpostoDevol(int item);

    // Totals, transport, billing and payment (nfew_total.cpp, nfew_transp.cpp, nfew_pag.cpp).
    void GerarTotal();
    void GerarICMSTot();
    void GerarISSQNtot();
    void GerarRetTrib();
    void GerarTransp();
    void GerarTransporta();
    void GerarRetTransp();
    void GerarVeicTransp();
    void GerarReboque();
    void GerarVol();
    void GerarLacres(int volume);
    void GerarCobr();
    void GerarFat();
    void GerarDup();
    void GerarPag();

    // Closing groups (nfew_infadic.cpp).
    void GerarInfAdic();
    void GerarObservacoes(bool fisco);
    void GerarProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarForDia();
    void GerarDeduc();
    void GerarInfRespTec();

    // Product specifics (nfew_prodspecifics.cpp).
    void GerarDetProdVeicProd(const TProd& prod);
    void GerarDetProdMed(const TProd& prod);
    void GerarDetProdArma(const TProd& prod);
    void GerarDetProdComb(const TProd& prod);
    void GerarDetProdCombCIDE(const TProd& prod);
    void GerarDetProdCombEncerrante(const TProd& prod);
    void GerarDetProdCombICMS(const TProd& prod);
    void GerarUFCons(const QString& UF);

    bool Versao310OuMais = false;
    QString VersaoTexto;
    QString ChaveAcesso;
    double versao_ = 0;
};
