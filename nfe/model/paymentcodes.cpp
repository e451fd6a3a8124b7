/*
 * Translates payment enums to and from the codes used in the XML, and to readable names. Each enum
 * has one table of codes that serves both directions, so writing and reading cannot drift apart.
 * Means of payment and card brand have a second table of names, used for output only. The public
 * functions just choose the table and leave the search to the EnumeradoToStr and StrToEnumerado
 * templates. A new enumerator needs a row in each table of its enum.
 */
#include "nfe/model/paymentcodes.h"

#include "nfe/model/enumerado.h"

namespace {

// The codes have gaps, so they cannot be computed from the enum position: fpValeAlimentacao is the
// sixth enumerator but has code 10. Codes are text because the leading zero is part of them.
constexpr CodigoEnumerado<TdfFormaPagamento> formaPagamento[] = {
    {u"01", TdfFormaPagamento::fpDinheiro},        {u"02", TdfFormaPagamento::fpCheque},
    {u"03", TdfFormaPagamento::fpCartaoCredito},   {u"04", TdfFormaPagamento::fpCartaoDebito},
    {u"05", TdfFormaPagamento::fpCreditoLoja},     {u"10", TdfFormaPagamento::fpValeAlimentacao},
    {u"11", TdfFormaPagamento::fpValeRefeicao},    {u"12", TdfFormaPagamento::fpValePresente},
    {u"13", TdfFormaPagamento::fpValeCombustivel}, {u"14", TdfFormaPagamento::fpDuplicataMercantil},
    {u"15", TdfFormaPagamento::fpBoletoBancario},  {u"90", TdfFormaPagamento::fpSemPagamento},
    {u"99", TdfFormaPagamento::fpOutro},
};
// Holds one row for each of the thirteen enumerators, like the code table above.
constexpr CodigoEnumerado<TdfFormaPagamento> formaPagamentoNome[] = {
    {u"Dinheiro", TdfFormaPagamento::fpDinheiro},
    {u"Cheque", TdfFormaPagamento::fpCheque},
    {u"Cartão de Crédito", TdfFormaPagamento::fpCartaoCredito},
    {u"Cartão de Débito", TdfFormaPagamento::fpCartaoDebito},
    {u"Crédito Loja", TdfFormaPagamento::fpCreditoLoja},
    {u"Vale Alimentação", TdfFormaPagamento::fpValeAlimentacao},
    {u"Vale Refeição", TdfFormaPagamento::fpValeRefeicao},
    {u"Vale Presente", TdfFormaPagamento::fpValePresente},
    {u"Vale Combustível", TdfFormaPagamento::fpValeCombustivel},
    {u"Duplicata Mercantil", TdfFormaPagamento::fpDuplicataMercantil},
    {u"Boleto Bancário", TdfFormaPagamento::fpBoletoBancario},
    {u"Sem Pagamento", TdfFormaPagamento::fpSemPagamento},
    {u"Outro", TdfFormaPagamento::fpOutro},
};
// These codes overlap with those of the means of payment: 03 is American Express here but credit
// card there. A code has meaning only together with its own table.
constexpr CodigoEnumerado<TdfBandeiraCartao> bandeira[] = {
    {u"01", TdfBandeiraCartao::bcVisa},
    {u"02", TdfBandeiraCartao::bcMasterCard},
    {u"03", TdfBandeiraCartao::bcAmericanExpress},
    {u"04", TdfBandeiraCartao::bcSorocred},
    {u"05", TdfBandeiraCartao::bcDinersClub},
    {u"06", TdfBandeiraCartao::bcElo},
    {u"07", TdfBandeiraCartao::bcHipercard},
    {u"08", TdfBandeiraCartao::bcAura},
    {u"09", TdfBandeiraCartao::bcCabal},
    {u"99", TdfBandeiraCartao::bcOutros},
};
constexpr CodigoEnumerado<TdfBandeiraCartao> bandeiraNome[] = {
    {u"Visa", TdfBandeiraCartao::bcVisa},
    {u"MasterCard", TdfBandeiraCartao::bcMasterCard},
    {u"AmericanExpress", TdfBandeiraCartao::bcAmericanExpress},
    {u"Sorocred", TdfBandeiraCartao::bcSorocred},
    {u"Diners Club", TdfBandeiraCartao::bcDinersClub},
    {u"Elo", TdfBandeiraCartao::bcElo},
    {u"Hipercard", TdfBandeiraCartao::bcHipercard},
    {u"Aura", TdfBandeiraCartao::bcAura},
    {u"Cabal", TdfBandeiraCartao::bcCabal},
    {u"Outros", TdfBandeiraCartao::bcOutros},
};
// The not-informed state has a row of its own, so all three enumerators take part in the
// conversion both ways.
constexpr CodigoEnumerado<TdfTipoIntegracao> tdfTipoIntegracaoTabela[] = {
    {u"", TdfTipoIntegracao::tpiNaoInformado},
    {u"1", TdfTipoIntegracao::tpiPagIntegrado},
    {u"2", TdfTipoIntegracao::tpiPagNaoIntegrado},
};

}  // namespace

QString FormaPagamentoToStr(TdfFormaPagamento t) { return EnumeradoToStr<TdfFormaPagamento>(t, formaPagamento); }
// The caller's ok goes straight to the lookup, which reports its outcome there; check it before
// relying on the returned enumerator.
TdfFormaPagamento StrToFormaPagamento(bool& ok, QStringView s) {
    return StrToEnumerado<TdfFormaPagamento>(ok, s, formaPagamento);
}
QString BandeiraCartaoToStr(TdfBandeiraCartao t) { return EnumeradoToStr<TdfBandeiraCartao>(t, bandeira); }
TdfBandeiraCartao StrToBandeiraCartao(bool& ok, QStringView s) {
    return StrToEnumerado<TdfBandeiraCartao>(ok, s, bandeira);
}
QString TipoIntegracaoToStr(TdfTipoIntegracao t) {
    return EnumeradoToStr<TdfTipoIntegracao>(t, tdfTipoIntegracaoTabela);
}
TdfTipoIntegracao StrToTipoIntegracao(bool& ok, QStringView s) {
    return StrToEnumerado<TdfTipoIntegracao>(ok, s, tdfTipoIntegracaoTabela);
}

// The result is for display. StrToFormaPagamento searches the code table, so a name such as
// Dinheiro cannot be read back with it.
QString FormaPagamentoToDescricao(TdfFormaPagamento t) {
    return EnumeradoToStr<TdfFormaPagamento>(t, formaPagamentoNome);
}
QString BandeiraCartaoToDescStr(TdfBandeiraCartao t) { return EnumeradoToStr<TdfBandeiraCartao>(t, bandeiraNome); }
