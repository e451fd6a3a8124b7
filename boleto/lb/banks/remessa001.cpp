// Banco do Brasil remittance: CNAB 400 and CNAB 240.
#include "boleto/lb/banks/banco001.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/registroscnab240.h"
#include "boleto/lb/registroscnab400.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/remessacnab240.h"

using namespace Qt::StringLiterals;

namespace {

const QString BancoBb = u"001"_s;

// Banco do Brasil takes more orders than the generic layout, such as a change of the payer's name
// and address ("12"), and numbers some of the common ones differently: waiving interest is "11"
// here and "47" there. An order outside the table throws.
QString ocorrencia400Bb(const TLBTitulo& titulo) {
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar:
        return u"01"_s;
    case toRemessaBaixar:
        return u"02"_s;
    case toRemessaDebitarEmConta:
        return u"03"_s;
    case toRemessaConcederAbatimento:
        return u"04"_s;
    case toRemessaCancelarAbatimento:
        return u"05"_s;
    case toRemessaAlterarVencimento:
        return u"06"_s;
    case toRemessaAlterarNumeroControle:
        return u"07"_s;
    case toRemessaProtestar:
        return u"09"_s;
    case toRemessaCancelarInstrucaoProtesto:
        return u"10"_s;
    case toRemessaDispensarJuros:
        return u"11"_s;
    case toRemessaAlterarNomeEnderecoSacado:
        return u"12"_s;
    default:
        throw ocorrenciaInvalida(titulo);
    }
}

// Here "99" stands only for edOutros. A kind that is not listed throws instead of falling back to
// it, and that includes the "indicação" variants that the generic layout accepts. Codes differ as
// well: a letra de câmbio is "08" here and "09" there.
QString especie400Bb(const TLBTitulo& titulo) {
    switch (titulo.EspecieDocumento) {
    case edDuplicataMercantil:
        return u"01"_s;
    case edNotaPromissoria:
        return u"02"_s;
    case edNotaSeguro:
        return u"03"_s;
    case edRecibo:
        return u"05"_s;
    case edLetraCambio:
        return u"08"_s;
    case edWarrant:
        return u"09"_s;
    case edCheque:
        return u"10"_s;
    case edDuplicataServico:
        return u"12"_s;
    case edNotaDebito:
        return u"13"_s;
    case edApoliceSeguro:
        return u"15"_s;
    case edDividaAtivaUniao:
        return u"25"_s;
    case edDividaAtivaEstado:
        return u"26"_s;
    case edDividaAtivaMunicipio:
        return u"27"_s;
    case edOutros:
        return u"99"_s;
    default:
        throw especieInvalida(titulo);
    }
}

// Positions 89-91 by the carteira read as a number (0 when it is not one).
QString variacao(const QString& carteira) {
    // The 0 set here is what a carteira with letters keeps after the catch, so such a title gets
    // "AI " and the remittance goes on. The trailing spaces matter, because the result fills
    // exactly three positions: "31" gives "SD " and "17" gives "AI ".
    int numero = 0;
    try {
        numero = int(integerValue(carteira));
    } catch (const LBError&) {}
    if (numero == 12) return u"AIU"_s;
    if (numero == 31 || numero == 51) return u"SD "_s;
    return u"AI "_s;
}

// Positions 157-160: the days from due date to protest and "01", or "0000".
QString protesto400(const TLBTitulo& titulo) {
    // Due on the 10th with protest on the 15th gives 5 days and "0501". A protest date on or
    // before the due date gives "0000".
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataProtesto);
    return dias > 0 ? zeroFill(QString::number(dias), 2) + u"01"_s : u"0000"_s;
}

