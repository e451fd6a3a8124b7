// Generic CNAB 400 remittance.
#include "boleto/lb/banks/banco000.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"

namespace {

QString ocorrencia(const TLBTitulo& titulo) {
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaDispensarJuros: return QStringLiteral("47");
    default: throw ocorrenciaInvalida(titulo);
    }
}

QString especie(TEspecieDocumento especie) {
    switch (especie) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return QStringLiteral("01");
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edMensalidadeEscolar: return QStringLiteral("04");
    case edRecibo: return QStringLiteral("05");
    case edContrato: return QStringLiteral("06");
    case edCosseguros: return QStringLiteral("07");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return QStringLiteral("08");
    case edLetraCambio: return QStringLiteral("09");
    case edNotaDebito: return QStringLiteral("13");
    default: return QStringLiteral("99");
    }
}

QString detail(const TLBTitulo& titulo, int sequencia) {
    const TRLCedente& cedente = titulo.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    const TRLPessoa& sacado = titulo.Sacado;
    return CnabRecord(400)
        .put(1, 1, QStringLiteral("1"))
        .put(2, 3, inscricaoCnab400(cedente.TipoInscricao))
        .number(4, 17, cedente.NumeroCPFCGC)
        .number(18, 21, conta.CodigoAgencia)
        .put(22, 23, QStringLiteral("00"))
        .number(24, 28, conta.NumeroConta)
        .text(29, 29, conta.DigitoConta)
        .blanks(30, 37)
        .text(38, 62, titulo.SeuNumero)
        .put(63, 70, nossoNumeroField(titulo, 8))
        .zeros(71, 83)
        .number(84, 86, titulo.Carteira)
        .blanks(87, 107)
        .put(108, 108, QStringLiteral("I"))
        .put(109, 110, ocorrencia(titulo))
        .text(111, 120, titulo.NumeroDocumento)
        .put(121, 126, ddmmyy(titulo.DataVencimento))
        .put(127, 139, valorCnab(titulo.ValorDocumento, 13))
        .put(140, 142, bancoDoTitulo(titulo))
        .zeros(143, 147)
        .put(148, 149, especie(titulo.EspecieDocumento))
        .put(150, 150, aceiteCnab(titulo.AceiteDocumento))
        .put(151, 156, ddmmyy(titulo.DataDocumento))
        .zeros(157, 158)
        .zeros(159, 160)
        .put(161, 173, valorCnab(titulo.ValorMoraJuros, 13))
        .put(174, 179, ddmmyy(titulo.DataDesconto))
        .put(180, 192, valorCnab(titulo.ValorDesconto, 13))
        .put(193, 205, valorCnab(titulo.ValorIOF, 13))
        .put(206, 218, valorCnab(titulo.ValorAbatimento, 13))
        .put(219, 220, inscricaoCnab400(sacado.TipoInscricao))
        .number(221, 234, sacado.NumeroCPFCGC)
        .text(235, 264, sacado.Nome)
        .blanks(265, 274)
        .text(275, 314, enderecoSacado(sacado.Endereco))
        .text(315, 326, sacado.Endereco.Bairro)
        .put(327, 334, cepSacado(sacado.Endereco))
        .text(335, 349, sacado.Endereco.Cidade)
        .put(350, 351, ufSacado(sacado.Endereco))
        .blanks(352, 385)
        .zeros(386, 391)
        .zeros(392, 393)
        .blanks(394, 394)
        .number(395, 400, QString::number(sequencia))
        .finished();
}

} // namespace

bool TLBanco000::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    return remessa.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(remessa, linhas);
}

bool TLBanco000::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    const QString nome = GetNomeBanco();
    const auto header = [nome](const TLBRemessa& r, const TLBTitulo& primeiro) {
        const TRLContaBancaria& conta = primeiro.Cedente.ContaBancaria;
        return CnabRecord(400)
            .put(1, 11, QStringLiteral("01REMESSA01"))
            .text(12, 26, QStringLiteral("COBRANCA"))
            .number(27, 30, conta.CodigoAgencia)
            .put(31, 32, QStringLiteral("00"))
            .number(33, 37, conta.NumeroConta)
            .text(38, 38, conta.DigitoConta)
            .blanks(39, 46)
            .text(47, 76, primeiro.Cedente.Nome)
            .put(77, 79, bancoDoTitulo(primeiro))
            .text(80, 94, nome)
            .put(95, 100, ddmmyy(r.DataArquivo))
            .blanks(101, 394)
            .put(395, 400, QStringLiteral("000001"))
            .finished();
    };
    return gerarCnab400(remessa, linhas, {QStringLiteral("000"), nome, header, detail});
}
