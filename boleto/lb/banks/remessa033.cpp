// Banespa remittance: CNAB 240, and the CNAB 400 writer reached by name.
#include "boleto/lb/banks/banco033.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/registroscnab240.h"
#include "boleto/lb/registroscnab400.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/remessacnab240.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

namespace {

const QString BancoSantander = u"033"_s;

// A shorter table than those of the other banks: registration, write-off, rebate, due date and
// protest. Any other occurrence throws, even one that another bank would accept, such as the
// waiver of interest.
QString ocorrencia400Santander(const TLBTitulo& titulo) {
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar:
        return u"01"_s;
    case toRemessaBaixar:
        return u"02"_s;
    case toRemessaConcederAbatimento:
        return u"04"_s;
    case toRemessaCancelarAbatimento:
        return u"05"_s;
    case toRemessaAlterarVencimento:
        return u"06"_s;
    case toRemessaProtestar:
        return u"09"_s;
    default:
        throw ocorrenciaInvalida(titulo);
    }
}

// Only two kinds are accepted and the rest throw. edOutros is "07" in this table, while Banco do
// Brasil writes "99" for it.
QString especie400Santander(const TLBTitulo& titulo) {
    switch (titulo.EspecieDocumento) {
    case edDuplicataMercantil:
        return u"01"_s;
    case edOutros:
        return u"07"_s;
    default:
        throw especieInvalida(titulo);
    }
}

// The remittance is not used, and its parameter is there because the header functions share one
// signature. The date in the header is therefore the processing date of the first title and not
// DataArquivo. No agency or account is written either: 27-37 hold a "0" and ten spaces, and 38-46
// are blank.
QString header400Santander(const TLBRemessa&, const TLBTitulo& primeiro) {
    return cabecalhoCnab400(
        primeiro, u"BANESPA"_s, primeiro.DataProcessamento,
        [](CnabRecord& h) { h.put(27, 37, u"0"_s + QString(10, u' ')).blanks(38, 46); },
        [](CnabRecord& h) { h.put(101, 105, u"01600"_s).put(106, 108, u"BPI"_s).blanks(109, 394); });
}

// The fields before the occurrence sit where the 400 layout places them
// (seu número at 38, nosso número at 63, carteira at 108): the inscription
// takes the 14 digits of a CNPJ, and the fillers around the account shrink
// so the record keeps its 400 characters.
QString detail400Santander(const TLBTitulo& titulo, int sequencia) {
    // The nosso número goes in as the title stores it, without passing through nossoNumeroField as
    // the generic record does.
    const TRLCedente& cedente = titulo.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord record(400);
    record.put(1, 1, u"1"_s)
        .put(2, 3, inscricaoCnab400(cedente.TipoInscricao))
        .rightText(4, 17, cedente.NumeroCPFCGC)
        .zeros(18, 27)
        .number(28, 29, conta.CodigoAgencia)
        .number(30, 30, conta.DigitoAgencia)
        .number(31, 36, conta.NumeroConta)
        .text(37, 37, conta.DigitoConta)
        .text(38, 62, titulo.SeuNumero)
        .text(63, 70, titulo.NossoNumero)
        .blanks(71, 107)
        .text(108, 108, titulo.Carteira);
    // From here to 351 the shared helpers fill the record, apart from the zeros at 157-160. They
    // keep the places common to the CNAB 400 layouts, so the fields before 109 must end exactly at
    // 108.
    cobrancaCnab400(record, titulo, ocorrencia400Santander, especie400Santander);  // 109-156
    record.zeros(157, 158).zeros(159, 160);
    valoresCnab400(record, titulo);  // 161-218
    sacadoCnab400(record, titulo.Sacado, 40);  // 219-351
    return record.blanks(352, 391).blanks(392, 394).number(395, 400, QString::number(sequencia)).finished();
}

// The payee sits apart from the FEBRABAN places: inscription at 17 with 15
// digits, agency and code with no account after them.
QString fileHeader240Santander(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    // Built from the bare record and not from cabecalhoArquivo240, whose places for the payee do
    // not suit this bank. registro240 covers positions 1-8 with the bank, the lot and the record
    // type; lot 0 with type "0" marks the file header.
    const TRLCedente& cedente = primeiro.Cedente;
    return registro240(BancoSantander, 0, u'0')
        .blanks(9, 16)
        .put(17, 17, inscricaoCedente240(cedente.TipoInscricao))
        .number(18, 32, cedente.NumeroCPFCGC)
        .number(33, 36, cedente.ContaBancaria.CodigoAgencia)
        .number(37, 47, cedente.CodigoCedente)
        .blanks(48, 72)
        .text(73, 102, cedente.Nome)
        .text(103, 132, u"Banco Santander"_s)
        .blanks(133, 142)
        .put(143, 143, u"1"_s)
        .put(144, 151, ddmmyyyy(remessa.DataArquivo))
        .blanks(152, 157)
        .number(158, 163, QString::number(remessa.NumeroArquivo))
        .put(164, 166, u"040"_s)
        .blanks(167, 240)
        .finished();
}

