// Caixa return files: CNAB 400 and the FEBRABAN 240 layout. Caixa leaves
// fields of zeros or blanks where it has nothing to say.
#include "boleto/lb/banks/banco104.h"

#include "boleto/lb/checkdigits.h"
#include "boleto/lb/cnab240headers.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/occurrencecodes.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/returnreading.h"
#include "boleto/lb/returnrecord.h"
#include "boleto/lb/returntexts.h"

using namespace Qt::StringLiterals;

namespace {

// Decides whether a motive is read at all. It looks only at TipoOcorrencia, so callers must set
// that field first.
bool recusado(const TLBTitulo& t) {
    return t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado;
}

// Caixa's motive replaces its code with the text.
QString motivoCaixa(ReturnTexts table, const QString& digitos) {
    // An unknown code keeps its digits as they were read: if 99 has no text, the result is "99 -
    // Outros motivos".
    const QString texto = returnText(table, integerValue(digitos));
    return texto.isEmpty() ? digitos + u" - Outros motivos"_s : texto;
}

// The due date as ddmmyy; anything that is no date (zeros included) means none.
QDate vencimentoCnab400(const ReturnRecord& r) {
    const QString digits = r.text(147, 152);
    // Stops blanks and letters here, because toInt() would turn them into 0 without complaint.
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return {};
    const int yy = digits.mid(4, 2).toInt();
    // Years above 69 belong to the 1900s, the rest to the 2000s: 70 gives 1970 and 69 gives 2069.
    // So 150324 becomes 15 March 2024, while 000000 becomes month 0 of 2000, which is invalid and
    // ends as a null date.
    const QDate date(yy > 69 ? 1900 + yy : 2000 + yy, digits.mid(2, 2).toInt(), digits.left(2).toInt());
    return date.isValid() ? date : QDate();
}

// Reads amounts with amountOrZero, where the Banco do Brasil and Banespa readers use amount, to
// suit fields that this bank leaves without a value.
void segmentoT(TLBTitulo& t, const ReturnRecord& r) {
    t.OcorrenciaOriginal = r.text(16, 17);
    t.TipoOcorrencia = ocorrenciaCnab240(r.number(16, 17));
    t.NossoNumero = r.text(47, 56);
    t.SeuNumero = r.text(59, 69);
    t.DataVencimento = r.dateDDMMAAAA(74);
    t.ValorDocumento = r.amountOrZero(82, 96);
    t.Sacado.TipoInscricao = tipoInscricao(r.text(133, 133), u"1"_s, u"2"_s);
    t.Sacado.NumeroCPFCGC = r.text(135, 148);
    t.Sacado.Nome = r.trimmed(149, 188);
    t.ValorDespesaCobranca = r.amountOrZero(199, 213);
    // Must follow the assignment of TipoOcorrencia, which recusado tests. For a title that was not
    // refused the motive stays unset, even if the positions hold something.
    if (recusado(t)) t.MotivoRejeicaoComando = motivoCaixa(ReturnTexts::Motivo104Cnab240, r.text(214, 215));
}

void segmentoU(TLBTitulo& t, const ReturnRecord& r) {
    readCnab240Amounts(t, r, true);
    // Placed after the shared amounts, so the value from 80-92 is the one that remains in
    // ValorRecebido.
    t.ValorRecebido = r.amountOrZero(80, 92);
    t.DataOcorrencia = r.dateDDMMAAAA(138);
    t.DataCredito = r.dateDDMMAAAA(146);
}

}  // namespace

bool TLBanco104::LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const {
    return lerRetornoPorTamanho(
        remessa, linhas, [this](TLBRemessa& r, const QStringList& l) { return LerRetornoCNAB240(r, l); },
        [this](TLBRemessa& r, const QStringList& l) { return LerRetornoCNAB400(r, l); });
}

