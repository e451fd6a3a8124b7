// Caixa Econômica Federal remittance: CNAB 400 and CNAB 240.
#include "boleto/lb/banks/banco104.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/remessacnab240.h"
#include "boleto/lb/titulo.h"

#include <QTime>

namespace {

const QString Banco = QStringLiteral("104");

QString header400(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    const TRLContaBancaria& conta = primeiro.Cedente.ContaBancaria;
    return CnabRecord(400)
        .put(1, 11, QStringLiteral("01REMESSA01"))
        .text(12, 26, QStringLiteral("COBRANCA"))
        .number(27, 30, conta.CodigoAgencia)
        .number(31, 41, conta.NumeroConta)
        .text(42, 42, conta.DigitoConta)
        .blanks(43, 46)
        .text(47, 76, primeiro.Cedente.Nome)
        .put(77, 79, bancoDoTitulo(primeiro))
        .text(80, 94, QStringLiteral("C ECON FEDERAL"))
        .put(95, 100, ddmmyy(remessa.DataArquivo))
        .blanks(101, 389)
        .number(390, 394, QString::number(remessa.NumeroArquivo))
        .put(395, 400, QStringLiteral("000001"))
        .finished();
}

// Every title goes as a registration ("01") of kind "09" without aceite.
QString detail400(const TLBTitulo& titulo, int sequencia) {
    const TRLCedente& cedente = titulo.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    const TRLPessoa& sacado = titulo.Sacado;
    return CnabRecord(400)
        .put(1, 1, QStringLiteral("1"))
        .put(2, 3, inscricaoCnab400(cedente.TipoInscricao))
        .number(4, 17, cedente.NumeroCPFCGC)
        .number(18, 21, conta.CodigoAgencia)
        .number(22, 32, conta.NumeroConta)
        .text(33, 33, conta.DigitoConta)
        .blanks(34, 35)
        .put(36, 37, QStringLiteral("00"))
        .text(38, 62, titulo.SeuNumero)
        .put(63, 72, nossoNumeroField(titulo, 10))
        .put(73, 73, titulo.DigitoNossoNumero())
        .blanks(74, 76)
        .text(77, 106, instrucoesTexto(titulo.Instrucoes))
        .number(107, 108, titulo.Carteira)
        .put(109, 110, QStringLiteral("01"))
        .text(111, 120, titulo.SeuNumero)
        .put(121, 126, ddmmyy(titulo.DataVencimento))
        .put(127, 139, valorCnab(titulo.ValorDocumento, 13))
        .put(140, 142, bancoDoTitulo(titulo))
        .zeros(143, 147)
        .put(148, 149, QStringLiteral("09"))
        .put(150, 150, QStringLiteral("N"))
        .put(151, 156, ddmmyy(titulo.DataDocumento))
        .blanks(157, 160)
        .zeros(161, 173).zeros(174, 179).zeros(180, 192).zeros(193, 205).zeros(206, 218)
        .put(219, 220, inscricaoCnab400(sacado.TipoInscricao))
        .number(221, 234, sacado.NumeroCPFCGC)
        .text(235, 274, sacado.Nome)
        .text(275, 314, enderecoSacado(sacado.Endereco))
        .text(315, 326, sacado.Endereco.Bairro)
        .put(327, 334, cepSacado(sacado.Endereco))
        .text(335, 349, sacado.Endereco.Cidade)
        .put(350, 351, ufSacado(sacado.Endereco))
        .zeros(352, 357)
        .zeros(358, 367)
        .blanks(368, 389)
        .put(390, 391, QStringLiteral("00"))
        .put(392, 393, QStringLiteral("00"))
        .put(394, 394, QStringLiteral("1"))
        .number(395, 400, QString::number(sequencia))
        .finished();
}

// Modulo 11 of the agency (5) and account (12).
QString digitoConta240(const TRLContaBancaria& conta) {
    return Modulo11(zeroFill(conta.CodigoAgencia, 5) + zeroFill(conta.NumeroConta, 12), 9, false);
}

QString fileHeader240(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    return CnabRecord(240)
        .put(1, 3, Banco).put(4, 7, QStringLiteral("0000")).put(8, 8, QStringLiteral("0")).blanks(9, 17)
        .put(18, 18, inscricaoCedente240(cedente.TipoInscricao))
        .number(19, 32, cedente.NumeroCPFCGC)
        .number(33, 36, conta.CodigoAgencia)
        .number(37, 47, cedente.CodigoCedente)
        .number(48, 48, cedente.DigitoCodigoCedente)
        .blanks(49, 52)
        .number(53, 57, conta.CodigoAgencia)
        .number(58, 58, conta.DigitoAgencia)
        .number(59, 70, conta.NumeroConta)
        .number(71, 71, conta.DigitoConta)
        .put(72, 72, digitoConta240(conta))
        .text(73, 102, cedente.Nome)
        .text(103, 132, QStringLiteral("CAIXA ECONOMICA FEDERAL"))
        .blanks(133, 142)
        .put(143, 143, QStringLiteral("1"))
        .put(144, 151, ddmmyyyy(remessa.DataArquivo))
        .put(152, 157, hhmmss(QTime::currentTime()))
        .number(158, 163, QString::number(remessa.NumeroArquivo))
        .put(164, 166, QStringLiteral("030"))
        .zeros(167, 171)
        .blanks(172, 191)
        .text(192, 211, remessa.TipoMovimento == tmRemessaTeste ? QStringLiteral("REMESSA-TESTE") : QString())
        .blanks(212, 240)
        .finished();
}

QString batchHeader240(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    return CnabRecord(240)
        .put(1, 3, Banco).put(4, 7, QStringLiteral("0001")).put(8, 8, QStringLiteral("1"))
        .put(9, 9, QStringLiteral("R")).put(10, 11, QStringLiteral("01")).put(12, 13, QStringLiteral("00"))
        .put(14, 16, QStringLiteral("020")).blanks(17, 17)
        .put(18, 18, inscricaoCedente240(cedente.TipoInscricao))
        .number(19, 33, cedente.NumeroCPFCGC)
        .number(34, 37, conta.CodigoAgencia)
        .number(38, 48, cedente.CodigoCedente)
        .number(49, 49, cedente.DigitoCodigoCedente)
        .blanks(50, 53)
        .number(54, 58, conta.CodigoAgencia)
        .put(59, 59, QStringLiteral("0"))
        .number(60, 71, conta.NumeroConta)
        .number(72, 72, conta.DigitoConta)
        .put(73, 73, digitoConta240(conta))
        .text(74, 103, cedente.Nome)
        .blanks(104, 143).blanks(144, 183)
        .number(184, 191, QString::number(remessa.NumeroArquivo))
        .put(192, 199, ddmmyyyy(remessa.DataArquivo))
        .blanks(200, 207).blanks(208, 240)
        .finished();
}

QString segmentoP(const TLBTitulo& titulo, int numero) {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    return CnabRecord(240)
        .put(1, 3, Banco).put(4, 7, QStringLiteral("0001")).put(8, 8, QStringLiteral("3"))
        .number(9, 13, QString::number(numero)).put(14, 14, QStringLiteral("P")).blanks(15, 15)
        .put(16, 17, ocorrencia240(titulo))
        .number(18, 22, conta.CodigoAgencia)
        .number(23, 23, conta.DigitoAgencia)
        .number(24, 35, conta.NumeroConta)
        .put(36, 36, QStringLiteral("0"))
        .put(37, 37, digitoConta240(conta))
        .blanks(38, 46)
        .put(47, 57, nossoNumeroField(titulo, 11))
        .number(58, 59, titulo.Carteira)
        .put(60, 60, QStringLiteral("1"))
        .put(61, 62, emissao240(titulo.EmissaoBoleto))
        .number(63, 73, titulo.SeuNumero)
        .blanks(74, 77)
        .put(78, 85, ddmmyyyy(titulo.DataVencimento))
        .put(86, 100, valorCnab(titulo.ValorDocumento, 15))
        .zeros(101, 105)
        .blanks(106, 106)
        .put(107, 108, especie240(titulo.EspecieDocumento, true))
        .put(109, 109, aceiteCnab(titulo.AceiteDocumento))
        .put(110, 117, ddmmyyyy(titulo.DataDocumento))
        .put(118, 141, juros240(titulo, u'4'))
        .put(142, 165, desconto240(titulo))
        .put(166, 180, valorCnab(titulo.ValorIOF, 15))
        .put(181, 195, valorCnab(titulo.ValorAbatimento, 15))
        .text(196, 220, titulo.SeuNumero)
        .put(221, 223, protesto240(titulo, u'3'))
        .put(224, 227, baixa240(titulo))
        .put(228, 229, QStringLiteral("09"))
        .blanks(230, 239)
        .blanks(240, 240)
        .finished();
}

// Up to four instruction lines of 40 characters. More lines do not fit the
// segment, and leaving some out unseen would send the bank other
// instructions than the boleto prints, so they are refused.
QString segmentoS(const TLBTitulo& titulo, int numero) {
    if (titulo.Instrucoes.size() > 4)
        throw LBError(QStringLiteral("O título (Nosso Número: %1) tem %2 linhas de instrução; a remessa da "
                                     "Caixa leva no máximo 4.")
                          .arg(titulo.NossoNumero)
                          .arg(titulo.Instrucoes.size()));
    const auto linha = [&titulo](int i) { return i < titulo.Instrucoes.size() ? titulo.Instrucoes[i] : QString(); };
    return CnabRecord(240)
        .put(1, 3, Banco).put(4, 7, QStringLiteral("0001")).put(8, 8, QStringLiteral("3"))
        .number(9, 13, QString::number(numero)).put(14, 14, QStringLiteral("S")).blanks(15, 15)
        .put(16, 17, ocorrencia240(titulo))
        .put(18, 18, QStringLiteral("3"))
        .text(19, 58, linha(0))
        .text(59, 98, linha(1))
        .text(99, 138, linha(2))
        .text(139, 178, linha(3))
        .blanks(179, 218)
        .blanks(219, 240)
        .finished();
}

} // namespace

