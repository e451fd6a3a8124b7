// The ide group and the documents a note refers to.
#include "nfe/model/nfew.h"

#include "nfe/model/datetimeutils.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {
const QString DescCodigoUF = u"Código do UF (Unidade da Federação)"_s;
const QString DescModelo = u"Modelo"_s;
const QString DescSerie = u"Série do Documento Fiscal"_s;
const QString DescNumero = u"Número do Documento Fiscal"_s;
}  // namespace

// Writes the ide group in layout order, so the sequence of calls is the sequence of tags. The
// numbers passed after each tag are the smallest size, the largest size and the occurrence, where
// 1 marks a required field and 0 an optional one. The layout version changes three things: which
// fields exist, whether dates carry an offset, and where GerarIdeNFref is called. A bad code
// raises an alert after its field has been written; it does not stop the group.
void TNFeW::GerarIde() {
    const TIde& ide = NFe.ide;
    const bool v300 = desde(3.00);
    Gerador.EscreverGrupo(u"ide"_s, u"B01"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"B02"_s, u"cUF"_s, 2, 2, 1, std::int64_t(ide.cUF), DescCodigoUF);
    if (!ValidarCodigoUF(ide.cUF)) Gerador.RegistrarAlerta(u"B02"_s, u"cUF"_s, DescCodigoUF, ConteudoInvalido);
    // The numeric code is cut from ChaveAcesso and not read from ide, so the key must be set
    // before this runs. It is passed as text of exactly 8 characters because leading zeros count:
    // 1234 has to go out as 00001234.
    Gerador.EscreverCampo(T::tcTexto, u"B03"_s, u"cNF"_s, 8, 8, 1, PoemZeros(ExtrairCodigoChaveAcesso(ChaveAcesso), 8),
                          u"Número da Nota Fiscal Eletrônica"_s);
    Gerador.EscreverCampo(T::tcTexto, u"B04"_s, u"natOp"_s, 1, 60, 1, ide.natOp,
                          u"Descrição da Natureza da Operação"_s);
    // The payment indicator belongs to ide only in layouts before 4.00.
    if (!desde(4.00))
        Gerador.EscreverCampo(T::tcTexto, u"B05"_s, u"indPag"_s, 1, 1, 1, IndpagToStr(ide.indPag),
                              u"Indicador da forma de pagamento"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"B06"_s, u"mod"_s, 2, 2, 1, std::int64_t(ide.mod), DescModelo);
    Gerador.EscreverCampo(T::tcInteiro, u"B07"_s, u"serie"_s, 1, 3, 1, std::int64_t(ide.serie), DescSerie);
    Gerador.EscreverCampo(T::tcInteiro, u"B08"_s, u"nNF"_s, 1, 9, 1, std::int64_t(ide.nNF), DescNumero);
    const QString descSaida = u"Data de saída ou entrada da mercadoria/produto"_s;
    // From 3.00 on, date and time travel in one field with the UTC offset. A value such as
    // 2020-01-31T10:20:30-03:00 has 19 characters of date and time plus 6 of offset, hence the
    // fixed size of 25. Earlier layouts split the exit moment into a date and a separate hour.
    if (v300) {
        Gerador.EscreverCampo(T::tcTexto, u"B09"_s, u"dhEmi"_s, 25, 25, 1, dataHoraComFuso(ide.dEmi),
                              u"Data de emissão"_s);
        // The exit date is left out for models other than 55, and also when it was not filled in.
        // Validity alone does not settle that, so the zero date is tested as well.
        if (ide.mod == 55 && ide.dSaiEnt.isValid() && !ehDataZero(ide.dSaiEnt.date()))
            Gerador.EscreverCampo(T::tcTexto, u"B10"_s, u"dhSaiEnt"_s, 25, 25, 0, dataHoraComFuso(ide.dSaiEnt),
                                  descSaida);
    } else {
        Gerador.EscreverCampo(T::tcData, u"B09"_s, u"dEmi"_s, 10, 10, 1, ide.dEmi, u"Data de emissão"_s);
        Gerador.EscreverCampo(T::tcData, u"B10"_s, u"dSaiEnt"_s, 10, 10, 0, ide.dSaiEnt, descSaida);
        // The hour has meaning only beside a real exit date, so it is skipped when the date is
        // invalid or zero, even if hSaiEnt holds something.
        if (ide.dSaiEnt.isValid() && !ehDataZero(ide.dSaiEnt.date()))
            Gerador.EscreverCampo(T::tcHora, u"B10a"_s, u"hSaiEnt"_s, 8, 8, 0, ide.hSaiEnt,
                                  u"Hora de saída ou entrada da mercadoria/produto"_s);
    }
    Gerador.EscreverCampo(T::tcTexto, u"B11"_s, u"tpNF"_s, 1, 1, 1, TpNFToStr(ide.tpNF), u"Tipo do Documento Fiscal"_s);
    if (v300)
        Gerador.EscreverCampo(T::tcTexto, u"B11a"_s, u"idDest"_s, 1, 1, 1, DestinoOperacaoToStr(ide.idDest),
                              u"Destino da Operação"_s);
    const QString descMun = u"Código do Município FG"_s;
    Gerador.EscreverCampo(T::tcInteiro, u"B12"_s, u"cMunFG"_s, 7, 7, 1, std::int64_t(ide.cMunFG), descMun);
    if (!ValidarMunicipio(ide.cMunFG)) Gerador.RegistrarAlerta(u"B12"_s, u"cMunFG"_s, descMun, ConteudoInvalido);
    // Before 3.00 the references sit here, right after the municipality; from 3.00 on they close
    // the group. The two calls test opposite conditions, so one document gets the references once.
    if (!v300) GerarIdeNFref();
    // GerarIdeNFref may just have opened groups under IDs such as B12a or B14. The fields that
    // follow belong to ide again, so the level goes back to B01.
    Gerador.IDNivel = u"B01"_s;
    Gerador.EscreverCampo(T::tcTexto, u"B21"_s, u"tpImp"_s, 1, 1, 1, TpImpToStr(ide.tpImp),
                          u"Formato de Impressão do Documento Auxiliar"_s);
    Gerador.EscreverCampo(T::tcTexto, u"B22"_s, u"tpEmis"_s, 1, 1, 1, TpEmisToStr(ide.tpEmis),
                          u"Forma de Emissão do DF-e"_s);
    // The check digit is taken from ide as stored, while cNF above comes from ChaveAcesso. The two
    // agree only if cDV was filled from that same key.
    Gerador.EscreverCampo(T::tcInteiro, u"B23"_s, u"cDV"_s, 1, 1, 1, std::int64_t(ide.cDV), u"Digito Verificador"_s);
    Gerador.EscreverCampo(T::tcTexto, u"B24"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(ide.tpAmb),
                          u"Identificação do Ambiente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"B25"_s, u"finNFe"_s, 1, 1, 1, FinNFeToStr(ide.finNFe),
                          u"Finalidade de emissão da NFe"_s);
    if (v300) {
        Gerador.EscreverCampo(T::tcTexto, u"B25a"_s, u"indFinal"_s, 1, 1, 1, ConsumidorFinalToStr(ide.indFinal),
                              u"Indicador de Operação com Consumidor Final"_s);
        Gerador.EscreverCampo(T::tcTexto, u"B25b"_s, u"indPres"_s, 1, 1, 1, IndPresToStr(ide.indPres),
                              u"Indicador de Presença do Consumidor Final"_s);
    }
    Gerador.EscreverCampo(T::tcTexto, u"B26"_s, u"procEmi"_s, 1, 1, 1, ProcEmiToStr(ide.procEmi),
                          u"Processo de emissão do DF-e"_s);
    Gerador.EscreverCampo(T::tcTexto, u"B27"_s, u"verProc"_s, 1, 20, 1, ide.verProc,
                          u"Versão do Processo de emissão do DF-e"_s);
    // Either a real contingency date or a justification is enough to count as contingency. Both
    // fields are then written as required, so a note that has one without the other still passes
    // the missing one to the writer instead of dropping it silently.
    const bool contingencia = (ide.dhCont.isValid() && !ehDataZero(ide.dhCont.date())) || !ide.xJust.isEmpty();
    if (contingencia) {
        const QString descCont = u"Data e Hora de entrada em contingencia"_s;
        // Same moment, two forms: 25 characters with the offset from 3.00 on, 19 without it
        // before.
        if (v300)
            Gerador.EscreverCampo(T::tcTexto, u"B28"_s, u"dhCont"_s, 25, 25, 1, dataHoraComFuso(ide.dhCont), descCont);
        else Gerador.EscreverCampo(T::tcTexto, u"B28"_s, u"dhCont"_s, 19, 19, 1, DateTimeTodh(ide.dhCont), descCont);
        Gerador.EscreverCampo(T::tcTexto, u"B29"_s, u"xJust"_s, 1, 256, 1, ide.xJust,
                              u"Justificativa de entrada em contingencia"_s);
    }
    if (v300) GerarIdeNFref();
    Gerador.EscreverGrupo(u"/ide"_s);
}

