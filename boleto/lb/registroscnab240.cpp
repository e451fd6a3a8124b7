/*
 * Builds the parts of CNAB 240 records that several banks write alike, by chaining CnabRecord
 * calls that must follow one another without a gap. registro240 opens the records, segmento240
 * continues it for detail lines, and the header, segment and trailer routines add their own runs.
 * Routines that return a CnabRecord stop early, and the bank must go on at the very next position.
 * Those that return a QString fill all 240 positions and close the record with finished().
 */
#include "boleto/lb/registroscnab240.h"

#include "boleto/lb/remessa.h"
#include "boleto/lb/remessacnab240.h"
#include "boleto/lb/titulo.h"

#include <QTime>

using namespace Qt::StringLiterals;

// `banco` must be exactly three characters, because put neither pads nor cuts. For bank "001",
// batch 1 and type 3 the record opens with "00100013".
CnabRecord registro240(const QString& banco, int lote, QChar tipo) {
    CnabRecord record(240);
    record.put(1, 3, banco).number(4, 7, QString::number(lote)).put(8, 8, tipo);
    return record;
}

// The batch is fixed at 1, as gerarCnab240 writes a single batch. `numero` is the segment's place
// in that batch, not the title's: segment 3 is written as "00003".
CnabRecord segmento240(const QString& banco, QChar letra, const TLBTitulo& titulo, int numero) {
    CnabRecord record = registro240(banco, 1, u'3');
    record.number(9, 13, QString::number(numero)).put(14, 14, letra).blanks(15, 15).put(16, 17, ocorrencia240(titulo));
    return record;
}

// The record must already be filled up to position 77, or the first put throws; it is left filled
// up to 220. The interest and discount runs must each come back exactly 24 characters long. A
// negative amount ends in an LBError from valorCnab.
void cobrancaSegmentoP240(CnabRecord& p, const TLBTitulo& titulo, QChar semJuros, bool especieCaixa) {
    p.put(78, 85, ddmmyyyy(titulo.DataVencimento))
        .put(86, 100, valorCnab(titulo.ValorDocumento, 15))
        .zeros(101, 105)
        .blanks(106, 106)
        .put(107, 108, especie240(titulo.EspecieDocumento, especieCaixa))
        .put(109, 109, aceiteCnab(titulo.AceiteDocumento))
        .put(110, 117, ddmmyyyy(titulo.DataDocumento))
        .put(118, 141, juros240(titulo, semJuros))
        .put(142, 165, desconto240(titulo))
        .put(166, 180, valorCnab(titulo.ValorIOF, 15))
        .put(181, 195, valorCnab(titulo.ValorAbatimento, 15))
        .text(196, 220, titulo.SeuNumero);
}

// Throws LBError through cepSacado when the payer has no usable CEP. The record stops at 209, so
// the caller still owes positions 210 to 240 before finished() accepts it.
CnabRecord sacadoSegmentoQ240(const QString& banco, const TLBTitulo& titulo, int numero) {
    const TRLPessoa& sacado = titulo.Sacado;
    CnabRecord q = segmento240(banco, u'Q', titulo, numero);
    q.put(18, 18, inscricaoSacado240(sacado.TipoInscricao))
        .number(19, 33, sacado.NumeroCPFCGC)
        .text(34, 73, sacado.Nome)
        .text(74, 113, enderecoSacado(sacado.Endereco))
        .text(114, 128, sacado.Endereco.Bairro)
        .put(129, 136, cepSacado(sacado))
        .text(137, 151, sacado.Endereco.Cidade)
        .put(152, 153, ufSacado(sacado.Endereco))
        .put(154, 154, u"0"_s)
        .zeros(155, 169)
        .blanks(170, 209);
    return q;
}

QString segmentoQPadrao240(const QString& banco, const TLBTitulo& titulo, int numero) {
    return sacadoSegmentoQ240(banco, titulo, numero).blanks(210, 240).finished();
}

