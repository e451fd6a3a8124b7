/*
 * Builds an invoice in memory at two depths. preencherNota writes the header, the issuer, the
 * customer and the item lines; preencherNotaCompleta calls it with layout 4.00, then adds taxes to
 * each line and derives the totals and the payment from the line count. Both append to nfe.det or
 * nfe.pag and overwrite other fields without clearing the note, so callers pass a fresh TNFe. The
 * functions are inline because several test sources include the header.
 */
#pragma once
// A sale from a São Paulo company to a Rio de Janeiro customer, filled as
// the emission screen fills it; shared by the writer tests and the bench.

#include "nfe/model/nfe.h"
#include "platform/text/currency.h"

#include <QDateTime>

namespace nfewfixture {

// versao sets the layout the note claims and itens the number of lines; zero or less gives none.
// Taxes, totals, freight and payments keep their defaults, so a test can set just the group it
// examines.
inline void preencherNota(TNFe& nfe, double versao, int itens = 1) {
    nfe.infNFe.versao = versao;
    TIde& ide = nfe.ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.indPag = TdfIndicadorPagamento::ipVista;
    ide.mod = 55;
    ide.serie = 1;
    ide.nNF = 123;
    ide.dEmi = QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30));
    ide.dSaiEnt = QDateTime(QDate(2026, 3, 5), QTime(11, 0, 0));
    ide.hSaiEnt = ide.dSaiEnt;
    ide.tpNF = TdfTipoNFe::tnSaida;
    // Destination, addresses and CFOP must agree: SP to RJ is interstate, which is also what the
    // leading 6 of CFOP 6.102 says.
    ide.idDest = TdfDestinoOperacao::doInterestadual;
    ide.cMunFG = 3550308;
    ide.tpImp = TdfTipoImpressao::tiRetrato;
    ide.tpEmis = TdfTipoEmissao::teNormal;
    ide.tpAmb = TdfTipoAmbiente::taProducao;
    ide.finNFe = TdfFinalidadeNFe::fnNormal;
    ide.indFinal = TdfConsumidorFinal::cfNao;
    ide.indPres = TdfIndicadorPresenca::pcPresencial;
    ide.procEmi = TdfProcessoEmissao::peAplicativoContribuinte;
    ide.verProc = QStringLiteral("Gestao 1.0");

    TEmit& emitente = nfe.Emit;
    emitente.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    emitente.xNome = QStringLiteral("Comércio Exemplo Ltda");
    emitente.xFant = QStringLiteral("Exemplo");
    emitente.enderEmit.xLgr = QStringLiteral("Rua das Flores");
    emitente.enderEmit.nro = QStringLiteral("7");
    emitente.enderEmit.xBairro = QStringLiteral("Centro");
    emitente.enderEmit.cMun = 3550308;
    emitente.enderEmit.xMun = QStringLiteral("São Paulo");
    emitente.enderEmit.UF = QStringLiteral("SP");
    // The postcode is a number, so 01001-000 is stored as 1001000; typing the leading zero would
    // turn the literal into octal.
    emitente.enderEmit.CEP = 1001000;
    emitente.enderEmit.fone = QStringLiteral("(11) 3333-4444");
    emitente.IE = QStringLiteral("110.042.490.114");
    emitente.CRT = TdfCRT::crtRegimeNormal;

    TDest& dest = nfe.dest;
    dest.CNPJCPF = QStringLiteral("12345678909");
    dest.xNome = QStringLiteral("Maria & Filhos");
    dest.enderDest.xLgr = QStringLiteral("Avenida Atlântica");
    dest.enderDest.nro = QStringLiteral("1500");
    dest.enderDest.xCpl = QStringLiteral("Apto 12");
    dest.enderDest.xBairro = QStringLiteral("Copacabana");
    dest.enderDest.cMun = 3304557;
    dest.enderDest.xMun = QStringLiteral("Rio de Janeiro");
    dest.enderDest.UF = QStringLiteral("RJ");
    dest.enderDest.CEP = 22021001;
    dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
    dest.email = QStringLiteral("maria@example.com");

    for (int n = 1; n <= itens; ++n) {
        TProd& prod = nfe.det.Add().prod;
        prod.nItem = n;
        prod.cProd = QStringLiteral("P%1").arg(n);
        prod.cEAN = QStringLiteral("SEM GTIN");
        prod.xProd = QStringLiteral("Caneta azul");
        prod.NCM = QStringLiteral("96081000");
        prod.CEST = QStringLiteral("19.009.00");
        prod.SetCFOP(QStringLiteral("6.102"));
        prod.uCom = QStringLiteral("UN");
        prod.qCom = Currency(10);
        // Quantity, unit price and line value are set separately and nothing here multiplies them,
        // so they must be kept in step: 10 × 1.5 = 15. The parse result is dereferenced unchecked,
        // so the text has to be a valid number.
        prod.vUnCom = *Decimal10::parse(u"1.5");
        prod.vProd = Currency(15);
        prod.cEANTrib = QStringLiteral("SEM GTIN");
        prod.uTrib = QStringLiteral("UN");
        prod.qTrib = Currency(10);
        prod.vUnTrib = *Decimal10::parse(u"1.5");
        prod.indTot = TdfIndicadorTotal::itSomaTotalNFe;
    }
}

