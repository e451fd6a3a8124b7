// Banespa return file: the FEBRABAN 240 layout.
#include "boleto/lb/banks/banco033.h"

#include "boleto/lb/checkdigits.h"
#include "boleto/lb/cnab240headers.h"
#include "boleto/lb/occurrencecodes.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/returnreading.h"
#include "boleto/lb/returnrecord.h"
#include "boleto/lb/returntexts.h"

using namespace Qt::StringLiterals;

// The empty braces stand where other banks pass their CNAB 400 reader; this bank offers only the
// 240 one. The laCNAB400 branches in the two lookup methods are thus not reached from the reader
// below, which passes laCNAB240.
bool TLBanco033::LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const {
    return lerRetornoPorTamanho(remessa, linhas,
                                [this](TLBRemessa& r, const QStringList& l) { return LerRetornoCNAB240(r, l); }, {});
}

// The header positions differ from those of Banco do Brasil and Caixa: the registration type is at
// 17 and not 18, and the account ends at 47 and not 71. Do not carry positions over between the
// banks.
bool TLBanco033::LerRetornoCNAB240(TLBRemessa& remessa, const QStringList& linhas) const {
    remessa.Titulos.clear();
    const ReturnRecord header = checkCnab240Header(remessa, linhas, 1, u"033"_s, GetNomeBanco());

    TLBTitulo modelo;
    TRLContaBancaria& conta = modelo.Cedente.ContaBancaria;
    modelo.Cedente.TipoInscricao = tipoInscricao(header.text(17, 17), u"1"_s, u"2"_s);
    modelo.Cedente.NumeroCPFCGC = header.text(18, 32);
    conta.CodigoAgencia = header.text(33, 36);
    conta.DigitoAgencia = header.text(37, 37);
    conta.NumeroConta = header.text(38, 46);
    conta.DigitoConta = header.text(47, 47);
    conta.Banco.SetCodigo(header.text(1, 3));
    modelo.Cedente.Nome = header.trimmed(73, 102);
    // Date and number come from the file header, so no record is built from the batch line.
    remessa.DataArquivo = header.dateDDMMAAAA(144);
    remessa.NumeroArquivo = int(integerValue(header.trimmed(158, 163)));
    // Runs after the model and the file data are filled. If it throws, remessa already holds the
    // new date and number but no titles.
    checkCnab240Batch(linhas);

    // The order inside matters: the motive lookup at the end needs both the original occurrence
    // and the motive, so these have to be stored first.
    const auto segmentoT = [this](TLBTitulo& t, const ReturnRecord& r) {
        t.OcorrenciaOriginal = r.text(16, 17);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal, laCNAB240);
        t.TipoOcorrencia = ocorrenciaCnab240(r.number(16, 17));
        t.NossoNumero = r.text(41, 52);
        t.SeuNumero = r.trimmed(55, 69);
        // Zeros mean that no due date was sent, and the title then keeps the one from the model,
        // which is never set.
        if (r.text(70, 77) != u"00000000") t.DataVencimento = r.dateDDMMAAAA(70);
        t.ValorDocumento = r.amount(78, 92);
        t.Sacado.TipoInscricao = tipoInscricao(r.text(128, 128), u"1"_s, u"2"_s);
        t.Sacado.NumeroCPFCGC = r.text(129, 143);
        t.Sacado.Nome = r.trimmed(144, 183);
        t.ValorDespesaCobranca = r.amount(194, 208);
        t.MotivoRejeicaoComando = r.trimmed(209, 218);
        t.DescricaoMotivoRejeicaoComando =
            VerificaMotivoRejeicaoComando(t.OcorrenciaOriginal, t.MotivoRejeicaoComando, laCNAB240);
    };
    const auto segmentoU = [](TLBTitulo& t, const ReturnRecord& r) {
        readCnab240Amounts(t, r, false);
        t.DataOcorrencia = r.dateDDMMAAAA(138);
        // Relies on segmentoT having set TipoOcorrencia on the same title. Only toRetornoLiquidado
        // gets a credit date and a write-off date, both the same day; the other settlement
        // members, such as toRetornoLiquidadoEmCartorio, do not.
        if (t.TipoOcorrencia == toRetornoLiquidado) {
            t.DataCredito = r.dateDDMMAAAA(146);
            t.DataBaixa = t.DataCredito;
        }
    };
    lerSegmentosCnab240(remessa, linhas, modelo, segmentoT, segmentoU);
    return true;
}

// For the 400 layout the table is the one Banco do Brasil uses. laOutro leaves the switch and
// gives an empty string.
QString TLBanco033::VerificaOcorrenciaOriginal(const QString& codigo, TLayoutArquivo layout) const {
    switch (layout) {
    case laCNAB240:
        return textoDoCodigo(ReturnTexts::Ocorrencia033Cnab240, codigo);
    case laCNAB400:
        return textoDoCodigo(ReturnTexts::Ocorrencia001, codigo);
    case laOutro:
        break;
    }
    return {};
}

// In the 240 layout the occurrence says which table the motive belongs to.
QString TLBanco033::VerificaMotivoRejeicaoComando(const QString& ocorrencia, const QString& motivo,
                                                  TLayoutArquivo layout) const {
    // Blank and "00" mean no motive, so they return before a table is chosen.
    if (motivo == u"00" || motivo.trimmed().isEmpty()) return {};
    if (layout == laCNAB400) return returnText(ReturnTexts::Motivo001, integerValue(motivo));
    if (layout != laCNAB240) return {};
    // Has no value until a branch below sets it, and the last branch returns instead, so a new
    // branch must do one or the other. The same motive number reads differently by occurrence:
    // with 03 it is sought among the rejections, with 28 among the tariffs, with 06 among the
    // settlements.
    ReturnTexts table;
    if (ocorrencia == u"02" || ocorrencia == u"03" || ocorrencia == u"26" || ocorrencia == u"30")
        table = ReturnTexts::Motivo033Rejeicao;
    else if (ocorrencia == u"28") table = ReturnTexts::Motivo033Tarifa;
    else if (ocorrencia == u"06" || ocorrencia == u"09" || ocorrencia == u"17")
        table = ReturnTexts::Motivo033Liquidacao;
    else return {};
    return returnText(table, integerValue(motivo));
}
