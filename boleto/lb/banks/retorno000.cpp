// Return file of the generic layout (CNAB 400).
#include "boleto/lb/banks/banco000.h"

#include "boleto/lb/checkdigits.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/occurrencecodes.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/returnreading.h"
#include "boleto/lb/returnrecord.h"
#include "boleto/lb/returntexts.h"

using namespace Qt::StringLiterals;

namespace {

// Blank is tested before the field is read as a number, so a line without a kind ends as edOutros
// with no conversion. Numbers without a case, such as 10 to 12, end there too.
TEspecieDocumento especieRetorno(const ReturnRecord& r) {
    if (r.trimmed(174, 175).isEmpty()) return edOutros;
    switch (r.number(174, 175)) {
    case 1:
        return edDuplicataMercantil;
    case 2:
        return edNotaPromissoria;
    case 3:
        return edNotaSeguro;
    case 4:
        return edMensalidadeEscolar;
    case 5:
        return edRecibo;
    case 6:
        return edContrato;
    case 7:
        return edCosseguros;
    case 8:
        return edDuplicataServico;
    case 9:
        return edLetraCambio;
    case 13:
        return edNotaDebito;
    default:
        return edOutros;
    }
}

}  // namespace

// Passes one reader for each line length to lerRetornoPorTamanho.
bool TLBanco000::LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const {
    // The generic layout has no 240 reader: the file is recognised and nothing read.
    const auto cnab240 = [](TLBRemessa& r, const QStringList&) {
        // The true returned after this means that the layout was recognised, not that titles were
        // read.
        r.LayoutArquivo = laCNAB240;
        return true;
    };
    const auto cnab400 = [this](TLBRemessa& r, const QStringList& l) { return LerRetornoCNAB400(r, l); };
    return lerRetornoPorTamanho(remessa, linhas, cnab240, cnab400);
}

// The titles are cleared before the checks, so a rejected file does not leave those of an earlier
// read behind. Each check relies on the one before: there must be a first line, it must open with
// the literal, it must have 400 characters, and only then is the bank code looked at.
bool TLBanco000::LerRetornoCNAB400(TLBRemessa& remessa, const QStringList& linhas) const {
    remessa.Titulos.clear();
    // Must stay ahead of the calls to first(), which Qt allows only on a list that is not empty.
    if (linhas.isEmpty()) throw retorno::vazio();
    if (!linhas.first().startsWith(u"02RETORNO01COBRANCA"))
        throw LBError(remessa.NomeArquivo + u" não é um arquivo de retorno de cobrança"_s);
    if (linhas.first().size() != 400) {
        // Set before the throw, so a caller that catches the error can still see that the layout
        // was not accepted. A file refused for its opening literal leaves LayoutArquivo as it was.
        remessa.LayoutArquivo = laOutro;
        throw retorno::tamanhoDiferente(400, linhas.first().size());
    }
    // From here on the layout stays laCNAB400, even when the bank code check below throws.
    remessa.LayoutArquivo = laCNAB400;
    const ReturnRecord header(linhas.first(), 400);
    if (header.text(77, 79) != u"000") throw retorno::outroBanco(u"000"_s, QString());

    // Carries what the header says about the whole file, the cedente's name and the bank. Agency,
    // account and registration number come from each detail line instead.
    TLBTitulo modelo;
    lerLinha(linhas, 0, 400, [&](const ReturnRecord& h) {
        modelo.Cedente.Nome = h.trimmed(47, 76);
        modelo.Cedente.ContaBancaria.Banco.SetCodigo(h.text(77, 79));
        remessa.DataArquivo = h.dateDDMMYY(95);
        remessa.NumeroArquivo = int(integerValue(h.trimmed(109, 113)));
    });

    lerDetalhesCnab400(remessa, linhas, u'1', modelo, [this](TLBTitulo& t, const ReturnRecord& r) {
        TRLContaBancaria& conta = t.Cedente.ContaBancaria;
        t.Cedente.TipoInscricao = tipoInscricao(r.text(2, 3), u"01"_s, u"02"_s);
        t.Cedente.NumeroCPFCGC = r.text(4, 17);
        conta.CodigoAgencia = r.text(18, 21);
        conta.NumeroConta = r.text(24, 28);
        conta.DigitoConta = r.text(29, 29);
        // This layout has no separate cedente code here, so the account number and its digit serve
        // as one. Both lines read conta and have to follow its assignments.
        t.Cedente.CodigoCedente = conta.NumeroConta;
        t.Cedente.DigitoCodigoCedente = conta.DigitoConta;
        t.SeuNumero = r.text(38, 62);
        t.NossoNumero = r.text(63, 70);
        t.Carteira = r.text(108, 108);
        t.OcorrenciaOriginal = r.text(109, 110);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = ocorrenciaCnab400Generica(r.number(109, 110));
        // Eight positions, which VerificaMotivoRejeicaoComando takes apart as four pairs.
        t.MotivoRejeicaoComando = r.text(378, 385);
        t.DescricaoMotivoRejeicaoComando = VerificaMotivoRejeicaoComando(t.MotivoRejeicaoComando);
        t.DataOcorrencia = r.dateDDMMYY(111);
        t.DataVencimento = r.dateDDMMYY(147);
        // Without a credit date the bank means the occurrence day, always in this century.
        t.DataCredito = r.trimmed(296, 301).isEmpty() ? r.dateDDMMYY2000(111) : r.dateDDMMYY(296);
        t.ValorDocumento = r.amount(153, 165);
        t.ValorDespesaCobranca = r.amount(176, 188);
        t.ValorIOF = r.amount(215, 227);
        t.ValorAbatimento = r.amount(228, 240);
        t.ValorDesconto = r.amount(241, 253);
        t.ValorMoraJuros = r.amount(267, 279);
        t.ValorOutrosCreditos = r.amount(280, 292);
        t.EspecieDocumento = especieRetorno(r);
        t.Sacado.TipoInscricao = tiOutro;
        t.Sacado.Nome = r.text(325, 354);
    });
    return true;
}

QString TLBanco000::VerificaOcorrenciaOriginal(const QString& codigo) const {
    return textoDoCodigo(ReturnTexts::Ocorrencia000, codigo);
}

// Up to four two-digit codes; the last one with a text names the motive.
QString TLBanco000::VerificaMotivoRejeicaoComando(const QString& motivo) const {
    QString texto;
    // The pairs start at 0, 2, 4 and 6. A shorter string is harmless, since mid() past the end
    // gives an empty string and the pair is skipped.
    for (int i = 0; i < 8; i += 2) {
        const QString piece = motivo.mid(i, 2);
        if (piece.trimmed().isEmpty()) continue;
        const QString found = returnText(ReturnTexts::Motivo000, integerValue(piece));
        // A later text replaces an earlier one, but a code without a text does not erase what was
        // found. If the first and third pairs have texts and the fourth has none, the third is
        // returned.
        if (!found.isEmpty()) texto = found;
    }
    return texto;
}
