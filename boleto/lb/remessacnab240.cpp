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
