/*
 * Fills the item half of an NF-e from a loaded sales document: one det per document row, then the
 * figures that depend on all the rows. MontarItens walks the rows once; each pass copies the
 * product data, feeds the approximate-tax sum, fills the taxes and, for marker "C", adds to a
 * running Partilha. Totals, transport, payment and free text follow the loop, with the totals
 * ahead of the payment because the payment takes vNF. MontarCabecalho has to run first: it answers
 * the marker, and nfe.Emit.CRT must be set by the time the taxes are filled.
 */
#include "nfe/model/docvalidators.h"
#include "nfe/model/impostosdoitem.h"
#include "nfe/model/nfe.h"
#include "nfe/model/paymentcodes.h"
#include "nfe/model/totaisnota.h"
#include "nfe/screens/impostoaproximado.h"
#include "nfe/screens/nfedocumento.h"
#include "nfe/screens/nfemontagem.h"
#include "nfe/screens/sonumeros.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Running sums over the items of one note, which totais copies into ICMSTot; they stay zero when
// no item is shared.
struct Partilha {
    Currency fcp, destino, remetente;
};

// Interstate sale to a final consumer: the ICMS of the difference of rates
// is shared between the states by the year of the note.
void partilhar(TICMSUFDest& uf, const DocumentRow& item, int ano, Partilha& somas) {
    const Currency base = item.money(u"ITE_BASEICMS"_s);
    // ITE_INTERNA goes out as the interstate rate pICMSInter and ITE_DESTINO as the destination
    // state's rate; ITE_FUNPOBR is a percentage of the same base.
    const Currency interna = item.money(u"ITE_INTERNA"_s), destino = item.money(u"ITE_DESTINO"_s),
                   pobreza = item.money(u"ITE_FUNPOBR"_s);
    uf.vBCUFDest = base;
    uf.pFCPUFDest = pobreza;
    uf.pICMSUFDest = destino;
    uf.pICMSInter = interna;
    // The destination's percentage of the difference. A year before 2016 gives zero, which leaves
    // the whole difference with the sender's state.
    uf.pICMSInterPart = ano >= 2019   ? Currency(100)
                        : ano == 2018 ? Currency(80)
                        : ano == 2017 ? Currency(60)
                        : ano == 2016 ? Currency(40)
                                      : Currency();
    // Base 1000.00 with rates 18 and 12 gives 180 - 120 = 60; in 2018 the destination gets 60 /
    // 100 * 80 = 48 and the sender's state (100 - 80) * 60 / 100 = 12. The FCP amount is worked
    // out on the full base and takes no part in the split.
    const Currency diferenca = destino * base / 100 - interna * base / 100;
    uf.vFCPUFDest = pobreza * base / 100;
    uf.vICMSUFDest = diferenca / 100 * uf.pICMSInterPart;
    uf.vICMSUFRemet = (Currency(100) - uf.pICMSInterPart) * diferenca / 100;
    somas.fcp += uf.vFCPUFDest;
    somas.destino += uf.vICMSUFDest;
    somas.remetente += uf.vICMSUFRemet;
}

