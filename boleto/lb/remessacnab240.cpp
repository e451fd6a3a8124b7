#include "boleto/lb/remessacnab240.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/titulo.h"

QString inscricaoCedente240(TTipoInscricao tipo) { return inscricaoCnab400(tipo).right(1); }

QString inscricaoSacado240(TTipoInscricao tipo) {
    return tipo == tiOutro ? QStringLiteral("9") : inscricaoCnab400(tipo).right(1);
}

QString ocorrencia240(const TLBTitulo& titulo) {
    switch (titulo.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("31");
    default: throw ocorrenciaInvalida(titulo);
    }
}

QString emissao240(TEmissaoBoleto emissao) {
    switch (emissao) {
    case ebBancoEmite: return QStringLiteral("11");
    case ebClienteEmite: return QStringLiteral("22");
    case ebBancoReemite: return QStringLiteral("41");
    case ebBancoNaoReemite: break;
    }
    return QStringLiteral("52");
}

QString especie240(TEspecieDocumento especie, bool caixa) {
    switch (especie) {
    case edCheque: return QStringLiteral("01");
    case edDuplicataMercantil: return QStringLiteral("02");
    case edDuplicataMercantialIndicacao: return QStringLiteral("03");
    case edDuplicataServico: return QStringLiteral("04");
    case edDuplicataServicoIndicacao: return QStringLiteral("05");
    case edDuplicataRural: return QStringLiteral("06");
    case edLetraCambio: return QStringLiteral("07");
    case edNotaCreditoComercial: return QStringLiteral("08");
    case edNotaCreditoExportacao: return QStringLiteral("09");
    case edNotaCreditoIndustrial: return QStringLiteral("10");
    case edNotaCreditoRural: return QStringLiteral("11");
    case edNotaPromissoria: return QStringLiteral("12");
    case edNotaPromissoriaRural: return QStringLiteral("13");
    case edTriplicataMercantil: return QStringLiteral("14");
    case edTriplicataServico: return QStringLiteral("15");
    case edNotaSeguro: return QStringLiteral("16");
    case edRecibo: return QStringLiteral("17");
    case edFatura: return QStringLiteral("18");
    case edNotaDebito: return QStringLiteral("19");
    case edApoliceSeguro: return caixa ? QStringLiteral("20") : QStringLiteral("99");
    case edMensalidadeEscolar: return QStringLiteral("21");
    case edParcelaConsorcio: return QStringLiteral("22");
    default: return QStringLiteral("99");
    }
}

QString juros240(const TLBTitulo& titulo, QChar semJuros) {
    if (titulo.ValorMoraJuros > Currency())
        return u'1' + ddmmyyyy(titulo.DataMoraJuros) + valorCnab(titulo.ValorMoraJuros, 15);
    return semJuros + QString(23, u'0');
}

QString desconto240(const TLBTitulo& titulo) {
    if (titulo.ValorDesconto > Currency())
        return u'1' + ddmmyyyy(titulo.DataDesconto) + valorCnab(titulo.ValorDesconto, 15);
    return QString(24, u'0');
}

QString protesto240(const TLBTitulo& titulo, QChar semProtesto) {
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataProtesto);
    if (dias > 0) return u'1' + zeroFill(QString::number(dias), 2);
    return semProtesto + QStringLiteral("00");
}

QString baixa240(const TLBTitulo& titulo) {
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataBaixa);
    if (dias > 0) return u'1' + zeroFill(QString::number(dias), 3);
    return QStringLiteral("2000");
}

QString segmentoQPadrao240(const QString& banco, const TLBTitulo& titulo, int numero) {
    const TRLPessoa& sacado = titulo.Sacado;
    return CnabRecord(240)
        .put(1, 3, banco).put(4, 7, QStringLiteral("0001")).put(8, 8, QStringLiteral("3"))
        .number(9, 13, QString::number(numero)).put(14, 14, QStringLiteral("Q")).blanks(15, 15)
        .put(16, 17, ocorrencia240(titulo))
        .put(18, 18, inscricaoSacado240(sacado.TipoInscricao))
        .number(19, 33, sacado.NumeroCPFCGC)
        .text(34, 73, sacado.Nome)
        .text(74, 113, enderecoSacado(sacado.Endereco))
        .text(114, 128, sacado.Endereco.Bairro)
        .put(129, 136, cepSacado(sacado.Endereco))
        .text(137, 151, sacado.Endereco.Cidade)
        .put(152, 153, ufSacado(sacado.Endereco))
        .put(154, 154, QStringLiteral("0")).zeros(155, 169)
        .blanks(170, 209).blanks(210, 212).blanks(213, 232).blanks(233, 240)
        .finished();
}

QString trailerLotePadrao240(const QString& banco, int registrosLote) {
    return CnabRecord(240)
        .put(1, 3, banco).put(4, 7, QStringLiteral("0001")).put(8, 8, QStringLiteral("5")).blanks(9, 17)
        .number(18, 23, QString::number(registrosLote))
        .zeros(24, 29).zeros(30, 46).blanks(47, 69).zeros(70, 75).zeros(76, 92).blanks(93, 123).blanks(124, 240)
        .finished();
}

QString trailerArquivo240(const QString& banco, int registrosArquivo) {
    return CnabRecord(240)
        .put(1, 3, banco).put(4, 7, QStringLiteral("9999")).put(8, 8, QStringLiteral("9")).blanks(9, 17)
        .put(18, 23, QStringLiteral("000001")).number(24, 29, QString::number(registrosArquivo)).blanks(30, 240)
        .finished();
}
