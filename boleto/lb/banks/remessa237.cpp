// Bradesco remittance: CNAB 400 only.
#include "boleto/lb/banks/banco237.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/registroscnab400.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/titulo.h"

namespace {

const QString Banco = QStringLiteral("237");

QString ocorrencia(TTipoOcorrencia tipo) {
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString especie(TEspecieDocumento especie) {
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    case edLetraCambio: return QStringLiteral("10");
    case edNotaDebito: return QStringLiteral("11");
    case edDuplicataServico: return QStringLiteral("12");
    default: return QStringLiteral("99");
    }
}

// Positions 157-160: protest after so many days, or the standing instruction.
QString instrucoes(const TLBTitulo& titulo) {
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataProtesto);
    if (dias > 0) return QStringLiteral("06") + zeroFill(QString::number(dias), 2);
    return titulo.TipoOcorrencia == toRemessaOutrasOcorrencias ? QStringLiteral("9999") : QStringLiteral("0000");
}

QString enderecoCompleto(const TRLEndereco& e) {
    return QStringList{e.Rua, e.Numero, e.Complemento, e.Bairro, e.Cidade, e.Estado}.join(u' ');
}

QString detail(const TLBTitulo& titulo, int sequencia) {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    const TRLPessoa& sacado = titulo.Sacado;
    return CnabRecord(400)
        .put(1, 1, QStringLiteral("1"))
        .zeros(2, 20)
        .put(21, 21, QStringLiteral("0"))
        .number(22, 24, titulo.Carteira)
        .number(25, 29, conta.CodigoAgencia)
        .number(30, 36, conta.NumeroConta)
        .text(37, 37, conta.DigitoConta)
        .text(38, 62, titulo.SeuNumero)
        .put(63, 65, QStringLiteral("000"))
        .zeros(66, 70)
        .put(71, 81, nossoNumeroField(titulo, 11))
        .put(82, 82, titulo.DigitoNossoNumero())
        .zeros(83, 92)
        .put(93, 94, QStringLiteral("2N"))
        .blanks(95, 105)
        .put(106, 106, QStringLiteral("0"))
        .blanks(107, 108)
        .put(109, 110, ocorrencia(titulo.TipoOcorrencia))
        .text(111, 120, titulo.NumeroDocumento)
        .put(121, 126, ddmmyy(titulo.DataVencimento))
        .put(127, 139, valorCnab(titulo.ValorDocumento, 13))
        .zeros(140, 147)
        .put(148, 149, especie(titulo.EspecieDocumento))
        .put(150, 150, QStringLiteral("N"))
        .put(151, 156, ddmmyy(titulo.DataDocumento))
        .put(157, 160, instrucoes(titulo))
        .put(161, 173, valorCnab(titulo.ValorMoraJuros, 13))
        .zeros(174, 179).zeros(180, 192).zeros(193, 205).zeros(206, 218)
        .put(219, 220, inscricaoCnab400(sacado.TipoInscricao))
        .number(221, 234, sacado.NumeroCPFCGC)
        .text(235, 274, sacado.Nome)
        .text(275, 314, enderecoCompleto(sacado.Endereco))
        .blanks(315, 326)
        .put(327, 334, cepSacado(sacado.Endereco))
        .text(335, 394, instrucoesTexto(titulo.Instrucoes))
        .number(395, 400, QString::number(sequencia))
        .finished();
}

} // namespace

bool TLBanco237::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    switch (remessa.LayoutArquivo) {
    case laCNAB400: return GerarRemessaCNAB400(remessa, linhas);
    case laCNAB240:
        throw LBError(QStringLiteral("A geração de arquivo de remessa para o %1 não está está disponível para o "
                                     "layout laCNAB240")
                          .arg(GetNomeBanco()));
    case laOutro: break;
    }
    throw LBError(QStringLiteral("Layout de arquivo inválido. Diferente de laCNAB400"));
}

bool TLBanco237::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    const QString nome = GetNomeBanco();
    const auto header = [nome](const TLBRemessa& r, const TLBTitulo& primeiro) {
        return cabecalhoCnab400(
            primeiro, nome, r.DataArquivo,
            [&primeiro](CnabRecord& h) { h.number(27, 46, primeiro.Cedente.CodigoCedente); },
            [&r](CnabRecord& h) {
                h.blanks(101, 108)
                    .put(109, 110, QStringLiteral("MX"))
                    .number(111, 117, QString::number(r.NumeroArquivo))
                    .blanks(118, 394);
            });
    };
    return gerarCnab400(remessa, linhas, {Banco, nome, header, detail});
}
