/*
 * Turns the codes of an NF-e into scoped enums and back into the text or number that the XML and
 * the printed DANFE carry. The StrTo functions share one shape, a bool reference first and the
 * text second, which lets TNFeR::Codigo take StrToFinNFe or StrToIndEscala as a plain function
 * pointer. Model fields initialised with {} start at the first enumerator, so reordering an enum
 * changes the defaults of the structs that use it.
 */
#pragma once
// Codes that belong to the NF-e alone: service kinds and their schemas,
// model, layout and QR-code versions, a few item and transport fields, the
// DANFE texts of vehicles, weapons and freight, and the NF-e event codes.

#include <QString>
#include <QStringView>
#include "nfe/model/eventcodes.h"

enum class TLayOutNFe {
    lyNfeRecepcao,
    lyNfeRetRecepcao,
    lyNfeCancelamento,
    lyNfeInutilizacao,
    lyNfeConsultaProtocolo,
    lyNfeStatusServico,
    lyNfeConsultaCadastro,
    lyRecepcaoEvento,
    lyEvento,
    lyEventoAN,
    lyNfeConsultaDest,
    lyNfeDownloadNF,
    lyNfeAutorizacao,
    lyNfeRetAutorizacao,
    lyAdministrarCSCNFCe,
    lyDistribuicaoDFe,
    lyEventoEPEC
};
QString LayOutToServico(TLayOutNFe t);
TLayOutNFe ServicoToLayOut(bool& ok, QStringView s);

// schErro stands first, so a value-initialised TSchemaNFe denotes the error member and not a
// usable schema.
enum class TSchemaNFe {
    schErro,
    schNfe,
    schcancNFe,
    schInutNFe,
    schEnvCCe,
    schEnvEventoCancNFe,
    schEnvConfRecebto,
    schEnvEPEC,
    schconsReciNFe,
    schconsSitNFe,
    schconsStatServ,
    schconsCad,
    schenvEvento,
    schconsNFeDest,
    schdownloadNFe,
    schretEnviNFe,
    schadmCscNFCe,
    schdistDFeInt,
    scheventoEPEC,
    schCancSubst,
    schPedProrrog1,
    schPedProrrog2,
    schCanPedProrrog1,
    schCanPedProrrog2,
    schManifDestConfirmacao,
    schManifDestCiencia,
    schManifDestDesconhecimento,
    schManifDestOperNaoRealizada
};
QString SchemaEventoToStr(TSchemaNFe t);

// The underlying values are positions, not model numbers: moNFCe is 1 although its model is 65.
// Convert with ModeloDFToStr and StrToModeloDF, never with a cast.
enum class TdfModeloDF { moNFe, moNFCe };
QString ModeloDFToStr(TdfModeloDF t);
TdfModeloDF StrToModeloDF(bool& ok, QStringView s);

enum class TdfVersaoDF { ve200, ve300, ve310, ve400 };
QString VersaoDFToStr(TdfVersaoDF t);

enum class TdfVersaoQrCode { veqr000, veqr100, veqr200 };
QString VersaoQrCodeToStr(TdfVersaoQrCode t);

enum class TdfFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
QString FinNFeToStr(TdfFinalidadeNFe t);
TdfFinalidadeNFe StrToFinNFe(bool& ok, QStringView s);

// esNenhum comes last, so {} would give esRelevante; TProd therefore initialises its indEscala
// explicitly.
enum class TdfIndicadorEscala { esRelevante, esNaoRelevante, esNenhum };
QString IndEscalaToStr(TdfIndicadorEscala t);
TdfIndicadorEscala StrToIndEscala(bool& ok, QStringView s);

enum class TdfTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
QString TipoOperacaoToStr(TdfTipoOperacao t);
TdfTipoOperacao StrToTipoOperacao(bool& ok, QStringView s);

enum class TdfCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
QString CondicaoVeiculoToStr(TdfCondicaoVeiculo t);
TdfCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, QStringView s);

enum class TdfTipoArma { arUsoPermitido, arUsoRestrito };
QString TipoArmaToStr(TdfTipoArma t);
TdfTipoArma StrToTipoArma(bool& ok, QStringView s);

enum class TdfModalidadeFrete {
    mfContaEmitente,
    mfContaDestinatario,
    mfContaTerceiros,
    mfProprioRemetente,
    mfProprioDestinatario,
    mfSemFrete
};
QString ModFreteToStr(TdfModalidadeFrete t);
TdfModalidadeFrete StrToModFrete(bool& ok, QStringView s);

TdfTpEvento StrToTpEventoNFe(bool& ok, QStringView s);

// The schema that validates a service's message.
TSchemaNFe LayOutToSchema(TLayOutNFe t);
// Schema base name: the member's name without "sch" ("consStatServ").
QString SchemaNFeToStr(TSchemaNFe t);
// "NFCe" for model 65, "NFe" otherwise.
QString ModeloDFToPrefixo(TdfModeloDF t);
double VersaoDFToDbl(TdfVersaoDF t);
// A double can hold a value with no enumerator, such as 3.5, which is why this direction needs ok
// and VersaoDFToDbl does not.
TdfVersaoDF DblToVersaoDF(bool& ok, double versao);
double VersaoQrCodeToDbl(TdfVersaoQrCode t);

// Texts the DANFE prints for vehicle, weapon and freight details.
QString VeiculosRestricaoStr(int codigo);
// The parameter types follow the fields of TveicProd: colour, VIN and fuel codes are strings
// there, while restriction, species and vehicle type are ints.
QString VeiculosCorDENATRANStr(const QString& codigo);
QString VeiculosCondicaoStr(TdfCondicaoVeiculo t);
QString VeiculosVINStr(const QString& codigo);
QString VeiculosEspecieStr(int codigo);
QString VeiculosTipoStr(int codigo);
QString VeiculosCombustivelStr(const QString& codigo);
QString VeiculosTipoOperStr(TdfTipoOperacao t);
QString ArmaTipoStr(TdfTipoArma t);
// The one DANFE text function here that needs the layout version besides the code, so the caller
// must pass the version of the note being printed.
QString ModFreteToDesStr(TdfModalidadeFrete t, TdfVersaoDF versao);