// Opens one NFref group per entry and fills it according to what the entry holds. Keys count as
// present when their text is not empty, refNF and refNFP when their number is above zero, and the
// coupon when nCOO has text. With no entries, no group is written.
void TNFeW::GerarIdeNFref() {
    const TNFrefCollection& refs = NFe.ide.NFref;
    for (qsizetype i = 0; i < refs.Count(); ++i) {
        const TNFrefCollectionItem& ref = refs.Items(i);
        Gerador.EscreverGrupo(u"NFref"_s, u"B12a"_s);
        if (!ref.refNFe.isEmpty())
            GerarChaveReferenciada(u"B13"_s, u"refNFe"_s, ref.refNFe, u"Chave de acesso das NF-e referenciadas"_s);
        if (ref.refNF.nNF > 0) GerarRefNF(ref.refNF);
        if (ref.refNFP.nNF > 0) GerarRefNFP(ref.refNFP);
        if (!ref.refCTe.isEmpty())
            GerarChaveReferenciada(u"B20i"_s, u"refCTe"_s, ref.refCTe, u"Chave de acesso do CT-e referenciado"_s);
        if (!ref.refECF.nCOO.isEmpty()) GerarRefECF(ref.refECF);
        Gerador.EscreverGrupo(u"/NFref"_s);
    }
    // The limit is checked once, after the loop, so entries past 500 have already been written by
    // the time the count is examined.
    alertarMaximo(u"B12a"_s, u"NFref"_s, refs.Count(), 500, u"Quantidade de Documento Fiscal"_s);
}

