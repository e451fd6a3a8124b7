/*
 * Writes the runs of CNAB 400 fields that banks have in common, leaving gaps for each bank's own
 * fields. The header routine returns a finished record and calls back for the gaps. The three
 * detail routines work on a record the bank is building and must run in the order charge, amounts,
 * payer, with the bank filling the positions between them.
 */
#include "boleto/lb/registroscnab400.h"

#include "boleto/lb/remessacnab.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

// `conta` must fill exactly 27 to 46 and `complemento` exactly 101 to 394. If either stops short
// or runs over, the next field throws std::logic_error.
QString cabecalhoCnab400(const TLBTitulo& primeiro, const QString& nomeBanco, const QDate& data,
                         const std::function<void(CnabRecord&)>& conta,
                         const std::function<void(CnabRecord&)>& complemento) {
    CnabRecord header(400);
    header.put(1, 11, u"01REMESSA01"_s).text(12, 26, u"COBRANCA"_s);
    conta(header);
    header.text(47, 76, primeiro.Cedente.Nome)
        .put(77, 79, bancoDoTitulo(primeiro))
        .text(80, 94, nomeBanco)
        .put(95, 100, ddmmyy(data));
    complemento(header);
    return header.put(395, 400, u"000001"_s).finished();
}

// Starts at 109, so the bank must have filled 1 to 108, and ends at 156; positions 157 to 160 are
// the bank's to write before valoresCnab400. Both callbacks must return exactly two characters.
void cobrancaCnab400(CnabRecord& detail, const TLBTitulo& titulo, CodigoCnab400 ocorrencia, CodigoCnab400 especie) {
    detail.put(109, 110, ocorrencia(titulo))
        .text(111, 120, titulo.NumeroDocumento)
        .put(121, 126, ddmmyy(titulo.DataVencimento))
        .put(127, 139, valorCnab(titulo.ValorDocumento, 13))
        .put(140, 142, bancoDoTitulo(titulo))
        .zeros(143, 147)
        .put(148, 149, especie(titulo))
        .put(150, 150, aceiteCnab(titulo.AceiteDocumento))
        .put(151, 156, ddmmyy(titulo.DataDocumento));
}

void valoresCnab400(CnabRecord& detail, const TLBTitulo& titulo) {
    detail.put(161, 173, valorCnab(titulo.ValorMoraJuros, 13))
        .put(174, 179, ddmmyy(titulo.DataDesconto))
        .put(180, 192, valorCnab(titulo.ValorDesconto, 13))
        .put(193, 205, valorCnab(titulo.ValorIOF, 13))
        .put(206, 218, valorCnab(titulo.ValorAbatimento, 13));
}

// `larguraNome` must lie between 1 and 40. With 37 the name takes 235 to 271 and the blanks 272 to
// 274.
void sacadoCnab400(CnabRecord& detail, const TRLPessoa& sacado, int larguraNome) {
    detail.put(219, 220, inscricaoCnab400(sacado.TipoInscricao))
        .number(221, 234, sacado.NumeroCPFCGC)
        .text(235, 234 + larguraNome, sacado.Nome);
    // At the full 40 there is nothing to fill, and blanks(275, 274) would be refused as a field
    // that ends before it starts.
    if (larguraNome < 40) detail.blanks(235 + larguraNome, 274);
    detail.text(275, 314, enderecoSacado(sacado.Endereco))
        .text(315, 326, sacado.Endereco.Bairro)
        .put(327, 334, cepSacado(sacado))
        .text(335, 349, sacado.Endereco.Cidade)
        .put(350, 351, ufSacado(sacado.Endereco));
}
