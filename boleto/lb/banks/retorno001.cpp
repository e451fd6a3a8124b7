// Banco do Brasil return files: CNAB 400 and the FEBRABAN 240 layout.
#include "boleto/lb/banks/banco001.h"

#include "boleto/lb/checkdigits.h"
#include "boleto/lb/cnab240headers.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/occurrencecodes.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/returnreading.h"
#include "boleto/lb/returnrecord.h"
#include "boleto/lb/returntexts.h"

using namespace Qt::StringLiterals;

// Both layouts have a reader, and the lambdas only bind this to them.
bool TLBanco001::LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const {
    return lerRetornoPorTamanho(
        remessa, linhas, [this](TLBRemessa& r, const QStringList& l) { return LerRetornoCNAB240(r, l); },
        [this](TLBRemessa& r, const QStringList& l) { return LerRetornoCNAB400(r, l); });
}

// Here the length is checked before the opening literal, so a first line of another length is
// reported as a length error and sets laOutro, whatever its text says.
bool TLBanco001::LerRetornoCNAB400(TLBRemessa& remessa, const QStringList& linhas) const {
    remessa.Titulos.clear();
    if (linhas.isEmpty()) throw retorno::vazio();
    if (linhas.first().size() != 400) {
        remessa.LayoutArquivo = laOutro;
        throw retorno::tamanhoDiferente(400, linhas.first().size());
    }
    remessa.LayoutArquivo = laCNAB400;
    const ReturnRecord header(linhas.first(), 400);
    // The literal has exactly 19 characters, and the range counts from 1 with both ends included,
    // so this is a comparison with the very start of the line.
    if (header.text(1, 19) != u"02RETORNO01COBRANCA")
        throw LBError(remessa.NomeArquivo + u" não é um arquivo de retorno de cobrança com layout CNAB400"_s);
    if (header.text(77, 79) != u"001") throw retorno::outroBanco(u"001"_s, GetNomeBanco());

    TLBTitulo modelo;
    modelo.Cedente.Nome = header.trimmed(47, 76);
    modelo.Cedente.ContaBancaria.Banco.SetCodigo(header.text(77, 79));
    remessa.DataArquivo = header.dateDDMMYY(95);
    // The file number sits at 101-107 in this bank's header; the generic and Bradesco readers find
    // theirs at 109-113.
    remessa.NumeroArquivo = int(integerValue(header.trimmed(101, 107)));

    // The detail lines are asked for with 7, where the other CNAB 400 readers pass 1. The field
    // positions below belong to that record and cannot be copied from those readers.
    lerDetalhesCnab400(remessa, linhas, u'7', modelo, [this](TLBTitulo& t, const ReturnRecord& r) {
        TRLContaBancaria& conta = t.Cedente.ContaBancaria;
        t.Cedente.TipoInscricao = tipoInscricao(r.text(2, 3), u"01"_s, u"02"_s);
        t.Cedente.NumeroCPFCGC = r.text(4, 17);
        conta.CodigoAgencia = r.text(18, 21);
        conta.DigitoAgencia = r.text(22, 22);
        conta.NumeroConta = r.text(23, 30);
        conta.DigitoConta = r.text(31, 31);
        // Positions 64 to 80 are one unbroken run: the first seven go to Convenio and the next
        // ten, 71-80, to NossoNumero. Moving the border changes both.
        conta.Convenio = r.text(64, 70);
        t.SeuNumero = r.text(117, 126);
        // Filled from the same ten positions as SeuNumero, so after a read the two fields are
        // equal.
        t.NumeroDocumento = r.text(117, 126);
        t.NossoNumero = r.text(71, 80);
        t.Carteira = r.text(107, 108);
        t.OcorrenciaOriginal = r.text(109, 110);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = ocorrenciaCnab400BancoDoBrasil(r.number(109, 110));
        t.MotivoRejeicaoComando = r.text(81, 82);
        t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
        t.DataOcorrencia = r.dateDDMMYY(111);
        // No credit date is taken from the record; the occurrence day stands in for it.
        // DataOcorrencia must therefore be set first.
        t.DataCredito = t.DataOcorrencia;
        t.ValorDocumento = r.amount(153, 165);
        // Only seven positions wide, while the neighbouring amounts have thirteen.
        t.ValorDespesaCobranca = r.amount(182, 188);
        t.ValorIOF = r.amount(215, 227);
        t.ValorAbatimento = r.amount(228, 240);
        t.ValorDesconto = r.amount(241, 253);
        t.ValorRecebido = r.amount(254, 266);
        t.ValorMoraJuros = r.amount(267, 279);
        t.ValorOutrosCreditos = r.amount(280, 292);
        t.Sacado.Nome = r.text(347, 376);
    });
    return true;
}