bool TLBanco104::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    switch (remessa.LayoutArquivo) {
    case laCNAB240: return GerarRemessaCNAB240(remessa, linhas);
    case laCNAB400: return GerarRemessaCNAB400(remessa, linhas);
    case laOutro: break;
    }
    return false;
}

bool TLBanco104::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    return gerarCnab400(remessa, linhas, {Banco, GetNomeBanco(), header400, detail400});
}

bool TLBanco104::GerarRemessaCNAB240(const TLBRemessa& remessa, QStringList& linhas) const {
    Cnab240Layout layout;
    layout.banco = Banco;
    layout.nomeBanco = GetNomeBanco();
    layout.fileHeader = fileHeader240;
    layout.batchHeader = batchHeader240;
    layout.segments = [](const TLBTitulo& titulo, int numero) {
        QStringList segments{segmentoP(titulo, numero), segmentoQPadrao240(Banco, titulo, numero + 1)};
        if (!instrucoesTexto(titulo.Instrucoes).trimmed().isEmpty()) segments.append(segmentoS(titulo, numero + 2));
        return segments;
    };
    layout.batchTrailer = [](int registros) { return trailerLotePadrao240(Banco, registros); };
    layout.fileTrailer = [](int registros) { return trailerArquivo240(Banco, registros); };
    return gerarCnab240(remessa, linhas, layout);
}