void produto(TDetCollectionItem& det, const DocumentRow& item, const QString& ufEmitente) {
    QString complemento = item.text(u"ITE_COMPLEMENTO"_s);
    // The complement becomes a single line: CR and LF are dropped with no space put in their
    // place.
    det.infAdProd = complemento.remove(u'\r').remove(u'\n');
    TProd& prod = det.prod;
    prod.SetCFOP(item.text(u"CFO_CODIGO"_s));
    prod.cProd = item.text(u"PRO_CODIGO"_s);
    prod.xProd = item.text(u"PRO_DESCRICAO"_s);
    // Commercial and taxable quantity, unit and price are kept equal, so a change to one side has
    // to reach the other.
    prod.qCom = prod.qTrib = item.money(u"ITE_QUANTIDADE"_s).rounded(4);
    prod.uCom = prod.uTrib = item.text(u"ITE_UNIDADE"_s);
    prod.vUnCom = prod.vUnTrib = Decimal10::fromCurrency(item.money(u"ITE_UNITARIO"_s).rounded(4));
    prod.vProd = item.money(u"ITE_TOTAL"_s).rounded(4);
    prod.NCM = item.trimmed(u"ITE_NCM"_s);
    if (!item.trimmed(u"P_CODCEST"_s).isEmpty()) prod.CEST = item.text(u"P_CODCEST"_s);
    prod.vDesc = item.money(u"ITE_DESCONTO"_s).rounded(4);
    prod.vFrete = item.money(u"ITE_FRETE"_s).rounded(4);
    prod.vOutro = item.money(u"ITE_OUTRAS"_s).rounded(4);
    prod.indTot = TdfIndicadorTotal::itSomaTotalNFe;
    prod.cEAN = prod.cEANTrib = gtinDaNota(item.text(u"P_CODBARRAS"_s));
    const QString anp = item.trimmed(u"P_CODIGOANP"_s);
    // The fuel group is touched only for a product with an ANP code. A code that is not a number
    // is stored as 0.
    if (!anp.isEmpty()) {
        bool ok = false;
        const int codigo = anp.toInt(&ok);
        prod.comb.cProdANP = ok ? codigo : 0;
        prod.comb.UFcons = ufEmitente;
        if (!item.value(u"ANP_DESCRICAO"_s).isNull()) prod.comb.descANP = item.trimmed(u"ANP_DESCRICAO"_s);
    }
}

// The totals as the authority sums them from the items, with the
// interstate-sharing sums.
void totais(TNFe& nfe, const Partilha& partilha) {
    // Has to come before the three assignments below, which replace whatever it left in the
    // sharing fields.
    SomarTotais(nfe);
    TICMSTot& tot = nfe.total.ICMSTot;
    tot.vFCPUFDest = partilha.fcp;
    tot.vICMSUFDest = partilha.destino;
    tot.vICMSUFRemet = partilha.remetente;
}

void transporte(TNFe& nfe, const DocumentRow& o) {
    const QString modalidade = o.trimmed(u"ONF_FRETEPOR"_s);
    static const QStringList codigos{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"9"_s};
    bool ok = false;
    const TdfModalidadeFrete frete = StrToModFrete(ok, modalidade);
    // Both tests must pass. A blank or unlisted code falls back to freight on the issuer's
    // account, and the carrier is still filled in below.
    nfe.transp.modFrete = ok && codigos.contains(modalidade) ? frete : TdfModalidadeFrete::mfContaEmitente;
    if (modalidade == u"9"_s) return;
    TTransporta& t = nfe.transp.transporta;
    t.CNPJCPF = SoNumeros(o.text(u"ONF_CNPJCPF"_s));
    t.xNome = o.text(u"ONF_TRANSP"_s);
    t.IE = SoNumeros(o.text(u"ONF_INSCREST"_s));
    t.xEnder = o.text(u"ONF_ENDERE"_s);
    t.xMun = o.text(u"ONF_MUNICIPIO"_s);
    t.UF = o.text(u"ONF_UFTR"_s);
    nfe.transp.veicTransp.placa = SoNumeros(o.text(u"ONF_PLACAV"_s));
    nfe.transp.veicTransp.UF = o.text(u"ONF_UFV"_s);
    // Emptied first so that the note carries exactly one volume entry, holding the document's
    // figures.
    nfe.transp.vol.Clear();
    TVolCollectionItem& vol = nfe.transp.vol.Add();
    vol.esp = o.text(u"ONF_ESPECIE"_s);
    vol.marca = o.text(u"ONF_MARCA"_s);
    // The model takes a whole count, so the quantity is rounded before the cast: 2.6 becomes 3,
    // where a bare cast would cut it to 2.
    vol.qVol = int(o.money(u"ONF_QTDE"_s).rounded(0).whole());
    vol.pesoL = o.money(u"ONF_PESOLIQ"_s).rounded(4);
    vol.pesoB = o.money(u"ONF_PESOBR"_s).rounded(4);
}