// Shared by refNFe and refCTe. The field receives just the digits, so a key typed in blocks
// separated by spaces still comes out as 44 digits, whereas ValidarChave is given the text as it
// was entered.
void TNFeW::GerarChaveReferenciada(const QString& id, const QString& tag, const QString& chave,
                                   const QString& descricao) {
    Gerador.EscreverCampo(T::tcDigitos, id, tag, 44, 44, 1, digitsOnly(chave), descricao);
    if (!ValidarChave(chave)) Gerador.RegistrarAlerta(id, tag, descricao, ConteudoInvalido);
}

// The caller passes the ID because the same year and month field is B16 under refNF and B20c under
// refNFP. The value is two digits of year, then two of month: 2003 means March 2020.
void TNFeW::GerarAAMM(const QString& id, const QString& aamm) {
    Gerador.EscreverCampo(T::tcDigitos, id, u"AAMM"_s, 4, 4, 1, aamm, u"Ano e Mês"_s);
    if (!ValidarAAMM(aamm)) Gerador.RegistrarAlerta(id, u"AAMM"_s, u"Ano e Mês"_s, u"Periodo inválido"_s);
}

void TNFeW::GerarRefNF(const TRefNF& ref) {
    Gerador.EscreverGrupo(u"refNF"_s, u"B14"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"B15"_s, u"cUF"_s, 2, 2, 1, std::int64_t(ref.cUF), DescCodigoUF);
    if (!ValidarCodigoUF(ref.cUF)) Gerador.RegistrarAlerta(u"B15"_s, u"cUF"_s, DescCodigoUF, ConteudoInvalido);
    GerarAAMM(u"B16"_s, ref.AAMM);
    // This group identifies the issuer by CNPJ, so the CNPJ and CPF positions get the same ID. In
    // refNFP the issuer may be a person, and the two IDs differ.
    Gerador.EscreverCampoCNPJCPF(u"B17"_s, u"B17"_s, ref.CNPJ);
    Gerador.EscreverCampo(T::tcInteiro, u"B18"_s, u"mod"_s, 2, 2, 1, std::int64_t(ref.mod), DescModelo);
    // Which models are accepted depends on the layout version, so versao_ goes along with the
    // model.
    if (!ValidarModRefNF(ref.mod, versao_))
        Gerador.RegistrarAlerta(u"B18"_s, u"mod"_s, DescModelo, u"Modelo de documento inválido"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"B19"_s, u"serie"_s, 1, 3, 1, std::int64_t(ref.serie), DescSerie);
    Gerador.EscreverCampo(T::tcInteiro, u"B20"_s, u"nNF"_s, 1, 9, 1, std::int64_t(ref.nNF), DescNumero);
    Gerador.EscreverGrupo(u"/refNF"_s);
}

