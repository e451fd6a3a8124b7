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

namespace {

const QString Banco = QStringLiteral("001");

QString ocorrencia400(const TLBTitulo& titulo) {
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaDebitarEmConta: return QStringLiteral("03");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("07");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    default: throw ocorrenciaInvalida(titulo);
    }
}

QString especie400(const TLBTitulo& titulo) {
    switch (titulo.EspecieDocumento) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    case edLetraCambio: return QStringLiteral("08");
    case edWarrant: return QStringLiteral("09");
    case edCheque: return QStringLiteral("10");
    case edDuplicataServico: return QStringLiteral("12");
    case edNotaDebito: return QStringLiteral("13");
    case edApoliceSeguro: return QStringLiteral("15");
    case edDividaAtivaUniao: return QStringLiteral("25");
    case edDividaAtivaEstado: return QStringLiteral("26");
    case edDividaAtivaMunicipio: return QStringLiteral("27");
    case edOutros: return QStringLiteral("99");
    default: throw especieInvalida(titulo);
    }
}

// Positions 89-91 by the carteira read as a number (0 when it is not one).
QString variacao(const QString& carteira) {
    int numero = 0;
    try {
        numero = int(integerValue(carteira));
    } catch (const LBError&) {
    }
    if (numero == 12) return QStringLiteral("AIU");
    if (numero == 31 || numero == 51) return QStringLiteral("SD ");
    return QStringLiteral("AI ");
}

// Positions 157-160: the days from due date to protest and "01", or "0000".
QString protesto400(const TLBTitulo& titulo) {
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataProtesto);
    return dias > 0 ? zeroFill(QString::number(dias), 2) + QStringLiteral("01") : QStringLiteral("0000");
}

QString header400(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    return cabecalhoCnab400(
        primeiro, QStringLiteral("BANCO DO BRASIL"), remessa.DataArquivo,
        [&](CnabRecord& h) {
            h.rightText(27, 30, conta.CodigoAgencia)
                .rightText(31, 31, conta.DigitoAgencia)
                .number(32, 39, cedente.CodigoCedente)
                .number(40, 40, cedente.DigitoCodigoCedente)
                .put(41, 46, QStringLiteral("000000"));
        },
        [&](CnabRecord& h) {
            h.number(101, 107, QString::number(remessa.NumeroArquivo))
                .blanks(108, 129)
                .put(130, 136, convenioField(conta.Convenio, 7))
                .blanks(137, 394);
        });
}

QString detail400(const TLBTitulo& titulo, int sequencia) {
    const TRLCedente& cedente = titulo.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    const TRLPessoa& sacado = titulo.Sacado;
    CnabRecord record(400);
    record.put(1, 1, titulo.LayoutNN == lnC7_N10 ? QStringLiteral("7") : QStringLiteral("1"))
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
        .put(81, 82, QStringLiteral("00"))
        .put(83, 84, QStringLiteral("00"))
        .blanks(85, 87)
        .blanks(88, 88)
        .put(89, 91, variacao(titulo.Carteira))
        .put(92, 94, QStringLiteral("019"))
        .put(95, 95, QStringLiteral("0"))
        .zeros(96, 101)
        .blanks(102, 106)
        .text(107, 108, titulo.Carteira);
    cobrancaCnab400(record, titulo, ocorrencia400, especie400);  // 109-156
    record.put(157, 160, protesto400(titulo));
    valoresCnab400(record, titulo);  // 161-218
    // Name and address in 37 positions each, and no district.
    return record.put(219, 220, inscricaoCnab400(sacado.TipoInscricao))
        .number(221, 234, sacado.NumeroCPFCGC)
        .text(235, 271, sacado.Nome)
        .blanks(272, 274)
        .text(275, 311, enderecoSacado(sacado.Endereco))
        .blanks(312, 326)
        .put(327, 334, cepSacado(sacado.Endereco))
        .text(335, 349, sacado.Endereco.Cidade)
        .put(350, 351, ufSacado(sacado.Endereco))
        .blanks(352, 391)
        .blanks(392, 393)
        .blanks(394, 394)
        .number(395, 400, QString::number(sequencia))
        .finished();
}

Cabecalhos240 cabecalhos240(const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    return {.banco = Banco,
            .nomeBanco = QStringLiteral("BANCO DO BRASIL"),
            .convenio = zeroFill(cedente.CodigoCedente, 18) + QString(2, u' '),
            .digitoAgenciaLote = cedente.ContaBancaria.DigitoAgencia,
            .digitoAgenciaConta = QStringLiteral(" ")};
}

QString fileHeader240(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    return cabecalhoArquivo240(cabecalhos240(primeiro), remessa.HoraArquivo, remessa, primeiro)
        .blanks(192, 211).blanks(212, 222)
        .put(223, 225, QStringLiteral("CSP"))
        .put(226, 228, QStringLiteral("0  "))
        .blanks(229, 230).blanks(231, 240)
        .finished();
}

QString batchHeader240(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    return cabecalhoLote240(cabecalhos240(primeiro), remessa, primeiro)
        .put(200, 207, QStringLiteral("0       "))
        .blanks(208, 240)
        .finished();
}

QString segmentoP(const TLBTitulo& titulo, int numero) {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    CnabRecord p = segmento240(Banco, u'P', titulo, numero);
    p.number(18, 22, conta.CodigoAgencia)
        .number(23, 23, conta.DigitoAgencia)
        .number(24, 35, conta.NumeroConta)
        .number(36, 36, conta.DigitoConta)
        .blanks(37, 37)
        .put(38, 57, FormatarCampo(titulo.NossoNumero, 20, true, u'0'))
        .put(58, 60, QStringLiteral("111"))
        .put(61, 62, emissao240(titulo.EmissaoBoleto))
        .put(63, 77, zeroFill(titulo.SeuNumero, 10) + QStringLiteral("00000"));
    cobrancaSegmentoP240(p, titulo, u'0', false);  // 78-220: "0" without interest, the common kinds
    return p.put(221, 223, protesto240(titulo, u'3'))
        .blanks(224, 224)
        .blanks(225, 227)
        .put(228, 229, QStringLiteral("09"))
        .blanks(230, 239)
        .blanks(240, 240)
        .finished();
}

} // namespace

bool TLBanco001::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    switch (remessa.LayoutArquivo) {
    case laCNAB240: return GerarRemessaCNAB240(remessa, linhas);
    case laCNAB400: return GerarRemessaCNAB400(remessa, linhas);
    case laOutro: break;
    }
    return false;
}

bool TLBanco001::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    return gerarCnab400(remessa, linhas, {Banco, GetNomeBanco(), header400, detail400});
}

bool TLBanco001::GerarRemessaCNAB240(const TLBRemessa& remessa, QStringList& linhas) const {
    Cnab240Layout layout;
    layout.banco = Banco;
    layout.nomeBanco = GetNomeBanco();
    layout.somenteCnab240 = QStringLiteral("CNAB240 é o único layout disponível para o banco 001 - BANCO DO BRASIL");
    layout.fileHeader = fileHeader240;
    layout.batchHeader = batchHeader240;
    layout.segments = [](const TLBTitulo& titulo, int numero) {
        return QStringList{segmentoP(titulo, numero), segmentoQPadrao240(Banco, titulo, numero + 1)};
    };
    layout.batchTrailer = [](int registros) { return trailerLotePadrao240(Banco, registros); };
    return gerarCnab240(remessa, linhas, layout);
}
