/*
 * Turns the settings of a title into ready-made pieces of the FEBRABAN 240 records. A record
 * writer calls these functions and puts each result into fixed positions, so the width of the
 * returned text is part of the contract: one character more or less no longer fits its field. The
 * functions keep no state between calls. Where banks differ, the difference comes in as a
 * parameter, such as the code for no interest.
 */
#include "boleto/lb/remessacnab240.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

QString inscricaoCedente240(TTipoInscricao tipo) { return inscricaoCnab400(tipo).right(1); }

// Differs from the payee's table in one entry: tiOutro is "3" there and "9" here. The others only
// lose their leading zero, so "02" becomes "2".
QString inscricaoSacado240(TTipoInscricao tipo) { return tipo == tiOutro ? u"9"_s : inscricaoCnab400(tipo).right(1); }

QString ocorrencia240(const TLBTitulo& titulo) {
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
    case toRemessaConcederDesconto:
        return u"07"_s;
    case toRemessaCancelarDesconto:
        return u"08"_s;
    case toRemessaProtestar:
        return u"09"_s;
    case toRemessaCancelarInstrucaoProtesto:
        return u"10"_s;
    // Two occurrences share "31", so the code alone does not tell them apart.
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado:
        return u"31"_s;
    default:
        // Refused rather than given a default, since this code tells the bank what to do with the
        // title.
        throw ocorrenciaInvalida(titulo);
    }
}

QString emissao240(TEmissaoBoleto emissao) {
    switch (emissao) {
    case ebBancoEmite:
        return u"11"_s;
    case ebClienteEmite:
        return u"22"_s;
    case ebBancoReemite:
        return u"41"_s;
    case ebBancoNaoReemite:
        // Goes on to the "52" below, which also answers a value outside the enumeration.
        break;
    }
    return u"52"_s;
}

QString especie240(TEspecieDocumento especie, bool caixa) {
    switch (especie) {
    case edCheque:
        return u"01"_s;
    case edDuplicataMercantil:
        return u"02"_s;
    case edDuplicataMercantialIndicacao:
        return u"03"_s;
    case edDuplicataServico:
        return u"04"_s;
    case edDuplicataServicoIndicacao:
        return u"05"_s;
    case edDuplicataRural:
        return u"06"_s;
    case edLetraCambio:
        return u"07"_s;
    case edNotaCreditoComercial:
        return u"08"_s;
    case edNotaCreditoExportacao:
        return u"09"_s;
    case edNotaCreditoIndustrial:
        return u"10"_s;
    case edNotaCreditoRural:
        return u"11"_s;
    case edNotaPromissoria:
        return u"12"_s;
    case edNotaPromissoriaRural:
        return u"13"_s;
    case edTriplicataMercantil:
        return u"14"_s;
    case edTriplicataServico:
        return u"15"_s;
    case edNotaSeguro:
        return u"16"_s;
    case edRecibo:
        return u"17"_s;
    case edFatura:
        return u"18"_s;
    case edNotaDebito:
        return u"19"_s;
    case edApoliceSeguro:
        return caixa ? u"20"_s : u"99"_s;
    case edMensalidadeEscolar:
        return u"21"_s;
    case edParcelaConsorcio:
        return u"22"_s;
    // A kind without an entry is sent as "99", not refused as an unknown occurrence is.
    default:
        return u"99"_s;
    }
}

// Both results have 24 characters, 1 + 8 + 15 or 1 + 23. Interest of R$ 1,50 from 05/02/2026 gives
// "1", "05022026" and "000000000000150".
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
    // A protest on the due date itself counts 0 days and so means no protest; five days later
    // gives "105".
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataProtesto);
    if (dias > 0) return u'1' + zeroFill(QString::number(dias), 2);
    return semProtesto + u"00"_s;
}

QString baixa240(const TLBTitulo& titulo) {
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataBaixa);
    if (dias > 0) return u'1' + zeroFill(QString::number(dias), 3);
    // Code "2" and three zeros for the days, as wide as "1" with its day count.
    return u"2000"_s;
}
