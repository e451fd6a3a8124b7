// Caixa Econômica Federal remittance: CNAB 400 and CNAB 240.
#include "boleto/lb/banks/banco104.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/registroscnab240.h"
#include "boleto/lb/registroscnab400.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/remessacnab240.h"
#include "boleto/lb/titulo.h"
#include "platform/clock/shopclock.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace {

const QString BancoCaixa = u"104"_s;

// 4 + 11 + 1 + 4 positions fill 27-46, the account being wider than in the generic header. The
// file number sits at the end, in the five positions 390-394.
QString header400Caixa(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    const TRLContaBancaria& conta = primeiro.Cedente.ContaBancaria;
    return cabecalhoCnab400(
        primeiro, u"C ECON FEDERAL"_s, remessa.DataArquivo,
        [&conta](CnabRecord& h) {
            h.number(27, 30, conta.CodigoAgencia)
                .number(31, 41, conta.NumeroConta)
                .text(42, 42, conta.DigitoConta)
                .blanks(43, 46);
        },
        [&remessa](CnabRecord& h) { h.blanks(101, 389).number(390, 394, QString::number(remessa.NumeroArquivo)); });
}

// Every title goes as a registration ("01") of kind "09" without aceite.
QString detail400Caixa(const TLBTitulo& titulo, int sequencia) {
    // The block 109-218 is written here and not by cobrancaCnab400 and valoresCnab400. The title's
    // occurrence and kind are not read, and 161-218, where the other banks put the title's further
    // values, are all zeros. A title that carries such values goes out without them in this
    // layout.
    const TRLCedente& cedente = titulo.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord record(400);
    // The seu número appears twice, in 25 positions at 38-62 and in 10 at 111-120. The
    // instructions have just 30 positions here, 77-106, and the limit of four lines kept by
    // segmentoS does not apply to this record.
    record.put(1, 1, u"1"_s)
        .put(2, 3, inscricaoCnab400(cedente.TipoInscricao))
        .number(4, 17, cedente.NumeroCPFCGC)
        .number(18, 21, conta.CodigoAgencia)
        .number(22, 32, conta.NumeroConta)
        .text(33, 33, conta.DigitoConta)
        .blanks(34, 35)
        .put(36, 37, u"00"_s)
        .text(38, 62, titulo.SeuNumero)
        .put(63, 72, nossoNumeroField(titulo, 10))
        .put(73, 73, titulo.DigitoNossoNumero())
        .blanks(74, 76)
        .text(77, 106, instrucoesTexto(titulo.Instrucoes))
        .number(107, 108, titulo.Carteira)
        .put(109, 110, u"01"_s)
        .text(111, 120, titulo.SeuNumero)
        .put(121, 126, ddmmyy(titulo.DataVencimento))
        .put(127, 139, valorCnab(titulo.ValorDocumento, 13))
        .put(140, 142, bancoDoTitulo(titulo))
        .zeros(143, 147)
        .put(148, 149, u"09"_s)
        .put(150, 150, u"N"_s)
        .put(151, 156, ddmmyy(titulo.DataDocumento))
        .blanks(157, 160)
        .zeros(161, 173)
        .zeros(174, 179)
        .zeros(180, 192)
        .zeros(193, 205)
        .zeros(206, 218);
    sacadoCnab400(record, titulo.Sacado, 40);  // 219-351
    // 6 + 10 + 22 + 2 + 2 + 1 + 6 makes the 49 positions after the payer's block.
    return record.zeros(352, 357)
        .zeros(358, 367)
        .blanks(368, 389)
        .put(390, 391, u"00"_s)
        .put(392, 393, u"00"_s)
        .put(394, 394, u"1"_s)
        .number(395, 400, QString::number(sequencia))
        .finished();
}

// Modulo 11 of the agency (5) and account (12).
QString digitoConta240(const TRLContaBancaria& conta) {
    // The padding is part of the calculation's input: agency "1234" and account "56789" are read
    // as "01234" and "000000056789". The headers and segment P both call this function, so they
    // carry the same digit.
    return Modulo11(zeroFill(conta.CodigoAgencia, 5) + zeroFill(conta.NumeroConta, 12), 9, false);
}

// The agreement is the agency and the payee's code with its digit; the batch
// header writes "0" for the agency's digit.
Cabecalhos240 cabecalhos240Caixa(const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    // 4 + 11 + 1 digits and four spaces make the 20 positions of the agreement. Designated
    // initializers have to follow the order in which the struct declares its members, so these
    // lines cannot be rearranged freely.
    return {.banco = BancoCaixa,
            .nomeBanco = u"CAIXA ECONOMICA FEDERAL"_s,
            .convenio = zeroFill(conta.CodigoAgencia, 4) + zeroFill(cedente.CodigoCedente, 11) +
                        zeroFill(cedente.DigitoCodigoCedente, 1) + QString(4, u' '),
            .digitoAgenciaLote = u"0"_s,
            .digitoAgenciaConta = digitoConta240(conta)};
}