// Works in two stages: the file header and the batch header fill the model and the file data, then
// the segment callbacks fill the titles. The checks run before the batch line is used.
bool TLBanco001::LerRetornoCNAB240(TLBRemessa& remessa, const QStringList& linhas) const {
    remessa.Titulos.clear();
    const ReturnRecord header = checkCnab240Header(remessa, linhas, 1, u"001"_s, GetNomeBanco());
    checkCnab240Batch(linhas);
    // Indexing needs at least two lines, so this stays behind both checks.
    const ReturnRecord lote(linhas[1], 240);

    TLBTitulo modelo;
    TRLContaBancaria& conta = modelo.Cedente.ContaBancaria;
    modelo.Cedente.TipoInscricao = tipoInscricao(header.text(18, 18), u"1"_s, u"2"_s);
    modelo.Cedente.NumeroCPFCGC = header.text(19, 32);
    modelo.Cedente.CodigoCedente = header.text(33, 48);
    conta.CodigoAgencia = header.text(53, 57);
    conta.DigitoAgencia = header.text(58, 58);
    conta.NumeroConta = header.text(59, 70);
    conta.DigitoConta = header.text(71, 71);
    conta.Banco.SetCodigo(header.text(1, 3));
    modelo.Cedente.Nome = header.trimmed(73, 102);
    // File date and file number both come from the batch line here, not from the file header as in
    // the Banespa reader.
    remessa.DataArquivo = lote.dateDDMMAAAA(192);
    remessa.NumeroArquivo = int(integerValue(lote.trimmed(184, 191)));

    // Needs no access to the bank object, because on this path neither the occurrence nor the
    // motive is turned into a description. Only TipoOcorrencia is derived from the code at 16-17.
    const auto segmentoT = [](TLBTitulo& t, const ReturnRecord& r) {
        t.TipoOcorrencia = ocorrenciaCnab240(r.number(16, 17));
        t.NossoNumero = r.text(38, 54);
        t.SeuNumero = r.text(106, 130);
        t.ValorDocumento = r.amount(82, 96);
        // The payer sits where the 240 layout puts it for every bank; positions
        // 18-33 and 74-103 hold the agency, account, due date and amount.
        t.Sacado.TipoInscricao = tipoInscricao(r.text(133, 133), u"1"_s, u"2"_s);
        t.Sacado.NumeroCPFCGC = r.text(134, 148);
        t.Sacado.Nome = r.trimmed(149, 188);
        t.ValorDespesaCobranca = r.amount(199, 213);
        // All ten positions are kept as they were sent, with no lookup.
        t.MotivoRejeicaoComando = r.text(214, 223);
    };
    const auto segmentoU = [](TLBTitulo& t, const ReturnRecord& r) {
        readCnab240Amounts(t, r, false);
        // The bank sends zeros for a credit that has not happened (an entry, a refusal).
        if (r.text(138, 145) != u"00000000") t.DataOcorrencia = r.dateDDMMAAAA(138);
        // With zeros the title keeps the date it already had. The comparison is with eight zeros
        // exactly, so blanks do not count as absent and go on to the date reader.
        if (r.text(146, 153) != u"00000000") t.DataCredito = r.dateDDMMAAAA(146);
    };
    lerSegmentosCnab240(remessa, linhas, modelo, segmentoT, segmentoU);
    return true;
}

QString TLBanco001::VerificaOcorrenciaOriginal(const QString& codigo) const {
    return textoDoCodigo(ReturnTexts::Ocorrencia001, codigo);
}

// The two digits are looked up as one code, unlike in the generic layout, where the field holds
// several.
QString TLBanco001::VerificaMotivoRejeicaoComando(const QString& motivo) const {
    return textoDoCodigo(ReturnTexts::Motivo001, motivo);
}