// The same 20 positions, 27-46, that the generic header gives to agency and account hold the
// agency with its digit and the payee code with its digit here. The file number and the convênio
// follow in the second callback. Both callbacks capture by reference, which works because they run
// inside this call.
QString header400Bb(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    return cabecalhoCnab400(
        primeiro, u"BANCO DO BRASIL"_s, remessa.DataArquivo,
        [&](CnabRecord& h) {
            h.rightText(27, 30, conta.CodigoAgencia)
                .rightText(31, 31, conta.DigitoAgencia)
                .number(32, 39, cedente.CodigoCedente)
                .number(40, 40, cedente.DigitoCodigoCedente)
                .put(41, 46, u"000000"_s);
        },
        [&](CnabRecord& h) {
            h.number(101, 107, QString::number(remessa.NumeroArquivo))
                .blanks(108, 129)
                .put(130, 136, convenioField(conta.Convenio, 7))
                .blanks(137, 394);
        });
}

// The payer's block is written here field by field and not through sacadoCnab400, so a change to
// that helper does not reach this bank's CNAB 400 file. The free text at 39-63 is NumeroDocumento,
// where the generic record puts SeuNumero.
QString detail400Bb(const TLBTitulo& titulo, int sequencia) {
    const TRLCedente& cedente = titulo.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    const TRLPessoa& sacado = titulo.Sacado;
    CnabRecord record(400);
    // Only this first position depends on LayoutNN; the other fields are the same for both record
    // types. The convênio is written twice, at 32-38 and 64-70, and both places must be kept
    // alike.
    record.put(1, 1, titulo.LayoutNN == lnC7_N10 ? u"7"_s : u"1"_s)
        .put(2, 3, inscricaoCnab400(cedente.TipoInscricao))
        .number(4, 17, cedente.NumeroCPFCGC)
        .number(18, 21, conta.CodigoAgencia)
        .number(22, 22, conta.DigitoAgencia)
        .number(23, 30, cedente.CodigoCedente)
        .number(31, 31, cedente.DigitoCodigoCedente)
        .put(32, 38, convenioField(conta.Convenio, 7))
        .text(39, 63, titulo.NumeroDocumento)
        .put(64, 70, convenioField(conta.Convenio, 7))
        .put(71, 80, nossoNumeroField(titulo, 10))
        .put(81, 82, u"00"_s)
        .put(83, 84, u"00"_s)
        .blanks(85, 87)
        .blanks(88, 88)
        .put(89, 91, variacao(titulo.Carteira))
        .put(92, 94, u"019"_s)
        .put(95, 95, u"0"_s)
        .zeros(96, 101)
        .blanks(102, 106)
        .text(107, 108, titulo.Carteira);
    cobrancaCnab400(record, titulo, ocorrencia400Bb, especie400Bb);  // 109-156
    // These four positions lie between the two shared blocks, which end at 156 and start again at
    // 161.
    record.put(157, 160, protesto400(titulo));
    valoresCnab400(record, titulo);  // 161-218
    // Name and address in 37 positions each, and no district.
    return record.put(219, 220, inscricaoCnab400(sacado.TipoInscricao))
        .number(221, 234, sacado.NumeroCPFCGC)
        .text(235, 271, sacado.Nome)
        .blanks(272, 274)
        .text(275, 311, enderecoSacado(sacado.Endereco))
        .blanks(312, 326)
        .put(327, 334, cepSacado(sacado))
        .text(335, 349, sacado.Endereco.Cidade)
        .put(350, 351, ufSacado(sacado.Endereco))
        .blanks(352, 391)
        .blanks(392, 393)
        .blanks(394, 394)
        .number(395, 400, QString::number(sequencia))
        .finished();
}

// The file header and the batch header both start from these values, so the convênio cannot differ
// between them. It takes 20 positions, 18 digits and two spaces: code "1234567" becomes eleven
// zeros, the code and the spaces.
Cabecalhos240 cabecalhos240Bb(const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    return {.banco = BancoBb,
            .nomeBanco = u"BANCO DO BRASIL"_s,
            .convenio = zeroFill(cedente.CodigoCedente, 18) + QString(2, u' '),
            .digitoAgenciaLote = cedente.ContaBancaria.DigitoAgencia,
            .digitoAgenciaConta = u" "_s};
}

