/*
 * Converts the NF-e enumerations to and from the codes used in the XML, and to the wording printed
 * on the DANFE. The code conversions are thin calls that pass a constant table of text and value
 * pairs to EnumeradoToStr or StrToEnumerado, so a code is changed in its table. The printed
 * wording comes from switches, or from arrays indexed by the numeric code and read through
 * textoDaTabela. Schemas and versions have their own mappings, of which SchemaNFeToStr depends on
 * the order of its enumeration. While globals are initialised, the event reader is also registered
 * under "NFe", which lets the registry reach it by that name.
 */
#include "nfe/model/nfecodes.h"

#include "nfe/model/enumerado.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Three layouts share the text "RecepcaoEvento": lyRecepcaoEvento, lyEvento and lyEventoAN.
// Writing is unambiguous, but the text alone cannot tell them apart when read back, so code that
// needs the exact layout has to keep the enumeration value.
constexpr CodigoEnumerado<TLayOutNFe> tLayOutNFeTabela[] = {
    {u"NfeRecepcao", TLayOutNFe::lyNfeRecepcao},
    {u"NfeRetRecepcao", TLayOutNFe::lyNfeRetRecepcao},
    {u"NfeCancelamento", TLayOutNFe::lyNfeCancelamento},
    {u"NfeInutilizacao", TLayOutNFe::lyNfeInutilizacao},
    {u"NfeConsultaProtocolo", TLayOutNFe::lyNfeConsultaProtocolo},
    {u"NfeStatusServico", TLayOutNFe::lyNfeStatusServico},
    {u"NfeConsultaCadastro", TLayOutNFe::lyNfeConsultaCadastro},
    {u"RecepcaoEvento", TLayOutNFe::lyRecepcaoEvento},
    {u"RecepcaoEvento", TLayOutNFe::lyEvento},
    {u"RecepcaoEvento", TLayOutNFe::lyEventoAN},
    {u"NfeConsultaDest", TLayOutNFe::lyNfeConsultaDest},
    {u"NfeDownloadNF", TLayOutNFe::lyNfeDownloadNF},
    {u"NfeAutorizacao", TLayOutNFe::lyNfeAutorizacao},
    {u"NfeRetAutorizacao", TLayOutNFe::lyNfeRetAutorizacao},
    {u"AdministrarCSCNFCe", TLayOutNFe::lyAdministrarCSCNFCe},
    {u"NFeDistribuicaoDFe", TLayOutNFe::lyDistribuicaoDFe},
    {u"EventoEPEC", TLayOutNFe::lyEventoEPEC},
};
// Holds event schemas only, keyed by "e" plus the event code. The digits are those of tpEventoNFe
// below: 110110 there is "e110110" here. The entries -99999, 610600 and 610614 of that table have
// no schema row, so a new event with its own schema needs a row in both tables.
constexpr CodigoEnumerado<TSchemaNFe> schemaEvento[] = {
    {u"e110110", TSchemaNFe::schEnvCCe},
    {u"e110111", TSchemaNFe::schcancNFe},
    {u"e110112", TSchemaNFe::schCancSubst},
    {u"e110140", TSchemaNFe::schEnvEPEC},
    {u"e111500", TSchemaNFe::schPedProrrog1},
    {u"e111501", TSchemaNFe::schPedProrrog2},
    {u"e111502", TSchemaNFe::schCanPedProrrog1},
    {u"e111503", TSchemaNFe::schCanPedProrrog2},
    {u"e210200", TSchemaNFe::schManifDestConfirmacao},
    {u"e210210", TSchemaNFe::schManifDestCiencia},
    {u"e210220", TSchemaNFe::schManifDestDesconhecimento},
    {u"e210240", TSchemaNFe::schManifDestOperNaoRealizada},
};
constexpr CodigoEnumerado<TdfModeloDF> tdfModeloDFTabela[] = {
    {u"55", TdfModeloDF::moNFe},
    {u"65", TdfModeloDF::moNFCe},
};
// The texts keep two decimals, as in "3.10", and a text compared with them has to be written the
// same way. The numeric route is VersaoDFToDbl and DblToVersaoDF.
constexpr CodigoEnumerado<TdfVersaoDF> tdfVersaoDFTabela[] = {
    {u"2.00", TdfVersaoDF::ve200},
    {u"3.00", TdfVersaoDF::ve300},
    {u"3.10", TdfVersaoDF::ve310},
    {u"4.00", TdfVersaoDF::ve400},
};
constexpr CodigoEnumerado<TdfVersaoQrCode> tdfVersaoQrCodeTabela[] = {
    {u"0", TdfVersaoQrCode::veqr000},
    {u"1", TdfVersaoQrCode::veqr100},
    {u"2", TdfVersaoQrCode::veqr200},
};
constexpr CodigoEnumerado<TdfFinalidadeNFe> tdfFinalidadeNFeTabela[] = {
    {u"1", TdfFinalidadeNFe::fnNormal},
    {u"2", TdfFinalidadeNFe::fnComplementar},
    {u"3", TdfFinalidadeNFe::fnAjuste},
    {u"4", TdfFinalidadeNFe::fnDevolucao},
};
constexpr CodigoEnumerado<TdfIndicadorEscala> tdfIndicadorEscalaTabela[] = {
    {u"S", TdfIndicadorEscala::esRelevante},
    {u"N", TdfIndicadorEscala::esNaoRelevante},
    {u"", TdfIndicadorEscala::esNenhum},
};
// Code 0 is a real choice here, toOutros, and must not be taken for a missing value.
constexpr CodigoEnumerado<TdfTipoOperacao> tdfTipoOperacaoTabela[] = {
    {u"1", TdfTipoOperacao::toVendaConcessionaria},
    {u"2", TdfTipoOperacao::toFaturamentoDireto},
    {u"3", TdfTipoOperacao::toVendaDireta},
    {u"0", TdfTipoOperacao::toOutros},
};
constexpr CodigoEnumerado<TdfCondicaoVeiculo> tdfCondicaoVeiculoTabela[] = {
    {u"1", TdfCondicaoVeiculo::cvAcabado},
    {u"2", TdfCondicaoVeiculo::cvInacabado},
    {u"3", TdfCondicaoVeiculo::cvSemiAcabado},
};
constexpr CodigoEnumerado<TdfTipoArma> tdfTipoArmaTabela[] = {
    {u"0", TdfTipoArma::arUsoPermitido},
    {u"1", TdfTipoArma::arUsoRestrito},
};
// The codes jump from 4 to 9, so a position in this list cannot stand in for the code.
// ModFreteToDesStr repeats the same digits at the start of its labels and has to stay in step.
constexpr CodigoEnumerado<TdfModalidadeFrete> tdfModalidadeFreteTabela[] = {
    {u"0", TdfModalidadeFrete::mfContaEmitente},       {u"1", TdfModalidadeFrete::mfContaDestinatario},
    {u"2", TdfModalidadeFrete::mfContaTerceiros},      {u"3", TdfModalidadeFrete::mfProprioRemetente},
    {u"4", TdfModalidadeFrete::mfProprioDestinatario}, {u"9", TdfModalidadeFrete::mfSemFrete},
};
// Used for reading only. teNaoMapeado has a row of its own, so the text "-99999" is recognised
// like the other codes.
constexpr CodigoEnumerado<TdfTpEvento> tpEventoNFe[] = {
    {u"-99999", TdfTpEvento::teNaoMapeado},
    {u"110110", TdfTpEvento::teCCe},
    {u"110111", TdfTpEvento::teCancelamento},
    {u"110112", TdfTpEvento::teCancelamentoPorSubstituicao},
    {u"110140", TdfTpEvento::teEPECNFe},
    {u"111500", TdfTpEvento::tePedProrrog1},
    {u"111501", TdfTpEvento::tePedProrrog2},
    {u"111502", TdfTpEvento::teCanPedProrrog1},
    {u"111503", TdfTpEvento::teCanPedProrrog2},
    {u"210200", TdfTpEvento::teManifDestConfirmacao},
    {u"210210", TdfTpEvento::teManifDestCiencia},
    {u"210220", TdfTpEvento::teManifDestDesconhecimento},
    {u"210240", TdfTpEvento::teManifDestOperNaoRealizada},
    {u"610600", TdfTpEvento::teRegistroCTe},
    {u"610614", TdfTpEvento::teMDFeAutorizadoComCTe},
};

}  // namespace