// The text of a motive ends up in MotivoRejeicaoComando itself, and no description fields are
// filled, which is why the detail callback does not need the bank object.
bool TLBanco104::LerRetornoCNAB400(TLBRemessa& remessa, const QStringList& linhas) const {
    remessa.Titulos.clear();
    // One or two lines are reported with the same error as an empty list; a readable file has at
    // least one line between its first and its last.
    if (linhas.size() < 3) throw retorno::vazio();
    if (linhas.first().size() != 400) {
        remessa.LayoutArquivo = laOutro;
        throw retorno::tamanhoDiferente(400, linhas.first().size());
    }
    remessa.LayoutArquivo = laCNAB400;
    const ReturnRecord header(linhas.first(), 400);
    if (header.text(1, 19) != u"02RETORNO01COBRANCA")
        throw LBError(remessa.NomeArquivo + u" não é um arquivo de retorno de cobrança com layout CNAB400"_s);
    if (header.text(77, 79) != u"104") throw retorno::outroBanco(u"104"_s, GetNomeBanco());

    TLBTitulo modelo;
    modelo.Cedente.Nome = header.trimmed(47, 76);
    modelo.Cedente.ContaBancaria.Banco.SetCodigo(header.text(77, 79));
    remessa.DataArquivo = header.dateDDMMYY(95);
    // An empty field gives file number 0 without going through the conversion.
    remessa.NumeroArquivo = header.isEmpty(390, 394) ? 0 : int(integerValue(header.trimmed(390, 394)));

    lerDetalhesCnab400(remessa, linhas, u'1', modelo, [](TLBTitulo& t, const ReturnRecord& r) {
        TRLContaBancaria& conta = t.Cedente.ContaBancaria;
        t.Cedente.TipoInscricao = tipoInscricao(r.text(2, 3), u"01"_s, u"02"_s);
        t.Cedente.NumeroCPFCGC = r.text(4, 17);
        conta.CodigoAgencia = r.text(18, 21);
        conta.NumeroConta = r.text(22, 32);
        conta.DigitoConta = r.text(33, 33);
        t.NumeroDocumento = r.text(38, 62);
        t.NossoNumero = r.text(63, 72);
        t.Carteira = r.text(107, 108);
        t.OcorrenciaOriginal = r.text(109, 110);
        t.TipoOcorrencia = ocorrenciaCnab400Caixa(r.number(109, 110));
        // The motive has three digits in this layout and two in the 240 layout, and each has its
        // own table.
        if (recusado(t)) t.MotivoRejeicaoComando = motivoCaixa(ReturnTexts::Motivo104Cnab400, r.text(80, 82));
        t.DataOcorrencia = r.dateDDMMYY(111);
        // Goes through its own parser because the field may hold zeros or blanks, which have to
        // give a null date.
        t.DataVencimento = vencimentoCnab400(r);
        t.DataCredito = r.dateDDMMYY(294);
        t.ValorDocumento = r.amountOrZero(153, 165);
        t.ValorDespesaCobranca = r.amountOrZero(176, 188);
        t.ValorIOF = r.amountOrZero(215, 227);
        t.ValorAbatimento = r.amountOrZero(228, 240);
        t.ValorDesconto = r.amountOrZero(241, 253);
        t.ValorRecebido = r.amountOrZero(254, 266);
        t.ValorMoraJuros = r.amountOrZero(267, 279);
        t.ValorOutrosCreditos = r.amountOrZero(280, 292);
    });
    return true;
}

// Walks the segments itself instead of calling lerSegmentosCnab240. Date comes from the file
// header, file number from the batch line.
bool TLBanco104::LerRetornoCNAB240(TLBRemessa& remessa, const QStringList& linhas) const {
    remessa.Titulos.clear();
    const ReturnRecord header = checkCnab240Header(remessa, linhas, 4, u"104"_s, GetNomeBanco());
    const ReturnRecord lote(linhas[1], 240);

    TLBTitulo modelo;
    TRLContaBancaria& conta = modelo.Cedente.ContaBancaria;
    modelo.Cedente.TipoInscricao = tipoInscricao(header.text(18, 18), u"1"_s, u"2"_s);
    modelo.Cedente.NumeroCPFCGC = header.text(19, 32);
    modelo.Cedente.CodigoCedente = header.text(33, 47);
    modelo.Cedente.DigitoCodigoCedente = header.text(48, 48);
    conta.CodigoAgencia = header.text(53, 57);
    conta.DigitoAgencia = header.text(58, 58);
    conta.NumeroConta = header.text(59, 70);
    conta.DigitoConta = header.text(71, 71);
    conta.Banco.SetCodigo(header.text(1, 3));
    modelo.Cedente.Nome = header.trimmed(73, 102);
    remessa.DataArquivo = header.dateDDMMAAAA(144);
    remessa.NumeroArquivo = lote.isEmpty(184, 191) ? 0 : int(integerValue(lote.trimmed(184, 191)));

    // Caixa may put blank lines between segments and sends short U segments
    // that carry nothing; both are passed over.
    const qsizetype end = fimDosDetalhesCnab240(linhas);
    // Indexes 0 and 1 are the file header and the batch header, so the details start at 2.
    qsizetype i = 2;
    // Each round takes up to one T and the U behind it as one title. T, U gives one title with
    // both parts; a T alone gives a title without the U data; a full U alone gives a title built
    // from the model. Every round moves i forward at least once, which is what ends the loop.
    while (i < end) {
        const QChar segmento = posicao(linhas[i], 14);
        if (segmento != u'T' && segmento != u'U') {
            ++i;
            continue;
        }
        // A fresh copy for each round, so nothing from the previous title carries over.
        TLBTitulo titulo = modelo;
        bool read = false;
        if (segmento == u'T') {
            lerLinha(linhas, i, 240, [&](const ReturnRecord& registro) { segmentoT(titulo, registro); });
            read = true;
            ++i;
        }
        // Passes a blank line between a T and its U, so that the two still meet in one title.
        if (i < end && linhas[i].trimmed().isEmpty()) ++i;
        if (i < end && posicao(linhas[i], 14) == u'U') {
            // Measured without the surrounding blanks: a U of 200 characters or fewer is not read.
            if (linhas[i].trimmed().size() > 200) {
                lerLinha(linhas, i, 240, [&](const ReturnRecord& registro) { segmentoU(titulo, registro); });
                read = true;
            }
            // Stands outside the length test on purpose: a short U must be stepped over as well,
            // or the loop would stay on that line forever.
            ++i;
        }
        // False only when the round met nothing but a short U, which must not add an empty title.
        if (read) remessa.Titulos.append(titulo);
    }
    return true;
}
