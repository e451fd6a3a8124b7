/*
 * Builds the printable texts of one title as a hash, in one pass: the codes the bank computes come
 * first, then payee, dates and amounts, instruction lines, payer and guarantor. The title is only
 * read, and the bank object comes from the boleto. Missing dates and blank address parts become
 * empty text through the local helpers, whereas a payer without a CEP ends the whole call with a
 * BoletoError.
 */
#include "boleto/engine/camposimpressos.h"

#include "boleto/engine/cnabcampos.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/clock/shopclock.h"
#include "platform/text/cep.h"
#include "platform/text/currency.h"

#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A missing date prints nothing rather than the day dates count from.
QString data(const QDate& d) { return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString(); }

// The label stands in front of the guarantor's number. pOutras leaves the switch and shares the
// final return with any value outside the enum.
QString tipoDocumento(TZEDuPessoa pessoa) {
    switch (pessoa) {
    case TZEDuPessoa::pFisica:
        return u"CPF: "_s;
    case TZEDuPessoa::pJuridica:
        return u"CNPJ: "_s;
    case TZEDuPessoa::pOutras:
        break;
    }
    return u"DOC.: "_s;
}

// Joins the parts with single blanks after trimming each one, so {"Rua A", "", "10 "} gives "Rua A
// 10" with no double gap.
QString unirPreenchidos(const QStringList& partes) {
    QStringList preenchidas;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty()) preenchidas << p.trimmed();
    return preenchidas.join(u' ');
}

// A CEP as printed ("01234-567"); a text that holds none is printed as it is.
QString cepImpresso(const QString& cep) {
    const QString impresso = printedCep(cep);
    return impresso.isEmpty() ? cep : impresso;
}

// "street number complement - district, city / UF - CEP", each separator
// only before a part there is: a billing street alone ends in no comma.
template <typename Pessoa>
QString endereco(const Pessoa& p, const QString& cep) {
    // Each part carries the separator that goes in front of it, so a missing part takes its own
    // separator away. Street "Rua A 10", no district, city "Santos" and UF "SP" give "Rua A 10,
    // Santos / SP".
    const std::pair<QString, const char16_t*> partes[] = {
        {unirPreenchidos({p.Logradouro, p.Numero, p.Complemento}), u""},
        {p.Bairro.trimmed(), u" - "},
        {p.Cidade.trimmed(), u", "},
        {p.UF.trimmed(), u" / "},
        {cep.trimmed(), u" - "}};
    QString texto;
    for (const auto& [parte, separador] : partes) {
        if (parte.isEmpty()) continue;
        // The first part present gets no separator, even when it is not the street.
        if (!texto.isEmpty()) texto += QString::fromUtf16(separador);
        texto += parte;
    }
    return texto;
}

}  // namespace

QHash<QString, QString> camposImpressos(TZEDuBoleto& boleto, const TZEDuTitulo& titulo) {
    TZEDuBanco& banco = boleto.Banco();
    const TZEDuCedente& cedente = boleto.Cedente();
    QHash<QString, QString> c;

    c[u"NossoNumero"_s] = banco.MontarCampoNossoNumero(titulo);
    c[u"CodigoCedente"_s] = banco.MontarCampoCodigoCedente(titulo);
    c[u"Carteira"_s] = banco.MontarCampoCarteira(titulo);
    c[u"CodigoBarras"_s] = banco.MontarCodigoBarras(titulo);
    // Reads back the bar code stored just above, so that entry must be filled first.
    c[u"LinhaDigitavel"_s] = banco.MontarLinhaDigitavel(c[u"CodigoBarras"_s], titulo);

    // Bank 1 with digit 9 prints "001-9"; a digit above 9 prints as X.
    c[u"NumeroBanco"_s] =
        ZerosAEsquerda(banco.Numero(), 3) + u'-' + (banco.Digito() > 9 ? u"X"_s : QString::number(banco.Digito()));
    const bool fisica = cedente.TipoInscricao == TZEDuPessoaCedente::pFisica;
    c[u"Beneficiario"_s] = cedente.Nome + u" - "_s + (fisica ? u"CPF: "_s : u"CNPJ: "_s) + cedente.CNPJCPF();
    c[u"EnderecoBeneficiario"_s] =
        unirPreenchidos({cedente.Logradouro, cedente.NumeroRes, cedente.Complemento, cedente.Bairro, cedente.Cidade,
                         cedente.UF, cepImpresso(cedente.CEP)});
    c[u"LocalPagamento"_s] = titulo.LocalPagamento;

    // A zero or negative amount leaves ValorDocumento blank, while ValorComprovante is formatted
    // whatever the amount.
    const bool comValor = titulo.ValorDocumento() > Currency(0);
    c[u"Vencimento"_s] = data(titulo.Vencimento());
    c[u"ValorComprovante"_s] = titulo.ValorDocumento().format(2);  // also 0,00
    c[u"ValorDocumento"_s] = comValor ? titulo.ValorDocumento().format(2) : QString();
    c[u"NumeroDocumento"_s] = titulo.NumeroDocumento;
    c[u"DataDocumento"_s] = data(titulo.DataDocumento);
    c[u"DataProcessamento"_s] =
        data(titulo.DataProcessamento.isValid() ? titulo.DataProcessamento.date() : shopToday());
    c[u"EspecieDoc"_s] = titulo.EspecieDoc;
    c[u"Aceite"_s] = titulo.Aceite == TZEDuAceite::atSim ? u"S"_s : u"N"_s;
    c[u"Especie"_s] = titulo.EspecieMod.trimmed().isEmpty() ? u"R$"_s : titulo.EspecieMod;

    // Works on a copy: the standard sentences are appended after the title's own messages without
    // changing the title.
    QStringList instrucoes = titulo.Mensagem;
    boleto.AdicionarMensagensPadrao(titulo, instrucoes);
    c[u"Instrucoes"_s] = instrucoes.join(u'\n');
    c[u"OrientacoesBanco"_s] = banco.OrientacoesBanco().join(u'\n');

    const TZEDuSacado& sacado = titulo.Sacado;
    c[u"Pagador"_s] = sacado.NomeSacado;
    // cepDoSacado throws when the payer has no CEP; the guarantor's address below is more lenient
    // and prints the CEP text as it stands.
    c[u"EnderecoPagador"_s] = endereco(sacado, printedCep(cepDoSacado(sacado)));
    c[u"CPFCNPJPagador"_s] = sacado.CNPJCPF;
    const TZEDuSacadoAvalista& avalista = sacado.SacadoAvalista;
    // Without a guarantor's name neither key is inserted, so a reader of the hash must accept that
    // they are absent.
    if (!avalista.NomeAvalista.isEmpty()) {
        c[u"Avalista"_s] = avalista.NomeAvalista + u" - "_s + tipoDocumento(avalista.Pessoa) + u' ' + avalista.CNPJCPF;
        c[u"EnderecoAvalista"_s] = endereco(avalista, cepImpresso(avalista.CEP));
    }
    return c;
}