// The same sale with its taxes, totals, carrier and payment: a note that
// writes without alerts and passes the schema of layout 4.00.
inline void preencherNotaCompleta(TNFe& nfe, int itens = 1) {
    preencherNota(nfe, 4.00, itens);
    for (qsizetype i = 0; i < nfe.det.Count(); ++i) {
        TImposto& imposto = nfe.det.Items(i).imposto;
        imposto.vTotTrib = *Currency::parsePlain(u"4.5");
        imposto.ICMS.orig = TdfOrigemMercadoria::oeNacional;
        imposto.ICMS.CST = TdfCSTIcms::cst00;
        imposto.ICMS.modBC = TdfDeterminacaoBaseIcms::dbiValorOperacao;
        // The tax amounts are 15 times the rate, rounded to cents: ICMS at 12% gives 1.80, PIS at
        // 1.65% gives 0.2475 and so 0.25, COFINS at 7.6% gives 1.14.
        imposto.ICMS.vBC = Currency(15);
        imposto.ICMS.pICMS = Currency(12);
        imposto.ICMS.vICMS = *Currency::parsePlain(u"1.8");
        imposto.PIS.CST = TdfCstPis::pis01;
        imposto.PIS.vBC = Currency(15);
        imposto.PIS.pPIS = *Currency::parsePlain(u"1.65");
        imposto.PIS.vPIS = *Currency::parsePlain(u"0.25");
        imposto.COFINS.CST = TdfCstCofins::cof01;
        imposto.COFINS.vBC = Currency(15);
        imposto.COFINS.pCOFINS = Currency(7) + *Currency::parsePlain(u"0.6");
        imposto.COFINS.vCOFINS = *Currency::parsePlain(u"1.14");
    }
    // Counted from the note rather than from itens, so the totals also cover lines present before
    // the call. They multiply the rounded amount of one line: three lines give PIS 0.75, where
    // 1.65% of 45 would round to 0.74.
    const int n = int(nfe.det.Count());
    TICMSTot& tot = nfe.total.ICMSTot;
    tot.vBC = Currency(15) * n;
    tot.vICMS = *Currency::parsePlain(u"1.8") * n;
    tot.vProd = Currency(15) * n;
    tot.vPIS = *Currency::parsePlain(u"0.25") * n;
    tot.vCOFINS = *Currency::parsePlain(u"1.14") * n;
    // Equals vProd because the sale has no freight charge, discount or added tax. The payment
    // below has to match it: 45 for three lines.
    tot.vNF = Currency(15) * n;
    tot.vTotTrib = *Currency::parsePlain(u"4.5") * n;
    nfe.transp.modFrete = TdfModalidadeFrete::mfContaEmitente;
    TpagCollectionItem& pag = nfe.pag.Add();
    pag.tPag = TdfFormaPagamento::fpDinheiro;
    pag.vPag = Currency(15) * n;
}

}  // namespace nfewfixture
