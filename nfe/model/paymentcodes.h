/*
 * Declares three payment enums with the functions that convert them to and from XML codes, plus
 * display names for two of them. The StrTo functions return the enumerator and report through ok,
 * while the ToStr functions take just the value.
 */
#pragma once
// Payment codes of the NF-e pag group: means of payment, card brand and
// card integration.

#include <QString>
#include <QStringView>

// The numeric values carry no meaning outside the program; the XML code comes from
// FormaPagamentoToStr, not from a cast.
enum class TdfFormaPagamento {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpDuplicataMercantil,
    fpBoletoBancario,
    fpSemPagamento,
    fpOutro
};
QString FormaPagamentoToStr(TdfFormaPagamento t);
TdfFormaPagamento StrToFormaPagamento(bool& ok, QStringView s);

enum class TdfBandeiraCartao {
    bcVisa,
    bcMasterCard,
    bcAmericanExpress,
    bcSorocred,
    bcDinersClub,
    bcElo,
    bcHipercard,
    bcAura,
    bcCabal,
    bcOutros
};
QString BandeiraCartaoToStr(TdfBandeiraCartao t);
TdfBandeiraCartao StrToBandeiraCartao(bool& ok, QStringView s);

enum class TdfTipoIntegracao { tpiNaoInformado, tpiPagIntegrado, tpiPagNaoIntegrado };
QString TipoIntegracaoToStr(TdfTipoIntegracao t);
TdfTipoIntegracao StrToTipoIntegracao(bool& ok, QStringView s);

// Names printed on the consumer DANFE.
QString FormaPagamentoToDescricao(TdfFormaPagamento t);
QString BandeiraCartaoToDescStr(TdfBandeiraCartao t);