QString LayOutToServico(TLayOutNFe t) { return EnumeradoToStr<TLayOutNFe>(t, tLayOutNFeTabela); }
// Reading "RecepcaoEvento" can give just one of the three layouts that share it; which one is
// decided by how StrToEnumerado searches the table.
TLayOutNFe ServicoToLayOut(bool& ok, QStringView s) { return StrToEnumerado<TLayOutNFe>(ok, s, tLayOutNFeTabela); }
// Meant for the schema of a single event: schEnvCCe gives "e110110". A general schema such as
// schNfe has no row in this table; its name comes from SchemaNFeToStr.
QString SchemaEventoToStr(TSchemaNFe t) { return EnumeradoToStr<TSchemaNFe>(t, schemaEvento); }
QString ModeloDFToStr(TdfModeloDF t) { return EnumeradoToStr<TdfModeloDF>(t, tdfModeloDFTabela); }
TdfModeloDF StrToModeloDF(bool& ok, QStringView s) { return StrToEnumerado<TdfModeloDF>(ok, s, tdfModeloDFTabela); }
// Gives the two-decimal text, so ve310 becomes "3.10", where VersaoDFToDbl gives the number 3.1.
QString VersaoDFToStr(TdfVersaoDF t) { return EnumeradoToStr<TdfVersaoDF>(t, tdfVersaoDFTabela); }
QString VersaoQrCodeToStr(TdfVersaoQrCode t) { return EnumeradoToStr<TdfVersaoQrCode>(t, tdfVersaoQrCodeTabela); }
QString FinNFeToStr(TdfFinalidadeNFe t) { return EnumeradoToStr<TdfFinalidadeNFe>(t, tdfFinalidadeNFeTabela); }
TdfFinalidadeNFe StrToFinNFe(bool& ok, QStringView s) {
    return StrToEnumerado<TdfFinalidadeNFe>(ok, s, tdfFinalidadeNFeTabela);
}
QString IndEscalaToStr(TdfIndicadorEscala t) { return EnumeradoToStr<TdfIndicadorEscala>(t, tdfIndicadorEscalaTabela); }
TdfIndicadorEscala StrToIndEscala(bool& ok, QStringView s) {
    return StrToEnumerado<TdfIndicadorEscala>(ok, s, tdfIndicadorEscalaTabela);
}
QString TipoOperacaoToStr(TdfTipoOperacao t) { return EnumeradoToStr<TdfTipoOperacao>(t, tdfTipoOperacaoTabela); }
TdfTipoOperacao StrToTipoOperacao(bool& ok, QStringView s) {
    return StrToEnumerado<TdfTipoOperacao>(ok, s, tdfTipoOperacaoTabela);
}
QString CondicaoVeiculoToStr(TdfCondicaoVeiculo t) {
    return EnumeradoToStr<TdfCondicaoVeiculo>(t, tdfCondicaoVeiculoTabela);
}
TdfCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, QStringView s) {
    return StrToEnumerado<TdfCondicaoVeiculo>(ok, s, tdfCondicaoVeiculoTabela);
}
QString TipoArmaToStr(TdfTipoArma t) { return EnumeradoToStr<TdfTipoArma>(t, tdfTipoArmaTabela); }
TdfTipoArma StrToTipoArma(bool& ok, QStringView s) { return StrToEnumerado<TdfTipoArma>(ok, s, tdfTipoArmaTabela); }
QString ModFreteToStr(TdfModalidadeFrete t) { return EnumeradoToStr<TdfModalidadeFrete>(t, tdfModalidadeFreteTabela); }
TdfModalidadeFrete StrToModFrete(bool& ok, QStringView s) {
    return StrToEnumerado<TdfModalidadeFrete>(ok, s, tdfModalidadeFreteTabela);
}
// Also handed to the event registry by the initialiser below, so its signature has to keep fitting
// what RegisterStrToTpEventoDFe accepts. The table it reads is constexpr and thus ready before
// that initialiser runs.
TdfTpEvento StrToTpEventoNFe(bool& ok, QStringView s) { return StrToEnumerado<TdfTpEvento>(ok, s, tpEventoNFe); }