void TNFeW::GerarRefNFP(const TRefNFP& ref) {
    Gerador.EscreverGrupo(u"refNFP"_s, u"B20a"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"B20b"_s, u"cUF"_s, 2, 2, 1, std::int64_t(ref.cUF), DescCodigoUF);
    if (!ValidarCodigoUF(ref.cUF)) Gerador.RegistrarAlerta(u"B20b"_s, u"cUF"_s, DescCodigoUF, ConteudoInvalido);
    GerarAAMM(u"B20c"_s, ref.AAMM);
    Gerador.EscreverCampoCNPJCPF(u"B20d"_s, u"B20e"_s, ref.CNPJCPF);
    Gerador.EscreverCampo(T::tcTexto, u"B20f"_s, u"IE"_s, 1, 14, 1, ref.IE, u"Inscrição Estadual"_s);
    // Here the model is held as text, unlike in refNF. Blanks are trimmed before conversion, so "
    // 04 " becomes 4 and the fixed size of 2 restores the zero. Text that is not a number converts
    // to 0.
    Gerador.EscreverCampo(T::tcInteiro, u"B20f"_s, u"mod"_s, 2, 2, 1, std::int64_t(ref.mod.trimmed().toInt()),
                          DescModelo);
    Gerador.EscreverCampo(T::tcInteiro, u"B20g"_s, u"serie"_s, 1, 3, 1, std::int64_t(ref.serie), DescSerie);
    Gerador.EscreverCampo(T::tcInteiro, u"B20h"_s, u"nNF"_s, 1, 9, 1, std::int64_t(ref.nNF), DescNumero);
    Gerador.EscreverGrupo(u"/refNFP"_s);
}

// Both counters go through GerarNumeroDoCupom because they are kept as text and may hold something
// other than digits. Their sizes are fixed: 3 for nECF and 6 for nCOO.
void TNFeW::GerarRefECF(const TRefECF& ref) {
    Gerador.EscreverGrupo(u"refECF"_s, u"B20j"_s);
    Gerador.EscreverCampo(T::tcTexto, u"B20k"_s, u"mod"_s, 2, 2, 1, ECFModRefToStr(ref.mod), DescModelo);
    GerarNumeroDoCupom(u"B20l"_s, u"nECF"_s, 3, ref.nECF, u"Número de ordem seqüencial do ECF"_s);
    GerarNumeroDoCupom(u"B20m"_s, u"nCOO"_s, 6, ref.nCOO, u"Número do Contador de Ordem de Operação - COO"_s);
    Gerador.EscreverGrupo(u"/refECF"_s);
}

// A coupon's numbers are its digits, padded. Any other content is written as
// it stands and alerted: read as a number it would name another coupon.
void TNFeW::GerarNumeroDoCupom(const QString& id, const QString& tag, int tamanho, const QString& numero,
                               const QString& descricao) {
    const QString digitos = numero.trimmed();
    bool numerico = EhNumero(digitos);
    // The conversion overwrites numerico, so a run of digits too long for 64 bits also ends up as
    // not numeric and takes the text path below. With size 6, "123" becomes 123 and is written as
    // 000123, while "12A" is passed on unchanged. This line must stay before the test that reads
    // the flag.
    const std::int64_t valor = numerico ? digitos.toLongLong(&numerico) : 0;
    if (numerico) Gerador.EscreverCampo(T::tcInteiro, id, tag, tamanho, tamanho, 1, valor, descricao);
    else Gerador.EscreverCampo(T::tcDigitos, id, tag, tamanho, tamanho, 1, digitos, descricao);
}
