/*
 * Composes the text that names one payment on the consumer receipt, from the parts selected in
 * DescricaoPagamentos.
 */
#include "nfe/transmission/danfe/nfedanfceclass.h"

#include "nfe/model/nfecobranca.h"

using namespace Qt::StringLiterals;

QString TZEDuNFeDANFCEClass::DescricaoPagamento(const TpagCollectionItem& pagamento) const {
    QString bandeira;
    QString autorizacao;
    const bool cartao =
        pagamento.tPag == TdfFormaPagamento::fpCartaoCredito || pagamento.tPag == TdfFormaPagamento::fpCartaoDebito;
    // Brand and authorization are filled just for integrated card payments. For others they stay
    // empty, though a selected brand part still adds its space.
    if (cartao && pagamento.tpIntegra == TdfTipoIntegracao::tpiPagIntegrado) {
        bandeira = BandeiraCartaoToDescStr(pagamento.tBand);
        autorizacao = u"- Aut: "_s + pagamento.cAut;
    }
    QString texto;
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaTipo))
        texto += FormaPagamentoToDescricao(pagamento.tPag) + u' ';
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaBandeira)) texto += bandeira + u' ';
    if (DescricaoPagamentos.contains(TDescricaoPagamento::icaAutorizacao)) texto += autorizacao;
    return texto;
}