// The time is the moment of writing; a test file says so at 192-211.
QString fileHeader240Caixa(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    // Because the clock is read here, writing one remittance twice can give two different headers,
    // unlike Banco do Brasil's, which takes HoraArquivo. An ordinary remittance passes an empty
    // text for 192-211.
    return cabecalhoArquivo240(cabecalhos240Caixa(primeiro), shopTime(), remessa, primeiro)
        .text(192, 211, remessa.TipoMovimento == tmRemessaTeste ? u"REMESSA-TESTE"_s : QString())
        .blanks(212, 240)
        .finished();
}

QString batchHeader240Caixa(const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    return cabecalhoLote240(cabecalhos240Caixa(primeiro), remessa, primeiro)
        .blanks(200, 207)
        .blanks(208, 240)
        .finished();
}

QString segmentoPCaixa(const TLBTitulo& titulo, int numero) {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    CnabRecord p = segmento240(BancoCaixa, u'P', titulo, numero);
    p.number(18, 22, conta.CodigoAgencia)
        .number(23, 23, conta.DigitoAgencia)
        .number(24, 35, conta.NumeroConta)
        .put(36, 36, u"0"_s)
        .put(37, 37, digitoConta240(conta))
        .blanks(38, 46)
        .put(47, 57, nossoNumeroField(titulo, 11))
        .number(58, 59, titulo.Carteira)
        .put(60, 60, u"1"_s)
        .put(61, 62, emissao240(titulo.EmissaoBoleto))
        .number(63, 73, titulo.SeuNumero)
        .blanks(74, 77);
    cobrancaSegmentoP240(p, titulo, u'4', true);  // 78-220: "4" without interest, Caixa's kinds
    return p.put(221, 223, protesto240(titulo, u'3'))
        .put(224, 227, baixa240(titulo))
        .put(228, 229, u"09"_s)
        .blanks(230, 239)
        .blanks(240, 240)
        .finished();
}

// Up to four instruction lines of 40 characters. More lines do not fit the
// segment, and leaving some out unseen would send the bank other
// instructions than the boleto prints, so they are refused.
QString segmentoS(const TLBTitulo& titulo, int numero) {
    // The check comes before any field is written, and the exception names the title and its
    // number of lines, so the user can find it.
    if (titulo.Instrucoes.size() > 4)
        throw LBError(
            u"O título (Nosso Número: %1) tem %2 linhas de instrução; a remessa da "
            "Caixa leva no máximo 4."_s.arg(titulo.NossoNumero)
                .arg(titulo.Instrucoes.size()));
    // A title may have fewer than four lines, and reading past the end of the list is not allowed.
    // With two lines, linha(2) and linha(3) give empty texts. Four lines of 40 fill 19-178.
    const auto linha = [&titulo](int i) { return i < titulo.Instrucoes.size() ? titulo.Instrucoes[i] : QString(); };
    return segmento240(BancoCaixa, u'S', titulo, numero)
        .put(18, 18, u"3"_s)
        .text(19, 58, linha(0))
        .text(59, 98, linha(1))
        .text(99, 138, linha(2))
        .text(139, 178, linha(3))
        .blanks(179, 218)
        .blanks(219, 240)
        .finished();
}

}  // namespace

// laOutro gives false and adds no line. Neither writer changes the remittance, which both take as
// const.
bool TLBanco104::GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const {
    switch (remessa.LayoutArquivo) {
    case laCNAB240:
        return GerarRemessaCNAB240(remessa, linhas);
    case laCNAB400:
        return GerarRemessaCNAB400(remessa, linhas);
    case laOutro:
        break;
    }
    return false;
}

bool TLBanco104::GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const {
    // Header and detail are plain functions, so what they write depends on the remittance, the
    // title and the sequence number they receive.
    return gerarCnab400(remessa, linhas, {BancoCaixa, GetNomeBanco(), header400Caixa, detail400Caixa});
}

bool TLBanco104::GerarRemessaCNAB240(const TLBRemessa& remessa, QStringList& linhas) const {
    Cnab240Layout layout;
    layout.banco = BancoCaixa;
    layout.nomeBanco = GetNomeBanco();
    layout.fileHeader = fileHeader240Caixa;
    layout.batchHeader = batchHeader240Caixa;
    layout.segments = [](const TLBTitulo& titulo, int numero) {
        QStringList segments{segmentoPCaixa(titulo, numero), segmentoQPadrao240(BancoCaixa, titulo, numero + 1)};
        // Segment S is added only when the instructions hold something other than spaces, so a
        // title gives two or three records and code that counts records cannot assume a fixed
        // number per title. Starting at numero 1, a title with instructions gives P 1, Q 2 and S
        // 3. The limit of four lines is checked inside segmentoS, so it can refuse a title only
        // when there is text to send.
        if (!instrucoesTexto(titulo.Instrucoes).trimmed().isEmpty()) segments.append(segmentoS(titulo, numero + 2));
        return segments;
    };
    // The count passed in has to include any S segments, which is why it comes from gerarCnab240
    // and is not worked out from the number of titles.
    layout.batchTrailer = [](int registros) { return trailerLotePadrao240(BancoCaixa, registros); };
    return gerarCnab240(remessa, linhas, layout);
}