// The two messages come from the first title's instructions alone.
QString batchHeader240Santander(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    // Lot 1 with type "1" marks the header of the single batch. The inscription starts at 18 here
    // and at 17 in the file header, so the two cannot share one list of positions.
    const TRLCedente& cedente = primeiro.Cedente;
    // All the instructions are joined into one text. The first message takes its first 40
    // characters and the second goes on from the 41st, so a text of 40 characters or fewer leaves
    // the second message empty. Instructions on later titles do not reach the batch header.
    const QString mensagem = instrucoesTexto(primeiro.Instrucoes);
    return registro240(BancoSantander, 1, u'1')
        .put(9, 9, u"R"_s)
        .put(10, 11, u"01"_s)
        .blanks(12, 13)
        .put(14, 16, u"030"_s)
        .blanks(17, 17)
        .put(18, 18, inscricaoCedente240(cedente.TipoInscricao))
        .number(19, 33, cedente.NumeroCPFCGC)
        .blanks(34, 53)
        .number(54, 57, cedente.ContaBancaria.CodigoAgencia)
        .number(58, 68, cedente.CodigoCedente)
        .blanks(69, 73)
        .text(74, 103, cedente.Nome)
        .text(104, 143, mensagem)
        .text(144, 183, mensagem.mid(40, 80))
        .number(184, 191, QString::number(remessa.NumeroArquivo))
        .put(192, 199, ddmmyyyy(remessa.DataArquivo))
        .blanks(200, 240)
        .finished();
}

// The places differ from Banco do Brasil's segment P: four digits of agency instead of five, then
// the payee code, then a nine-digit account. The nosso número has 13 positions, 45-57, and the seu
// número goes in as text.
QString segmentoPSantander(const TLBTitulo& titulo, int numero) {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    CnabRecord p = segmento240(BancoSantander, u'P', titulo, numero);
    p.number(18, 21, conta.CodigoAgencia)
        .number(22, 32, titulo.Cedente.CodigoCedente)
        .number(33, 41, conta.NumeroConta)
        .number(42, 42, conta.DigitoConta)
        .blanks(43, 44)
        .put(45, 57, nossoNumeroField(titulo, 13))
        .put(58, 60, u"111"_s)
        .blanks(61, 62)
        .text(63, 77, titulo.SeuNumero);
    cobrancaSegmentoP240(p, titulo, u'3', false);  // 78-220: "3" without interest, the common kinds
    // 224-227 come from the title through baixa240, where Banco do Brasil's segment leaves them
    // blank.
    return p.put(221, 223, protesto240(titulo, u'0'))
        .put(224, 227, baixa240(titulo))
        .put(228, 229, u"00"_s)
        .blanks(230, 240)
        .finished();
}

// sacadoSegmentoQ240 leaves the record open from 210 on. This bank wants four groups of three
// zeros there and then blanks, so it closes the segment itself instead of using
// segmentoQPadrao240.
QString segmentoQ(const TLBTitulo& titulo, int numero) {
    return sacadoSegmentoQ240(BancoSantander, titulo, numero)
        .zeros(210, 212)
        .zeros(213, 215)
        .zeros(216, 218)
        .zeros(219, 221)
        .blanks(222, 240)
        .finished();
}

}  // namespace

bool TLBanco033::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    // This overwrites the layout in the caller's own object, so whatever was chosen before is lost
    // and the caller sees CNAB 240 after the call. A remittance set to CNAB 400 is therefore
    // written as CNAB 240 here.
    remessa.LayoutArquivo = laCNAB240;
    return GerarRemessaCNAB240(remessa, linhas);
}

bool TLBanco033::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    // GerarRemessa does not lead here, so this writer runs only when it is called directly.
    return gerarCnab400(remessa, linhas, {BancoSantander, GetNomeBanco(), header400Santander, detail400Santander});
}

bool TLBanco033::GerarRemessaCNAB240(const TLBRemessa& remessa, QStringList& linhas) const {
    Cnab240Layout layout;
    layout.banco = BancoSantander;
    layout.nomeBanco = GetNomeBanco();
    layout.somenteCnab240 = u"CNAB240 é o único layout disponível para o banco 033 - BANESPA"_s;
    layout.fileHeader = fileHeader240Santander;
    layout.batchHeader = batchHeader240Santander;
    // P and Q take consecutive numbers and must stay in this order, because each record already
    // carries its own number.
    layout.segments = [](const TLBTitulo& titulo, int numero) {
        return QStringList{segmentoPSantander(titulo, numero), segmentoQ(titulo, numero + 1)};
    };
    // Only the first 23 positions come from the shared trailer; the rest is blank, where the other
    // banks with CNAB 240 use trailerLotePadrao240.
    layout.batchTrailer = [](int registros) {
        return trailerLote240(BancoSantander, registros).blanks(24, 240).finished();
    };
    return gerarCnab240(remessa, linhas, layout);
}
