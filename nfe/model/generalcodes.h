/*
 * Fixes sets of NF-e values as scoped enums and declares the free functions that turn many of them
 * into text and back. The enums inside DFeTipos are registered with Qt's meta-object system and
 * brought to the global namespace by using declarations, so callers name both groups without a
 * qualifier. A ToStr function takes the enum and returns a QString; a StrTo function takes the
 * text and reports through the bool passed by reference ahead of it. Some types have a converter
 * in one direction or none here.
 */
#pragma once
// Document- and message-level enumerations of the NF-e layout and their
// codes. Members whose names are stored in configuration files carry type
// information (QMetaEnum) for that.

#include <QString>
#include <QStringView>
#include <QtCore/qobjectdefs.h>

namespace DFeTipos {
// Gives the namespace the staticMetaObject that Q_ENUM_NS registers into; moc has to process this
// header, or that object has no definition at link time.
Q_NAMESPACE

enum class TdfTipoAmbiente { taProducao, taHomologacao };
// QMetaEnum looks a member up by its spelling: renaming one makes a name stored earlier unknown,
// while reordering changes the numbers and leaves the names valid.
Q_ENUM_NS(TdfTipoAmbiente)
enum class TdfTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
Q_ENUM_NS(TdfTipoEmissao)
enum class TdfTipoImpressao { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica };
Q_ENUM_NS(TdfTipoImpressao)

enum class TDetFormato { tdetInteger, tdetMascara };
Q_ENUM_NS(TDetFormato)
enum class TdfTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
Q_ENUM_NS(TdfTagAssinatura)
enum class TdfPercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };
Q_ENUM_NS(TdfPercentualTributos)
enum class TPosRecibo { prCabecalho, prRodape, prEsquerda };
Q_ENUM_NS(TPosRecibo)
enum class TPosReciboLayout { prlPadrao, prlBarra };
Q_ENUM_NS(TPosReciboLayout)
enum class TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };
Q_ENUM_NS(TImprimirUnidQtdeValor)
enum class TForcarGeracaoTag { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };
Q_ENUM_NS(TForcarGeracaoTag)

}  // namespace DFeTipos

using DFeTipos::TDetFormato;
using DFeTipos::TdfPercentualTributos;
using DFeTipos::TdfTagAssinatura;
using DFeTipos::TdfTipoAmbiente;
using DFeTipos::TdfTipoEmissao;
using DFeTipos::TdfTipoImpressao;
using DFeTipos::TForcarGeracaoTag;
using DFeTipos::TImprimirUnidQtdeValor;
using DFeTipos::TPosRecibo;
using DFeTipos::TPosReciboLayout;

// From here on the enums are plain, without QMetaEnum keys: a member's name cannot be read or
// written as text by Qt, so text goes through the converters below.
enum class TdfProcessoEmissao {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
// ipNenhum comes last, so a value-initialised variable holds ipVista, not "none"; set ipNenhum
// explicitly.
enum class TdfIndicadorPagamento { ipVista, ipPrazo, ipOutras, ipNenhum };
enum class TdfTipoNFe { tnEntrada, tnSaida };
enum class TdfDestinoOperacao { doInterna, doInterestadual, doExterior };
enum class TdfConsumidorFinal { cfNao, cfConsumidorFinal };
// The position is not the layout code: pcOutros is 6 here, while indPres writes 9 for it. Convert
// with the functions, not with a cast.
enum class TdfIndicadorPresenca {
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcPresencialForaEstabelecimento,
    pcOutros
};
enum class TdfCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum class TdfIndIEDest { inContribuinte, inIsento, inNaoContribuinte };
// Here the empty choice comes first, so a value-initialised variable is emrVazio.
enum class TdfECFModRef { emrVazio, emr2B, emr2C, emr2D };
enum class TdfIndicadorProcesso { iprSEFAZ, iprJusticaFederal, iprJusticaEstadual, iprSecexRFB, iprOutros };
enum class TdfTipoAutor { atEmpresaEmitente, atEmpresaDestinataria, atEmpresa, atFisco, atRFB, atOutrosOrgaos };
enum class TdfIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum class TdfSituacaoDFe { snAutorizado, snDenegado, snCancelado, snEncerrado };
enum class TdfModal { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };

// The enum has no member for an unknown value, so a caller of the reading functions has to look at
// ok before using the result.
QString TpAmbToStr(TdfTipoAmbiente t);
TdfTipoAmbiente StrToTpAmb(bool& ok, QStringView s);
QString TpEmisToStr(TdfTipoEmissao t);
TdfTipoEmissao StrToTpEmis(bool& ok, QStringView s);
QString TpImpToStr(TdfTipoImpressao t);
TdfTipoImpressao StrToTpImp(bool& ok, QStringView s);
QString ProcEmiToStr(TdfProcessoEmissao t);
TdfProcessoEmissao StrToProcEmi(bool& ok, QStringView s);
QString IndpagToStr(TdfIndicadorPagamento t);
TdfIndicadorPagamento StrToIndpag(bool& ok, QStringView s);
QString TpNFToStr(TdfTipoNFe t);
TdfTipoNFe StrToTpNF(bool& ok, QStringView s);
QString DestinoOperacaoToStr(TdfDestinoOperacao t);
TdfDestinoOperacao StrToDestinoOperacao(bool& ok, QStringView s);
QString ConsumidorFinalToStr(TdfConsumidorFinal t);
TdfConsumidorFinal StrToConsumidorFinal(bool& ok, QStringView s);
QString IndPresToStr(TdfIndicadorPresenca t);
TdfIndicadorPresenca StrToIndPres(bool& ok, QStringView s);
QString CRTToStr(TdfCRT t);
TdfCRT StrToCRT(bool& ok, QStringView s);
QString IndIEDestToStr(TdfIndIEDest t);
TdfIndIEDest StrToIndIEDest(bool& ok, QStringView s);
QString ECFModRefToStr(TdfECFModRef t);
TdfECFModRef StrToECFModRef(bool& ok, QStringView s);
QString IndProcToStr(TdfIndicadorProcesso t);
TdfIndicadorProcesso StrToIndProc(bool& ok, QStringView s);
QString IndProcToDescrStr(TdfIndicadorProcesso t);
QString TipoAutorToStr(TdfTipoAutor t);
TdfTipoAutor StrToTipoAutor(bool& ok, QStringView s);
QString IndOperacaoToStr(TdfIndOperacao t);
TdfIndOperacao StrToIndOperacao(bool& ok, QStringView s);
// This type and TdfModal are declared for reading alone: no ToStr counterpart stands beside them.
TdfSituacaoDFe StrToSituacaoDFe(bool& ok, QStringView s);
TdfModal StrToModal(bool& ok, QStringView s);

// IBGE state code to its abbreviation ("SP" for 35); empty when unknown.
QString CodigoParaUF(int codigo);