// The payee comes from the first title alone and stands for the whole file. `convenio` must be
// exactly 20 characters and `digitoAgenciaConta` exactly one, since put checks the width. A null
// date or an invalid time is written as zeros, so the positions after it do not move.
CnabRecord cabecalhoArquivo240(const Cabecalhos240& banco, const QTime& hora, const TLBRemessa& remessa,
                               const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord header = registro240(banco.banco, 0, u'0');
    header.blanks(9, 17)
        .put(18, 18, inscricaoCedente240(cedente.TipoInscricao))
        .number(19, 32, cedente.NumeroCPFCGC)
        .put(33, 52, banco.convenio)
        .number(53, 57, conta.CodigoAgencia)
        .number(58, 58, conta.DigitoAgencia)
        .number(59, 70, conta.NumeroConta)
        .number(71, 71, conta.DigitoConta)
        .put(72, 72, banco.digitoAgenciaConta)
        .text(73, 102, cedente.Nome)
        .text(103, 132, banco.nomeBanco)
        .blanks(133, 142)
        .put(143, 143, u"1"_s)
        .put(144, 151, ddmmyyyy(remessa.DataArquivo))
        .put(152, 157, hhmmss(hora))
        .number(158, 163, QString::number(remessa.NumeroArquivo))
        .put(164, 166, u"030"_s)
        .zeros(167, 171)
        .blanks(172, 191);
    return header;
}

// The inscription takes 15 positions here against 14 in the file header, so the agreement, agency
// and account all sit one position further right: the agency starts at 54 instead of 53. Do not
// copy positions from one header to the other. Positions 200 to 240 are left to the bank.
CnabRecord cabecalhoLote240(const Cabecalhos240& banco, const TLBRemessa& remessa, const TLBTitulo& primeiro) {
    const TRLCedente& cedente = primeiro.Cedente;
    const TRLContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord header = registro240(banco.banco, 1, u'1');
    header.put(9, 9, u"R"_s)
        .put(10, 11, u"01"_s)
        .put(12, 13, u"00"_s)
        .put(14, 16, u"020"_s)
        .blanks(17, 17)
        .put(18, 18, inscricaoCedente240(cedente.TipoInscricao))
        .number(19, 33, cedente.NumeroCPFCGC)
        .put(34, 53, banco.convenio)
        .number(54, 58, conta.CodigoAgencia)
        .number(59, 59, banco.digitoAgenciaLote)
        .number(60, 71, conta.NumeroConta)
        .number(72, 72, conta.DigitoConta)
        .put(73, 73, banco.digitoAgenciaConta)
        .text(74, 103, cedente.Nome)
        .blanks(104, 183)
        .number(184, 191, QString::number(remessa.NumeroArquivo))
        .put(192, 199, ddmmyyyy(remessa.DataArquivo));
    return header;
}

// `registrosLote` must already include the batch header and this trailer; nothing is added here.
CnabRecord trailerLote240(const QString& banco, int registrosLote) {
    CnabRecord trailer = registro240(banco, 1, u'5');
    trailer.blanks(9, 17).number(18, 23, QString::number(registrosLote));
    return trailer;
}

QString trailerLotePadrao240(const QString& banco, int registrosLote) {
    return trailerLote240(banco, registrosLote)
        .zeros(24, 29)
        .zeros(30, 46)
        .blanks(47, 69)
        .zeros(70, 75)
        .zeros(76, 92)
        .blanks(93, 240)
        .finished();
}

// Batch 9999 marks the file trailer, and the batch count is the constant 1, which holds only while
// the file has one batch. `registrosArquivo` must count this line too.
QString trailerArquivo240(const QString& banco, int registrosArquivo) {
    return registro240(banco, 9999, u'9')
        .blanks(9, 17)
        .put(18, 23, u"000001"_s)
        .number(24, 29, QString::number(registrosArquivo))
        .blanks(30, 240)
        .finished();
}