namespace {

// The NF-e reads its event codes through the registry under "NFe".
const bool conversorEventosRegistrado = (RegisterStrToTpEventoDFe(StrToTpEventoNFe, u"NFe"), true);

// DANFE text of a code, or the code itself followed by the fallback word.
template <size_t N>
QString textoDaTabela(const char16_t* const (&tabela)[N], int codigo, const QString& original, QStringView falta) {
    // A code finds its text only if it is not negative, lies inside the array and its slot is
    // filled. The null test has to come last, because it reads the slot the first two tests prove
    // to exist. Null slots mark gaps in a code series.
    if (codigo >= 0 && size_t(codigo) < N && tabela[codigo]) return QString::fromUtf16(tabela[codigo]);
    // Nothing is put between the two parts: code 7 with the word "NÃO DEFINIDO" prints as "7NÃO
    // DEFINIDO".
    return original + falta.toString();
}

// Leading zeros do not matter, so "05" and "5" both give 5. Text that is no integer, or is empty,
// gives 0. The tables used with this function keep slot 0 null, which sends such text to the
// fallback wording instead of to a real entry.
int codigoInteiro(const QString& texto) {
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    return ok ? codigo : 0;
}

}  // namespace

// Several layouts can share a schema, so this mapping cannot be reversed. The switch has no
// default on purpose of coverage: each layout of tLayOutNFeTabela has its case, and a layout added
// there needs one here or it ends as schErro.
TSchemaNFe LayOutToSchema(TLayOutNFe t) {
    switch (t) {
    case TLayOutNFe::lyNfeRecepcao:
    case TLayOutNFe::lyNfeAutorizacao:
        return TSchemaNFe::schNfe;
    case TLayOutNFe::lyNfeRetRecepcao:
        return TSchemaNFe::schconsReciNFe;
    case TLayOutNFe::lyNfeCancelamento:
        return TSchemaNFe::schcancNFe;
    case TLayOutNFe::lyNfeInutilizacao:
        return TSchemaNFe::schInutNFe;
    case TLayOutNFe::lyNfeConsultaProtocolo:
        return TSchemaNFe::schconsSitNFe;
    case TLayOutNFe::lyNfeStatusServico:
        return TSchemaNFe::schconsStatServ;
    case TLayOutNFe::lyNfeConsultaCadastro:
        return TSchemaNFe::schconsCad;
    // The three event layouts share the schema of the event envelope. The schema of the particular
    // event inside it is named by SchemaEventoToStr.
    case TLayOutNFe::lyRecepcaoEvento:
    case TLayOutNFe::lyEvento:
    case TLayOutNFe::lyEventoAN:
        return TSchemaNFe::schenvEvento;
    case TLayOutNFe::lyNfeConsultaDest:
        return TSchemaNFe::schconsNFeDest;
    case TLayOutNFe::lyNfeDownloadNF:
        return TSchemaNFe::schdownloadNFe;
    case TLayOutNFe::lyNfeRetAutorizacao:
        return TSchemaNFe::schretEnviNFe;
    case TLayOutNFe::lyAdministrarCSCNFCe:
        return TSchemaNFe::schadmCscNFCe;
    case TLayOutNFe::lyDistribuicaoDFe:
        return TSchemaNFe::schdistDFeInt;
    case TLayOutNFe::lyEventoEPEC:
        return TSchemaNFe::scheventoEPEC;
    }
    // Reached by a value that matches none of the cases, for example one cast from an integer.
    return TSchemaNFe::schErro;
}

