// Billing (invoice and instalments) and the means of payment.
#include "nfe/model/nfew.h"

#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

// Opens cobr when the invoice has a number or a positive amount, or when there is an instalment.
// The invoice part repeats the test in GerarFat and must change along with it, or cobr could open
// empty or drop a filled fat.
void TNFeW::GerarCobr() {
    const TCobr& c = NFe.cobr;
    const Currency zero;
    if (c.fat.nFat.trimmed().isEmpty() && !(c.fat.vOrig > zero) && !(c.fat.vDesc > zero) && !(c.fat.vLiq > zero) &&
        c.dup.Count() == 0)
        return;
    Gerador.EscreverGrupo(u"cobr"_s, u"Y01"_s);
    GerarFat();
    GerarDup();
    Gerador.EscreverGrupo(u"/cobr"_s);
}

// Has its own guard because cobr may be open for instalments alone; then this writes nothing.
// Amounts count when greater than zero, so a negative one does not open the group.
void TNFeW::GerarFat() {
    const TFat& f = NFe.cobr.fat;
    const Currency zero;
    if (f.nFat.trimmed().isEmpty() && !(f.vOrig > zero) && !(f.vDesc > zero) && !(f.vLiq > zero)) return;
    // The && binds tighter than the ?:, so the fields are mandatory when the option is on and the
    // layout is 4.00 or later; in other cases they are optional.
    const int ocorrencia = Opcoes.CamposFatObrigatorios && desde(4.00) ? 1 : 0;
    Gerador.EscreverGrupo(u"fat"_s, u"Y02"_s);
    Gerador.EscreverCampo(T::tcTexto, u"Y03"_s, u"nFat"_s, 1, 60, ocorrencia, f.nFat, u"Número da fatura"_s);
    EscreverValor(u"Y04"_s, u"vOrig"_s, f.vOrig, u"Valor Original da Fatura"_s, ocorrencia);
    EscreverValor(u"Y05"_s, u"vDesc"_s, f.vDesc, u"Valor do desconto"_s, ocorrencia);
    EscreverValor(u"Y06"_s, u"vLiq"_s, f.vLiq, u"Valor Líquido da Fatura"_s, ocorrencia);
    Gerador.EscreverGrupo(u"/fat"_s);
}

void TNFeW::GerarDup() {
    const TDupCollection& dups = NFe.cobr.dup;
    // Number and due date of an instalment become mandatory from layout 4.00 on.
    const int ocorrencia = desde(4.00) ? 1 : 0;
    for (qsizetype i = 0; i < dups.Count(); ++i) {
        const TDupCollectionItem& d = dups.Items(i);
        Gerador.EscreverGrupo(u"dup"_s, u"Y07"_s);
        Gerador.EscreverCampo(T::tcTexto, u"Y08"_s, u"nDup"_s, 1, 60, ocorrencia, d.nDup, u"Número da duplicata"_s);
        Gerador.EscreverCampo(T::tcData, u"Y09"_s, u"dVenc"_s, 10, 10, ocorrencia, d.dVenc, u"Data de vencimento"_s);
        EscreverValor(u"Y10"_s, u"vDup"_s, d.vDup, u"Valor da duplicata"_s);
        Gerador.EscreverGrupo(u"/dup"_s);
    }
    // The check runs after the loop, so instalments beyond 120 are reported but are in the XML.
    alertarMaximo(u"Y07"_s, u"dup"_s, dups.Count(), 120, u"Numero do item"_s);
}

// The nesting depends on the layout. From 4.00 on a single pag holds one detPag per payment and
// the change; before that each payment is a pag of its own. Two payments give pag(detPag, detPag,
// vTroco) or pag, pag. With no payments, 4.00 still opens and closes pag, while older layouts
// write nothing.
void TNFeW::GerarPag() {
    const TpagCollection& pagamentos = NFe.pag;
    const bool v400 = desde(4.00);
    if (v400) Gerador.EscreverGrupo(u"pag"_s, u"YA01"_s);
    for (qsizetype i = 0; i < pagamentos.Count(); ++i) {
        const TpagCollectionItem& p = pagamentos.Items(i);
        if (v400) {
            Gerador.EscreverGrupo(u"detPag"_s, u"YA01a"_s);
            Gerador.EscreverCampo(T::tcTexto, u"YA01b"_s, u"indPag"_s, 1, 1, 0, IndpagToStr(p.indPag),
                                  u"Indicador da forma de pagamento"_s);
        } else {
            Gerador.EscreverGrupo(u"pag"_s, u"YA01"_s);
        }
        Gerador.EscreverCampo(T::tcTexto, u"YA02"_s, u"tPag"_s, 2, 2, 1, FormaPagamentoToStr(p.tPag),
                              u"Forma de Pagamento"_s);
        EscreverValor(u"YA03"_s, u"vPag"_s, p.vPag, u"Valor do Pagamento"_s);
        const bool cartao = p.tPag == TdfFormaPagamento::fpCartaoCredito || p.tPag == TdfFormaPagamento::fpCartaoDebito;
        // Card details belong to credit and debit cards, and need either a CNPJ or a known
        // integration type. The type is mandatory inside the group, even if the CNPJ alone opened
        // it.
        if (cartao && (!p.CNPJ.isEmpty() || p.tpIntegra != TdfTipoIntegracao::tpiNaoInformado)) {
            Gerador.EscreverGrupo(u"card"_s, u"YA04"_s);
            Gerador.EscreverCampo(T::tcTexto, u"YA04a"_s, u"tpIntegra"_s, 1, 1, 1, TipoIntegracaoToStr(p.tpIntegra),
                                  u"Tipo de Integração para pagamento"_s);
            // Brand and authorisation are tied to the CNPJ: without it they are left out, even
            // when filled.
            if (!p.CNPJ.isEmpty()) {
                Gerador.EscreverCampo(T::tcTexto, u"YA05"_s, u"CNPJ"_s, 14, 14, 0, p.CNPJ, u"CNPJ(MF)"_s);
                Gerador.EscreverCampo(T::tcTexto, u"YA06"_s, u"tBand"_s, 2, 2, 0, BandeiraCartaoToStr(p.tBand),
                                      u"Bandeira da Operadora de Cartão"_s);
                Gerador.EscreverCampo(T::tcTexto, u"YA07"_s, u"cAut"_s, 1, 20, 0, p.cAut, u"Número da Autorização"_s);
            }
            Gerador.EscreverGrupo(u"/card"_s);
        }
        // Must mirror the opening choice at the top of the loop, or the groups would not balance.
        Gerador.EscreverGrupo(v400 ? u"/detPag"_s : u"/pag"_s);
    }
    if (v400) {
        EscreverValor(u"YA09"_s, u"vTroco"_s, pagamentos.vTroco, u"Valor do Pagamento"_s, 0);
        Gerador.EscreverGrupo(u"/pag"_s);
    }
    // The limit is on the number of payments, which in 4.00 are the detPag groups and not pag.
    alertarMaximo(u"YA01"_s, u"pag"_s, pagamentos.Count(), 100, {});
}
