// Bradesco remittance: CNAB 400 only.
#include "boleto/lb/banks/banco237.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/registroscnab400.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

namespace {

const QString BancoBradesco = u"237"_s;

// toRemessaRegistrar has no case of its own and gets its 01 from the default. A type added to the
// enumeration without a case here therefore goes out with the same code as a registration.
QString ocorrenciaBradesco(TTipoOcorrencia tipo) {
    switch (tipo) {
    case toRemessaBaixar:
        return u"02"_s;
    case toRemessaConcederAbatimento:
        return u"04"_s;
    case toRemessaCancelarAbatimento:
        return u"05"_s;
    case toRemessaAlterarVencimento:
        return u"06"_s;
    case toRemessaAlterarNumeroControle:
        return u"08"_s;
    case toRemessaProtestar:
        return u"09"_s;
    case toRemessaCancelarInstrucaoProtesto:
        return u"19"_s;
    case toRemessaOutrasOcorrencias:
        return u"31"_s;
    default:
        return u"01"_s;
    }
}

// The codes are this bank's own: edDuplicataServico is written as 12 here, while the generic
// return reader takes 8 for the same kind. Kinds without a case, such as edMensalidadeEscolar, go
// out as 99.
QString especieBradesco(TEspecieDocumento especie) {
    switch (especie) {
    case edDuplicataMercantil:
        return u"01"_s;
    case edNotaPromissoria:
        return u"02"_s;
    case edNotaSeguro:
        return u"03"_s;
    case edRecibo:
        return u"05"_s;
    case edLetraCambio:
        return u"10"_s;
    case edNotaDebito:
        return u"11"_s;
    case edDuplicataServico:
        return u"12"_s;
    default:
        return u"99"_s;
    }
}

// Positions 157-160: protest after so many days, or the standing instruction.
QString instrucoes(const TLBTitulo& titulo) {
    // A positive day count wins over the occurrence type. The four positions are split into two
    // for the code and two for the days, so a count of 5 gives "06" + "05" = "0605".
    const qint64 dias = diasDepois(titulo.DataVencimento, titulo.DataProtesto);
    if (dias > 0) return u"06"_s + zeroFill(QString::number(dias), 2);
    return titulo.TipoOcorrencia == toRemessaOutrasOcorrencias ? u"9999"_s : u"0000"_s;
}

// Empty parts still bring their separator, so a missing Complemento leaves two spaces in a row.
// The street comes first and the state last; the record gives the whole string 40 positions, 275
// to 314.
QString enderecoCompleto(const TRLEndereco& e) {
    return QStringList{e.Rua, e.Numero, e.Complemento, e.Bairro, e.Cidade, e.Estado}.join(u' ');
}

// Builds the detail record of one title. gerarCnab400 receives this function as a pointer, so its
// signature has to fit what that helper calls.
QString detailBradesco(const TLBTitulo& titulo, int sequencia) {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    const TRLPessoa& sacado = titulo.Sacado;
    // Positions count from 1 and both ends belong to the field. Each range starts right after the
    // one before, from 1 to 400, so widening a field means moving its neighbours. Where a helper
    // takes a width, it must match the range: 71-81 is 11 positions and nossoNumeroField gets 11,
    // 127-139 is 13 and valorCnab gets 13. The running number of the record takes the last six.
    return CnabRecord(400)
        .put(1, 1, u"1"_s)
        .zeros(2, 20)
        .put(21, 21, u"0"_s)
        .number(22, 24, titulo.Carteira)
        .number(25, 29, conta.CodigoAgencia)
        .number(30, 36, conta.NumeroConta)
        .text(37, 37, conta.DigitoConta)
        .text(38, 62, titulo.SeuNumero)
        .put(63, 65, u"000"_s)
        .zeros(66, 70)
        .put(71, 81, nossoNumeroField(titulo, 11))
        .put(82, 82, titulo.DigitoNossoNumero())
        .zeros(83, 92)
        .put(93, 94, u"2N"_s)
        .blanks(95, 105)
        .put(106, 106, u"0"_s)
        .blanks(107, 108)
        .put(109, 110, ocorrenciaBradesco(titulo.TipoOcorrencia))
        .text(111, 120, titulo.NumeroDocumento)
        .put(121, 126, ddmmyy(titulo.DataVencimento))
        .put(127, 139, valorCnab(titulo.ValorDocumento, 13))
        .zeros(140, 147)
        .put(148, 149, especieBradesco(titulo.EspecieDocumento))
        .put(150, 150, u"N"_s)
        .put(151, 156, ddmmyy(titulo.DataDocumento))
        .put(157, 160, instrucoes(titulo))
        .put(161, 173, valorCnab(titulo.ValorMoraJuros, 13))
        .zeros(174, 179)
        .zeros(180, 192)
        .zeros(193, 205)
        .zeros(206, 218)
        .put(219, 220, inscricaoCnab400(sacado.TipoInscricao))
        .number(221, 234, sacado.NumeroCPFCGC)
        .text(235, 274, sacado.Nome)
        .text(275, 314, enderecoCompleto(sacado.Endereco))
        .blanks(315, 326)
        .put(327, 334, cepSacado(sacado))
        .text(335, 394, instrucoesTexto(titulo.Instrucoes))
        .number(395, 400, QString::number(sequencia))
        .finished();
}

}  // namespace

// Only laCNAB400 produces lines. The other layouts end in an LBError before linhas is touched, so
// the caller sees an exception and not a false result.
bool TLBanco237::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    switch (remessa.LayoutArquivo) {
    case laCNAB400:
        return GerarRemessaCNAB400(remessa, linhas);
    case laCNAB240:
        throw LBError(
            u"A geração de arquivo de remessa para o %1 não está disponível para o "
            "layout laCNAB240"_s.arg(GetNomeBanco()));
    // Leaves the switch for the throw below, which also catches a value outside the enumeration.
    case laOutro:
        break;
    }
    throw LBError(u"Layout de arquivo inválido. Diferente de laCNAB400"_s);
}

// Supplies just what is particular to this bank, namely code, name, header and detail, and leaves
// the walk over the titles to gerarCnab400.
bool TLBanco237::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    const QString nome = GetNomeBanco();
    // The header takes its cedente from the title passed as primeiro. The two inner callbacks hold
    // references to that title and to the remittance, so they may run only while both are alive.
    const auto header = [nome](const TLBRemessa& r, const TLBTitulo& primeiro) {
        return cabecalhoCnab400(
            primeiro, nome, r.DataArquivo,
            [&primeiro](CnabRecord& h) { h.number(27, 46, primeiro.Cedente.CodigoCedente); },
            [&r](CnabRecord& h) {
                // Covers 101 to 394 without a gap; the closing positions 395 to 400 are not set
                // here. The file number has seven positions, 111-117, whereas the return header of
                // the same bank is read at 109-113.
                h.blanks(101, 108)
                    .put(109, 110, u"MX"_s)
                    .number(111, 117, QString::number(r.NumeroArquivo))
                    .blanks(118, 394);
            });
    };
    return gerarCnab400(remessa, linhas, {BancoBradesco, nome, header, detailBradesco});
}