// The array is indexed by the numeric value of the enumeration, so its names must stand in the
// order in which TSchemaNFe declares them. Inserting or moving an enumerator without doing the
// same here shifts the names after it, and no error is raised.
QString SchemaNFeToStr(TSchemaNFe t) {
    static constexpr const char* nomes[] = {"schErro",
                                            "schNfe",
                                            "schcancNFe",
                                            "schInutNFe",
                                            "schEnvCCe",
                                            "schEnvEventoCancNFe",
                                            "schEnvConfRecebto",
                                            "schEnvEPEC",
                                            "schconsReciNFe",
                                            "schconsSitNFe",
                                            "schconsStatServ",
                                            "schconsCad",
                                            "schenvEvento",
                                            "schconsNFeDest",
                                            "schdownloadNFe",
                                            "schretEnviNFe",
                                            "schadmCscNFCe",
                                            "schdistDFeInt",
                                            "scheventoEPEC",
                                            "schCancSubst",
                                            "schPedProrrog1",
                                            "schPedProrrog2",
                                            "schCanPedProrrog1",
                                            "schCanPedProrrog2",
                                            "schManifDestConfirmacao",
                                            "schManifDestCiencia",
                                            "schManifDestDesconhecimento",
                                            "schManifDestOperNaoRealizada"};
    // The unsigned conversion turns a negative value into a very large one, so the single upper
    // bound test below rejects both ends.
    const auto indice = size_t(t);
    // Adding 3 skips the "sch" that each name starts with: "schNfe" gives "Nfe" and "schErro"
    // gives "Erro". A name added without those three letters would lose its own first characters.
    // A value outside the array gives a null string.
    return indice < std::size(nomes) ? QString::fromLatin1(nomes[indice] + 3) : QString();
}