// A devolution or a complement charges nothing; any other note, typed here
// or brought in from another document (which may keep no kind of note), is
// paid by its own payment form.
void pagamento(TNFe& nfe, const NFeDocumento& doc) {
    TpagCollectionItem& pag = nfe.pag.Add();
    const int tipoNFe = int(doc.formaPagamento.integer(u"FPG_TIPONFE"_s));
    const int tipoNota = int(doc.orca.integer(u"ORC_TIPONOTA"_s));
    if (tipoNota != 2 && tipoNota != 4) {
        static const QList<int> codigos{1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 90, 99};
        bool ok = false;
        // A form outside the list is sent as 1. The code is padded to two digits, so 3 becomes
        // "03".
        const QString codigo = QString::number(codigos.contains(tipoNFe) ? tipoNFe : 1).rightJustified(2, u'0');
        pag.tPag = StrToFormaPagamento(ok, codigo);
        // One entry pays the whole note, so totais must have summed vNF before this runs.
        pag.vPag = nfe.total.ICMSTot.vNF;
    } else {
        pag.tPag = TdfFormaPagamento::fpSemPagamento;
        pag.vPag = Currency();
    }
    if (tipoNFe == 3 || tipoNFe == 4 || tipoNFe == 10) pag.tpIntegra = TdfTipoIntegracao::tpiPagNaoIntegrado;
}

}  // namespace

// Appends to nfe.det and nfe.pag without clearing them, so both should come in empty. Nothing here
// catches what the tax table throws: nfe then keeps the items added so far and is incomplete.
void MontarItens(TNFe& nfe, const NFeDocumento& doc, const QString& marcador, TabelaIbpt& ibpt) {
    const bool devolucao = doc.orca.integer(u"ORC_TIPONOTA"_s) == 4;
    // The sharing year comes from the document's date, not from the moment of emission.
    const int ano = doc.orca.date(u"ORC_DATA"_s).year();
    ImpostoAproximado aproximado(doc.empresaRow.money(u"EMP_ALSIMPLES"_s));
    const RegimeDoEmitente emitente{nfe.Emit.CRT, doc.empresaRow.text(u"EMP_SIMPLES"_s) == u"1"_s,
                                    doc.empresaRow.money(u"EMP_PIS"_s), doc.empresaRow.money(u"EMP_COFINS"_s)};
    Partilha partilha;
    int numero = 0;
    for (const DocumentRow& item : doc.itens) {
        TDetCollectionItem& det = nfe.det.Add();
        det.prod.nItem = ++numero;
        produto(det, item, doc.empresaRow.text(u"EMP_UF"_s));
        aproximado.somar(ibpt.ler(item.trimmed(u"ITE_NCM"_s)));
        // On a devolution the row's whole IPI is reported as returned IPI, at 100 percent of the
        // goods.
        if (devolucao && item.money(u"ITE_IPI"_s) > Currency()) {
            det.pDevol = Currency(100);
            det.vIPIDevol = item.money(u"ITE_IPI"_s);
        }
        // Reads det.prod, so produto must have filled it already.
        PreencherImpostos(det.imposto, det.prod, ImpostosDaLinha(item), emitente, devolucao);
        if (marcador == u"C"_s) partilhar(det.imposto.ICMSUFDest, item, ano, partilha);
    }
    totais(nfe, partilha);
    transporte(nfe, doc.orca);
    pagamento(nfe, doc);
    QString informacoes;
    // The approximate-tax line goes ahead of the document's own notes, each ended by CRLF; with
    // both empty, infCpl is set to an empty text.
    const QString linha = aproximado.linha(doc.orca.money(u"ONF_TOTAL"_s));
    if (!linha.isEmpty()) informacoes += linha + u"\r\n"_s;
    const QString observacoes = doc.orca.text(u"ONF_OBS"_s);
    if (!observacoes.isEmpty()) informacoes += observacoes + u"\r\n"_s;
    nfe.infAdic.infCpl = informacoes;
}