// cabecalhoArquivo240 returns the record still open, and the chain adds this bank's positions from
// 192 to the end before closing it. The time comes from the remittance, so writing the same
// remittance again gives the same time.
QString fileHeader240Bb(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    return cabecalhoArquivo240(cabecalhos240Bb(primeiro), remessa.HoraArquivo, remessa, primeiro)
        .blanks(192, 211)
        .blanks(212, 222)
        .put(223, 225, u"CSP"_s)
        .put(226, 228, u"0  "_s)
        .blanks(229, 230)
        .blanks(231, 240)
        .finished();
}

// The shared part stops at 199; 200-240 are this bank's own.
QString batchHeader240Bb(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    return cabecalhoLote240(cabecalhos240Bb(primeiro), remessa, primeiro)
        .put(200, 207, u"0       "_s)
        .blanks(208, 240)
        .finished();
}

// numero is the record's place in the sequence and is written into the record, so the caller has
// to hand out a different one for each segment.
QString segmentoPBb(const TLBTitulo& titulo, int numero) {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    CnabRecord p = segmento240(BancoBb, u'P', titulo, numero);
    // Agency, account and their digits each have a separate field in 18-36. The seu número at
    // 63-77 is ten digits followed by five zeros: "123" becomes "000000012300000".
    p.number(18, 22, conta.CodigoAgencia)
        .number(23, 23, conta.DigitoAgencia)
        .number(24, 35, conta.NumeroConta)
        .number(36, 36, conta.DigitoConta)
        .blanks(37, 37)
        .put(38, 57, FormatarCampo(titulo.NossoNumero, 20, true, u'0'))
        .put(58, 60, u"111"_s)
        .put(61, 62, emissao240(titulo.EmissaoBoleto))
        .put(63, 77, zeroFill(titulo.SeuNumero, 10) + u"00000"_s);
    cobrancaSegmentoP240(p, titulo, u'0', false);  // 78-220: "0" without interest, the common kinds
    return p.put(221, 223, protesto240(titulo, u'3'))
        .blanks(224, 224)
        .blanks(225, 227)
        .put(228, 229, u"09"_s)
        .blanks(230, 239)
        .blanks(240, 240)
        .finished();
}

}  // namespace

// The layout chosen in the remittance picks the writer. laOutro gives false with no line added.
// Having no default lets a compiler warn when a new layout is added to the enum and not handled
// here.
bool TLBanco001::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    switch (remessa.LayoutArquivo) {
    case laCNAB240:
        return GerarRemessaCNAB240(remessa, linhas);
    case laCNAB400:
        return GerarRemessaCNAB400(remessa, linhas);
    case laOutro:
        break;
    }
    return false;
}

bool TLBanco001::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    // The order of the braces matters: bank code, bank name, header function, detail function.
    // gerarCnab400 does the walking over the titles; this bank supplies only the records.
    return gerarCnab400(remessa, linhas, {BancoBb, GetNomeBanco(), header400Bb, detail400Bb});
}

bool TLBanco001::GerarRemessaCNAB240(const TLBRemessa& remessa, QStringList& linhas) const {
    Cnab240Layout layout;
    layout.banco = BancoBb;
    layout.nomeBanco = GetNomeBanco();
    layout.somenteCnab240 = u"CNAB240 é o único layout disponível para o banco 001 - BANCO DO BRASIL"_s;
    layout.fileHeader = fileHeader240Bb;
    layout.batchHeader = batchHeader240Bb;
    // Each title gives two records, P and then Q. The numbers are written into the records as they
    // are built, so the order of the list has to match them: with numero 1, P carries 1 and Q
    // carries 2.
    layout.segments = [](const TLBTitulo& titulo, int numero) {
        return QStringList{segmentoPBb(titulo, numero), segmentoQPadrao240(BancoBb, titulo, numero + 1)};
    };
    // The trailer gets its record count from gerarCnab240 and does not count anything itself.
    layout.batchTrailer = [](int registros) { return trailerLotePadrao240(BancoBb, registros); };
    return gerarCnab240(remessa, linhas, layout);
}
