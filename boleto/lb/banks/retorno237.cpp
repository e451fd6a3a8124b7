// Bradesco return file (CNAB 400).
#include "boleto/lb/banks/banco237.h"

#include "boleto/lb/checkdigits.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/occurrencecodes.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/returnreading.h"
#include "boleto/lb/returnrecord.h"
#include "boleto/lb/returntexts.h"

using namespace Qt::StringLiterals;

bool TLBanco237::LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const {
    // Bradesco's 240 layout is not read; the container keeps its layout.
    const auto cnab240 = [this](TLBRemessa&, const QStringList&) -> bool {
        // Throws where the generic layout returns true. The lambda states its bool result because
        // a body that only throws would otherwise be deduced as void.
        throw LBError(
            u"A leitura de arquivo de retorno para o %1 não está disponível para o "
            "layout laCNAB240"_s.arg(GetNomeBanco()));
    };
    const auto cnab400 = [this](TLBRemessa& r, const QStringList& l) {
        // Set here and not in the reader, which never touches LayoutArquivo. A call straight to
        // LerRetornoCNAB400 leaves the layout as it was, and a file refused by its header still
        // counts as laCNAB400.
        r.LayoutArquivo = laCNAB400;
        return LerRetornoCNAB400(r, l);
    };
    return lerRetornoPorTamanho(remessa, linhas, cnab240, cnab400);
}

// Clears the old titles, then checks the opening literal on the raw line before building a record
// from it, and the bank code last.
bool TLBanco237::LerRetornoCNAB400(TLBRemessa& remessa, const QStringList& linhas) const {
    remessa.Titulos.clear();
    if (linhas.isEmpty()) throw retorno::vazio();
    if (!linhas.first().startsWith(u"02RETORNO01COBRANCA"))
        throw LBError(remessa.NomeArquivo + u" não é um arquivo de retorno de cobrança"_s);
    const ReturnRecord header(linhas.first(), 400);
    if (header.text(77, 79) != u"237") throw retorno::outroBanco(u"237"_s, GetNomeBanco());

    TLBTitulo modelo;
    modelo.Cedente.Nome = header.trimmed(47, 76);
    modelo.Cedente.ContaBancaria.Banco.SetCodigo(header.text(77, 79));
    remessa.DataArquivo = header.dateDDMMYY(95);
    remessa.NumeroArquivo = int(integerValue(header.trimmed(109, 113)));

    // Carteira, agency, account, SeuNumero and NossoNumero are read at the positions where
    // detailBradesco writes them, so a change on one side concerns the other. The document number
    // differs: it is sent at 111-120 and comes back at 117-126.
    lerDetalhesCnab400(remessa, linhas, u'1', modelo, [this](TLBTitulo& t, const ReturnRecord& r) {
        TRLContaBancaria& conta = t.Cedente.ContaBancaria;
        t.Cedente.TipoInscricao = tipoInscricao(r.text(2, 3), u"01"_s, u"02"_s);
        t.Cedente.NumeroCPFCGC = r.text(4, 17);
        conta.CodigoAgencia = r.text(25, 29);
        conta.NumeroConta = r.text(30, 36);
        conta.DigitoConta = r.text(37, 37);
        t.SeuNumero = r.text(38, 62);
        t.NumeroDocumento = r.text(117, 126);
        t.NossoNumero = r.text(71, 81);
        t.Carteira = r.text(22, 24);
        t.OcorrenciaOriginal = r.text(109, 110);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        t.TipoOcorrencia = ocorrenciaCnab400Bradesco(r.number(109, 110));
        const QString motivo = r.text(319, 320);
        // With "00" both motive fields stay unset. Otherwise the raw digits and the text are
        // stored apart, unlike Caixa, where the text takes the place of the code.
        if (motivo != u"00") {
            t.MotivoRejeicaoComando = motivo;
            const QString texto = returnText(ReturnTexts::Motivo237, integerValue(motivo));
            // A code missing from the table still gets a description: 77 without a text would read
            // "77-Outros motivos".
            t.DescricaoMotivoRejeicaoComando = texto.isEmpty() ? motivo + u"-Outros motivos"_s : texto;
        }
        t.DataOcorrencia = r.dateDDMMYY(111);
        // Zeros mean no due date, and the field keeps what the model had. Otherwise the two-digit
        // year is placed in the 2000s.
        if (r.text(147, 152) != u"000000") t.DataVencimento = r.dateDDMMYY2000(147);
        t.DataCredito = r.dateDDMMYY(296);
        t.ValorDocumento = r.amount(153, 165);
        t.ValorDespesaCobranca = r.amount(176, 188);
        t.ValorOutrasDespesas = r.amount(189, 201);
        t.ValorIOF = r.amount(215, 227);
        t.ValorAbatimento = r.amount(228, 240);
        t.ValorDesconto = r.amount(241, 253);
        t.ValorRecebido = r.amount(254, 266);
        t.ValorMoraJuros = r.amount(267, 279);
        t.ValorOutrosCreditos = r.amount(280, 292);
    });
    return true;
}

QString TLBanco237::VerificaOcorrenciaOriginal(const QString& codigo) const {
    return textoDoCodigo(ReturnTexts::Ocorrencia237, codigo);
}