// Only moNFCe gives "NFCe"; any other value falls to "NFe".
QString ModeloDFToPrefixo(TdfModeloDF t) { return t == TdfModeloDF::moNFCe ? u"NFCe"_s : u"NFe"_s; }

// For the four named versions DblToVersaoDF undoes this: ve310 gives 3.1, which is 310 hundredths
// and comes back as ve310. A value outside the enumeration gives 0, which would come back as
// ve200.
double VersaoDFToDbl(TdfVersaoDF t) {
    switch (t) {
    case TdfVersaoDF::ve200:
        return 2.0;
    case TdfVersaoDF::ve300:
        return 3.0;
    case TdfVersaoDF::ve310:
        return 3.1;
    case TdfVersaoDF::ve400:
        return 4.0;
    }
    return 0;
}

// Sorts the number into bands instead of looking for an exact version, so ok is true for any
// input. Callers cannot use it to detect an unknown version: 0 gives ve200 and 5 gives ve400.
TdfVersaoDF DblToVersaoDF(bool& ok, double versao) {
    ok = true;
    // Compared in hundredths, so a version read from "3.10" is 3.10 exactly.
    const long long centesimos = qRound64(versao * 100000) / 1000;
    // Each test relies on the ones before it, so the limits have to stay in ascending order. The
    // integer division above cuts the rest off: 3.1 becomes 310000 and then 310, giving ve310,
    // while 3.099 becomes 309900 and then 309, giving ve300.
    if (centesimos < 300) return TdfVersaoDF::ve200;
    if (centesimos < 310) return TdfVersaoDF::ve300;
    if (centesimos < 400) return TdfVersaoDF::ve310;
    return TdfVersaoDF::ve400;
}

double VersaoQrCodeToDbl(TdfVersaoQrCode t) {
    switch (t) {
    case TdfVersaoQrCode::veqr100:
        return 1;
    case TdfVersaoQrCode::veqr200:
        return 2;
    // Covers veqr000 as well as values outside the enumeration, so a result of 0 does not tell the
    // two apart.
    default:
        return 0;
    }
}

QString VeiculosRestricaoStr(int codigo) {
    // The index is the code itself. Slots 5 to 8 are null so that "9-OUTRAS" lands on index 9;
    // removing them would move it to 5. Slot 0 holds a real text here, unlike in the colour,
    // species, type and fuel tables.
    static constexpr const char16_t* tabela[] = {u"0-NÃO HÁ",
                                                 u"1-ALIENAÇÃO FIDUCIÁRIA",
                                                 u"2-RESERVA DE DOMICÍLIO",
                                                 u"3-RESERVA DE DOMÍNIO",
                                                 u"4-PENHOR DE VEÍCULOS",
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 u"9-OUTRAS"};
    return textoDaTabela(tabela, codigo, QString::number(codigo), u"NÃO DEFINIDO");
}

