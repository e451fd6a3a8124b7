// Generic CNAB 400 remittance.
#include "boleto/lb/banks/banco000.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/registroscnab400.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"

using namespace Qt::StringLiterals;

namespace {

// detailGenerico hands this function to cobrancaCnab400. An occurrence with no code here throws,
// so it cannot go out under another order's code. The codes belong to this layout: cancelling a
// protest is "18" here and "10" for Banco do Brasil, so the tables of the banks cannot be merged.
QString ocorrenciaCodigo(const TLBTitulo& titulo) {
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
    case toRemessaCancelarInstrucaoProtesto:
        return u"18"_s;
    case toRemessaDispensarJuros:
        return u"47"_s;
    default:
        throw ocorrenciaInvalida(titulo);
    }
}

// Unlike an unknown occurrence, a kind missing from this table is not refused but goes out as
// "99". The "indicação" and rural variants share the code of their base kind.
QString especieCodigo(const TLBTitulo& titulo) {
    switch (titulo.EspecieDocumento) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
        return u"01"_s;
    case edNotaPromissoria:
    case edNotaPromissoriaRural:
        return u"02"_s;
    case edNotaSeguro:
        return u"03"_s;
    case edMensalidadeEscolar:
        return u"04"_s;
    case edRecibo:
        return u"05"_s;
    case edContrato:
        return u"06"_s;
    case edCosseguros:
        return u"07"_s;
    case edDuplicataServico:
    case edDuplicataServicoIndicacao:
        return u"08"_s;
    case edLetraCambio:
        return u"09"_s;
    case edNotaDebito:
        return u"13"_s;
    default:
        return u"99"_s;
    }
}

// One title becomes one record of 400 characters. Positions count from 1 and include both ends,
// and the ranges follow each other without gaps, so widening one field means moving its
// neighbours.
QString detailGenerico(const TLBTitulo& titulo, int sequencia) {
    const TRLCedente& cedente = titulo.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord record(400);
    record.put(1, 1, u"1"_s)
        .put(2, 3, inscricaoCnab400(cedente.TipoInscricao))
        .number(4, 17, cedente.NumeroCPFCGC)
        .number(18, 21, conta.CodigoAgencia)
        .put(22, 23, u"00"_s)
        .number(24, 28, conta.NumeroConta)
        .text(29, 29, conta.DigitoConta)
        .blanks(30, 37)
        .text(38, 62, titulo.SeuNumero)
        .put(63, 70, nossoNumeroField(titulo, 8))
        .zeros(71, 83)
        .number(84, 86, titulo.Carteira)
        .blanks(87, 107)
        .put(108, 108, u"I"_s);
    // The shared helpers write into the same record through the reference, which is why the chain
    // is broken here. The two functions passed in give the shared block this bank's own codes.
    cobrancaCnab400(record, titulo, ocorrenciaCodigo, especieCodigo);  // 109-156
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

}  // namespace

bool TLBanco000::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    // Any layout other than CNAB 400 gives false and leaves linhas as it was.
    return remessa.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(remessa, linhas);
}

bool TLBanco000::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    const QString nome = GetNomeBanco();
    // The agency and account come from the first title, so the header speaks for that title's
    // payee.
    const auto header = [nome](const TLBRemessa& r, const TLBTitulo& primeiro) {
        const TRLContaBancaria& conta = primeiro.Cedente.ContaBancaria;
        // The two callbacks fill only what differs between banks, 27-46 and 101-394; the rest of
        // the header is left to cabecalhoCnab400. The reference to conta holds because the header
        // is built before this lambda returns.
        return cabecalhoCnab400(
            primeiro, nome, r.DataArquivo,
            [&conta](CnabRecord& h) {
                h.number(27, 30, conta.CodigoAgencia)
                    .put(31, 32, u"00"_s)
                    .number(33, 37, conta.NumeroConta)
                    .text(38, 38, conta.DigitoConta)
                    .blanks(39, 46);
            },
            [](CnabRecord& h) { h.blanks(101, 394); });
    };
    return gerarCnab400(remessa, linhas, {u"000"_s, nome, header, detailGenerico});
}
