// Generic CNAB 400 remittance.
#include "boleto/lb/banks/banco000.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/registroscnab400.h"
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

QString especie(const TLBTitulo& titulo) {
    switch (titulo.EspecieDocumento) {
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
    CnabRecord record(400);
    record.put(1, 1, QStringLiteral("1"))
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
        .put(108, 108, QStringLiteral("I"));
    cobrancaCnab400(record, titulo, ocorrencia, especie);  // 109-156
    record.zeros(157, 158).zeros(159, 160);
    valoresCnab400(record, titulo);  // 161-218
    sacadoCnab400(record, titulo.Sacado, 30);  // 219-351
    return record.blanks(352, 385)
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
        return cabecalhoCnab400(
            primeiro, nome, r.DataArquivo,
            [&conta](CnabRecord& h) {
                h.number(27, 30, conta.CodigoAgencia)
                    .put(31, 32, QStringLiteral("00"))
                    .number(33, 37, conta.NumeroConta)
                    .text(38, 38, conta.DigitoConta)
                    .blanks(39, 46);
            },
            [](CnabRecord& h) { h.blanks(101, 394); });
    };
    return gerarCnab400(remessa, linhas, {QStringLiteral("000"), nome, header, detail});
}