// Takes the code as text, so "4" and "04" both print "04-BRANCA". The fallback keeps the text as
// it was received: "17" lies past the last slot and prints "17NÃO DEFINIDA".
QString VeiculosCorDENATRANStr(const QString& codigo) {
    static constexpr const char16_t* tabela[] = {
        nullptr,       u"01-AMARELO", u"02-AZUL",    u"03-BEGE",     u"04-BRANCA",  u"05-CINZA",
        u"06-DOURADA", u"07-GRENÁ",   u"08-LARANJA", u"09-MARROM",   u"10-PRATA",   u"11-PRETA",
        u"12-ROSA",    u"13-ROXA",    u"14-VERDE",   u"15-VERMELHA", u"16-FANTASIA"};
    return textoDaTabela(tabela, codigoInteiro(codigo), codigo, u"NÃO DEFINIDA");
}

// Prints the code and its wording together, where CondicaoVeiculoToStr gives the bare code. The
// digits repeat those of tdfCondicaoVeiculoTabela. A value outside the enumeration gives a null
// string, with no fallback word.
QString VeiculosCondicaoStr(TdfCondicaoVeiculo t) {
    switch (t) {
    case TdfCondicaoVeiculo::cvAcabado:
        return u"1-ACABADO"_s;
    case TdfCondicaoVeiculo::cvInacabado:
        return u"2-INACABADO"_s;
    case TdfCondicaoVeiculo::cvSemiAcabado:
        return u"3-SEMI-ACABADO"_s;
    }
    return {};
}

// The comparison is exact and case-sensitive, so "r" is not taken as "R". Unlike the table
// lookups, the fallback wording does not show the code received.
QString VeiculosVINStr(const QString& codigo) {
    if (codigo == u"R") return u"R-REMARCADO"_s;
    if (codigo == u"N") return u"N-NORMAL"_s;
    return u"NÃO DEFINIDA"_s;
}

// The code arrives as a number, so the fallback has no leading zero: 1 prints "01-PASSAGEIRO", but
// 8 prints "8NÃO DEFINIDA". Code 0 meets the null slot and also takes the fallback.
QString VeiculosEspecieStr(int codigo) {
    static constexpr const char16_t* tabela[] = {nullptr,       u"01-PASSAGEIRO", u"02-CARGA",    u"03-MISTO",
                                                 u"04-CORRIDA", u"05-TRAÇÃO",     u"06-ESPECIAL", u"07-COLEÇÃO"};
    return textoDaTabela(tabela, codigo, QString::number(codigo), u"NÃO DEFINIDA");
}

QString VeiculosTipoStr(int codigo) {
    // The number at the start of each text is also its index, with null holding place 0. A new
    // type goes at the index of its code, with null in any slot skipped, or the later texts answer
    // to the wrong codes.
    static constexpr const char16_t* tabela[] = {nullptr,
                                                 u"01-BICICLETA",
                                                 u"02-CICLOMOTOR",
                                                 u"03-MOTONETA",
                                                 u"04-MOTOCICLETA",
                                                 u"05-TRICICLO",
                                                 u"06-AUTOMÓVEL",
                                                 u"07-MICROONIBUS",
                                                 u"08-ONIBUS",
                                                 u"09-BONDE",
                                                 u"10-REBOQUE",
                                                 u"11-SEMI-REBOQUE",
                                                 u"12-CHARRETE",
                                                 u"13-CAMIONETA",
                                                 u"14-CAMINHÃO",
                                                 u"15-CARROÇA",
                                                 u"16-CARRO DE MÃO",
                                                 u"17-CAMINHÃO TRATOR",
                                                 u"18-TRATOR DE RODAS",
                                                 u"19-TRATOR DE ESTEIRAS",
                                                 u"20-TRATOR MISTO",
                                                 u"21-QUADRICICLO",
                                                 u"22-CHASSI/PLATAFORMA",
                                                 u"23-CAMINHONETE",
                                                 u"24-SIDE-CAR",
                                                 u"25-UTILITÁRIO",
                                                 u"26-MOTOR-CASA"};
    return textoDaTabela(tabela, codigo, QString::number(codigo), u"NÃO DEFINIDO");
}

// The text is parsed to find the slot but kept for the fallback, so "2" prints "02-GASOLINA" and
// "19", one past the last slot, prints "19NÃO DEFINIDO". An empty code prints the fallback word
// alone.
QString VeiculosCombustivelStr(const QString& codigo) {
    static constexpr const char16_t* tabela[] = {nullptr,
                                                 u"01-ÁLCOOL",
                                                 u"02-GASOLINA",
                                                 u"03-DIESEL",
                                                 u"04-GASOGÊNIO",
                                                 u"05-GÁS METANO",
                                                 u"06-ELETRICO/F INTERNA",
                                                 u"07-ELETRICO/F EXTERNA",
                                                 u"08-GASOLINA/GNC",
                                                 u"09-ÁLCOOL/GNC",
                                                 u"10-DIESEL / GNC",
                                                 u"11-VIDE CAMPO OBSERVAÇÃO",
                                                 u"12-ÁLCOOL/GNV",
                                                 u"13-GASOLINA/GNV",
                                                 u"14-DIESEL/GNV",
                                                 u"15-GÁS NATURAL VEICULAR",
                                                 u"16-ÁLCOOL/GASOLINA",
                                                 u"17-GASOLINA/ÁLCOOL/GNV",
                                                 u"18-GASOLINA/ELÉTRICO"};
    return textoDaTabela(tabela, codigoInteiro(codigo), codigo, u"NÃO DEFINIDO");
}

// The leading digits repeat the codes of tdfTipoOperacaoTabela, so a change in one place needs the
// other. A value outside the four cases gives a null string.
QString VeiculosTipoOperStr(TdfTipoOperacao t) {
    switch (t) {
    case TdfTipoOperacao::toVendaConcessionaria:
        return u"1-VENDA CONCESSIONÁRIA"_s;
    case TdfTipoOperacao::toFaturamentoDireto:
        return u"2-FAT. DIRETO CONS. FINAL"_s;
    case TdfTipoOperacao::toVendaDireta:
        return u"3-VENDA DIRETA"_s;
    case TdfTipoOperacao::toOutros:
        return u"0-OUTROS"_s;
    }
    return {};
}

// Anything other than arUsoPermitido prints as restricted, so a third kind added to the
// enumeration would take that label until it gets a test here.
QString ArmaTipoStr(TdfTipoArma t) {
    return t == TdfTipoArma::arUsoPermitido ? u"0-USO PERMITIDO"_s : u"1-USO RESTRITO"_s;
}

QString ModFreteToDesStr(TdfModalidadeFrete t, TdfVersaoDF versao) {
    // The version changes the wording of codes 0 and 1 alone. Version 4.00 prints "0 - REMETENTE"
    // where the earlier ones print "0 - EMITENTE"; the other labels are the same for all versions.
    const bool ve400 = versao == TdfVersaoDF::ve400;
    switch (t) {
    case TdfModalidadeFrete::mfContaEmitente:
        return ve400 ? u"0 - REMETENTE"_s : u"0 - EMITENTE"_s;
    case TdfModalidadeFrete::mfContaDestinatario:
        return ve400 ? u"1 - DESTINATARIO"_s : u"1 - DEST/REM"_s;
    case TdfModalidadeFrete::mfContaTerceiros:
        return u"2 - TERCEIROS"_s;
    case TdfModalidadeFrete::mfProprioRemetente:
        return u"3 - PROP/REMT"_s;
    case TdfModalidadeFrete::mfProprioDestinatario:
        return u"4 - PROP/DEST"_s;
    case TdfModalidadeFrete::mfSemFrete:
        return u"9 - SEM FRETE"_s;
    }
    // Reached when the value is none of the six kinds of freight; the caller then gets a null
    // string and no fallback word.
    return {};
}
