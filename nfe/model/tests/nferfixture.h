/*
 * Fills a TNFe in memory for the reader tests to write, read back and compare. preencherNotaRica
 * is the entry point: it takes the base note from preencherNotaCompleta, sets the layout version,
 * and passes the parties, each of the four items and the closing groups to the function that fills
 * them. preencherProtocolo is separate, so a test can choose between a plain note and a processed
 * one. The functions append to lists as well as assign fields, so a second call on the same note
 * would duplicate entries such as the references.
 */
#pragma once
// A note with every group the writer knows filled in: referenced documents,
// every party, items with import, export, tracking, medicine, weapon,
// vehicle, fuel and service details, every item tax, carrier, billing,
// payment by card, observations, export, purchase, sugar cane, technical
// responsible and signature. Shared by the reader tests.

#include "nfe/model/nfe.h"
#include "nfe/model/tests/nfewfixture.h"

namespace nferfixture {

// Takes the amount as text so that a value such as 0.1 does not pass through a binary double. The
// result is dereferenced without a check, so the literal must be one that parsePlain accepts.
inline Currency valor(const char16_t* texto) { return *Currency::parsePlain(texto); }

inline void preencherPartes(TNFe& nfe) {
    TIde& ide = nfe.ide;
    // Each of the four entries fills a different kind of reference and leaves the others at their
    // defaults, so one note exercises all four.
    TNFrefCollectionItem& chave = ide.NFref.Add();
    chave.refNFe = QStringLiteral("35260311222333000181550010000001231123456780");
    TNFrefCollectionItem& papel = ide.NFref.Add();
    // These braces fill the fields by position, as do the others in this header. Reordering the
    // members of such a struct would move values to other fields, possibly without a compile
    // error.
    papel.refNF = {35, QStringLiteral("2602"), QStringLiteral("11222333000181"), 1, 2, 345};
    TNFrefCollectionItem& produtor = ide.NFref.Add();
    // The model is stored as 4 because that is the form the reader returns, having dropped the
    // leading zero of 04.
    produtor.refNFP = {
        35, QStringLiteral("2601"), QStringLiteral("12345678909"), QStringLiteral("ISENTO"), QStringLiteral("4"), 0,
        77};
    TNFrefCollectionItem& cupom = ide.NFref.Add();
    cupom.refECF = {TdfECFModRef::emr2D, QStringLiteral("001"), QStringLiteral("000123")};
    ide.dhCont = QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0));
    ide.xJust = QStringLiteral("Servico da SEFAZ fora do ar ha mais de uma hora");

    TAvulsa& fisco = nfe.avulsa;
    fisco.CNPJ = QStringLiteral("46377222000129");
    fisco.xOrgao = QStringLiteral("Secretaria da Fazenda");
    fisco.matr = QStringLiteral("M-123");
    fisco.xAgente = QStringLiteral("Joao Agente");
    fisco.fone = QStringLiteral("1132323232");
    fisco.UF = QStringLiteral("SP");
    fisco.nDAR = QStringLiteral("DAR-9");
    fisco.dEmi = QDate(2026, 3, 4);
    fisco.vDAR = valor(u"12.34");
    fisco.repEmi = QStringLiteral("Posto Fiscal Centro");
    fisco.dPag = QDate(2026, 3, 4);

    nfe.Emit.IEST = QStringLiteral("110042490114");
    nfe.Emit.IM = QStringLiteral("1234567");
    nfe.Emit.CNAE = QStringLiteral("4751201");

    // Differs from inNaoContribuinte, which the reader assigns when the indicator is missing, so
    // losing the element shows in the round trip.
    nfe.dest.indIEDest = TdfIndIEDest::inContribuinte;
    nfe.dest.IE = QStringLiteral("81234560");
    nfe.dest.ISUF = QStringLiteral("123456789");
    // The layout 2.00 round trip clears this field again after the fixture has run.
    nfe.dest.IM = QStringLiteral("99887");
    nfe.dest.enderDest.fone = QStringLiteral("2133334444");

    // Both places receive the same data except for document and street, and those two are enough
    // to expose a pickup place read as a delivery place.
    auto local = [](TLocal& l, const QString& documento, const QString& rua) {
        l.CNPJCPF = documento;
        // The ampersand makes the writer escape the text and the reader restore it.
        l.xNome = QStringLiteral("Deposito & Cia");
        l.xLgr = rua;
        l.nro = QStringLiteral("10");
        l.xCpl = QStringLiteral("Galpao 2");
        l.xBairro = QStringLiteral("Distrito Industrial");
        l.cMun = 3509502;
        l.xMun = QStringLiteral("Campinas");
        l.UF = QStringLiteral("SP");
        l.CEP = 13054750;
        // Has to be set here because the country of a new pickup place is 0, not 1058.
        l.cPais = 1058;
        l.xPais = QStringLiteral("BRASIL");
        l.fone = QStringLiteral("1932324545");
        l.email = QStringLiteral("deposito@example.com");
        l.IE = QStringLiteral("244123456119");
    };
    // One place has a 14-digit document and the other an 11-digit one, which covers both kinds
    // held by CNPJCPF. The autXML entries below do the same.
    local(nfe.retirada, QStringLiteral("11222333000181"), QStringLiteral("Rua do Retiro"));
    local(nfe.entrega, QStringLiteral("12345678909"), QStringLiteral("Rua da Entrega"));
    nfe.autXML.Add().CNPJCPF = QStringLiteral("11222333000181");
    nfe.autXML.Add().CNPJCPF = QStringLiteral("12345678909");
}

// Expects an item that already exists and adds import, export, tracking, medicine and weapon data
// to it. The combination is not a realistic product; it puts many optional groups into one item.
inline void preencherItemImportado(TDetCollectionItem& item) {
    TProd& p = item.prod;
    p.EXTIPI = QStringLiteral("01");
    p.vFrete = valor(u"1.1");
    p.vSeg = valor(u"0.5");
    p.vDesc = valor(u"0.25");
    p.vOutro = valor(u"0.1");
    p.xPed = QStringLiteral("PED-1");
    p.nItemPed = QStringLiteral("000001");
    p.nFCI = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    p.CNPJFab = QStringLiteral("11222333000181");
    p.cBenef = QStringLiteral("SP123456");
    p.indEscala = TdfIndicadorEscala::esNaoRelevante;
    // Two entries, so that a reader which keeps only the first or changes their order is noticed.
    p.NVE.Add().NVE = QStringLiteral("AA0001");
    p.NVE.Add().NVE = QStringLiteral("AB0002");
    TDICollectionItem& di = p.DI.Add();
    di.nDI = QStringLiteral("2612345678");
    di.dDI = QDate(2026, 2, 10);
    di.xLocDesemb = QStringLiteral("Santos");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = QDate(2026, 2, 12);
    di.tpViaTransp = TdfTipoViaTransporte::tvMaritima;
    di.vAFRMM = valor(u"12.34");
    di.tpIntermedio = TdfTipoIntermedio::imContaOrdem;
    di.CNPJ = QStringLiteral("11222333000181");
    di.UFTerceiro = QStringLiteral("RJ");
    di.cExportador = QStringLiteral("EXP-9");
    // The sequence is offset by 10, giving the pairs 1 and 11, then 2 and 12, so the two numbers
    // cannot be exchanged unnoticed.
    for (int n = 1; n <= 2; ++n) {
        TAdiCollectionItem& adi = di.adi.Add();
        adi.nAdicao = n;
        adi.nSeqAdic = n + 10;
        adi.cFabricante = QStringLiteral("FAB-%1").arg(n);
        adi.vDescDI = valor(u"0.5");
        adi.nDraw = QStringLiteral("20261234567");
    }
    TdetExportCollectionItem& indireta = p.detExport.Add();
    indireta.nDraw = QStringLiteral("20269876543");
    indireta.nRE = QStringLiteral("261234567890");
    indireta.chNFe = QStringLiteral("35260311222333000181550010000001231123456780");
    indireta.qExport = valor(u"2.5");
    // The second export entry has only the nDraw number, next to a first one with its other fields
    // filled, so both shapes are written and read.
    p.detExport.Add().nDraw = QStringLiteral("20260000001");
    TRastroCollectionItem& lote = p.rastro.Add();
    lote.nLote = QStringLiteral("L-77");
    lote.qLote = valor(u"3.125");
    lote.dFab = QDate(2025, 12, 1);
    lote.dVal = QDate(2027, 12, 1);
    lote.cAgreg = QStringLiteral("AG-1");
    TmedCollectionItem& med = p.med.Add();
    med.cProdANVISA = QStringLiteral("1234567890123");
    med.xMotivoIsencao = QStringLiteral("Isento por resolucao");
    med.vPMC = valor(u"19.9");
    TarmaCollectionItem& arma = p.arma.Add();
    arma.tpArma = TdfTipoArma::arUsoRestrito;
    arma.nSerie = QStringLiteral("SN-1");
    arma.nCano = QStringLiteral("CN-1");
    arma.descr = QStringLiteral("Pistola calibre 380");
    // The angle brackets must be escaped, otherwise they would open an element inside the text.
    item.infAdProd = QStringLiteral("Produto importado <lote L-77>");

    TImposto& imp = item.imposto;
    imp.ICMS.CST = TdfCSTIcms::cst20;
    imp.ICMS.orig = TdfOrigemMercadoria::oeEstrangeiraImportacaoDireta;
    imp.ICMS.pRedBC = valor(u"33.33");
    imp.ICMS.vICMSDeson = valor(u"0.6");
    imp.ICMS.motDesICMS = TdfMotivoDesoneracaoICMS::mdiProdutorAgropecuario;
    imp.IPI.CST = TdfCstIpi::ipi50;
    imp.IPI.cEnq = QStringLiteral("999");
    imp.IPI.CNPJProd = QStringLiteral("11222333000181");
    imp.IPI.cSelo = QStringLiteral("SELO1");
    imp.IPI.qSelo = 3;
    // The amounts agree with each other: 10 percent of 15 is 1.5.
    imp.IPI.vBC = Currency(15);
    imp.IPI.pIPI = Currency(10);
    imp.IPI.vIPI = valor(u"1.5");
    imp.II = {Currency(15), valor(u"2.5"), valor(u"1.2"), valor(u"0.3")};
    // 1.65 percent of 15 is 0.2475, entered as 0.25. The COFINS line works the same way, where 7.6
    // percent of 15 is 1.14. The empty braces leave the two fields between rate and amount at
    // their defaults.
    imp.PISST = {Currency(15), valor(u"1.65"), {}, {}, valor(u"0.25")};
    imp.COFINSST = {Currency(15), valor(u"7.6"), {}, {}, valor(u"1.14")};
    // On a base of 15, 2 percent gives 0.3, and the difference between 18 and 12 percent gives
    // 0.9.
    imp.ICMSUFDest = {Currency(15),  Currency(15),  Currency(2), Currency(18), Currency(12), Currency(100),
                      valor(u"0.3"), valor(u"0.9"), {}};
    item.pDevol = Currency(50);
    // Half of the item's IPI of 1.5, in line with the 50 percent set above.
    item.vIPIDevol = valor(u"0.75");
}

// Uses the vehicle group together with the cstPart90 variant and an IPI code that has no amounts,
// as a contrast to the taxed IPI of the imported item.
inline void preencherItemVeiculo(TDetCollectionItem& item) {
    TveicProd& v = item.prod.veicProd;
    v.tpOp = TdfTipoOperacao::toFaturamentoDireto;
    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    v.cCor = QStringLiteral("01");
    v.xCor = QStringLiteral("PRATA");
    v.pot = QStringLiteral("110");
    v.cilin = QStringLiteral("1600");
    // Weights and engine data are text fields, so their zeros have to survive exactly as entered.
    v.pesoL = QStringLiteral("1100.0000");
    v.pesoB = QStringLiteral("1200.0000");
    v.nSerie = QStringLiteral("123456789");
    v.tpComb = QStringLiteral("16");
    v.nMotor = QStringLiteral("MOT123");
    v.CMT = QStringLiteral("1500.0000");
    v.dist = QStringLiteral("2600");
    v.anoMod = 2026;
    v.anoFab = 2025;
    v.tpPint = QStringLiteral("M");
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = QStringLiteral("N");
    v.condVeic = TdfCondicaoVeiculo::cvAcabado;
    v.cMod = QStringLiteral("123456");
    v.cCorDENATRAN = QStringLiteral("10");
    v.lota = 5;
    v.tpRest = 0;
    TImposto& imp = item.imposto;
    imp.ICMS.CST = TdfCSTIcms::cstPart90;
    // Set along with UFST for the cstPart90 variant chosen above.
    imp.ICMS.pBCOp = Currency(100);
    imp.ICMS.UFST = QStringLiteral("RJ");
    imp.IPI.CST = TdfCstIpi::ipi53;
    imp.IPI.cEnq = QStringLiteral("301");
}

inline void preencherItemCombustivel(TDetCollectionItem& item) {
    TComb& c = item.prod.comb;
    c.cProdANP = 320102001;
    c.descANP = QStringLiteral("GASOLINA C COMUM");
    c.pGLP = valor(u"10.5");
    c.pGNn = valor(u"20.25");
    c.pGNi = valor(u"30");
    c.vPart = valor(u"4.5");
    c.CODIF = QStringLiteral("123456789");
    // Four decimal places, so that rounding to two would be visible.
    c.qTemp = valor(u"1000.1234");
    c.UFcons = QStringLiteral("SP");
    // A quantity of 100 at 0.1 gives the amount of 10.
    c.CIDE = {Currency(100), valor(u"0.1"), Currency(10)};
    c.encerrante = {1, 2, 3, valor(u"1000.5"), valor(u"1010.5")};
    c.ICMSComb = {Currency(10), Currency(1), Currency(20), Currency(2)};
    c.ICMSInter = {Currency(30), Currency(3)};
    // RJ is deliberately unlike the SP in c.UFcons. The reader falls back to the fuel's state when
    // this one is missing, so equal values would hide a lost element.
    c.ICMSCons = {Currency(40), Currency(4), QStringLiteral("RJ")};
    TImposto& imp = item.imposto;
    // Valid for layout 4.00 only; preencherNotaRica replaces it with cst60 for the older ones.
    imp.ICMS.CST = TdfCSTIcms::cstRep60;
    imp.ICMS.vBCSTRet = Currency(10);
    imp.ICMS.vICMSSTRet = Currency(1);
    imp.ICMS.vBCSTDest = Currency(12);
    imp.ICMS.vICMSSTDest = valor(u"1.2");
}

inline void preencherItemServico(TDetCollectionItem& item) {
    TISSQN& s = item.imposto.ISSQN;
    s.vBC = Currency(15);
    s.vAliq = Currency(5);
    // 5 percent of the base of 15. The same 0.75 returns in the ISSQN totals.
    s.vISSQN = valor(u"0.75");
    s.cMunFG = 3550308;
    s.cListServ = QStringLiteral("01.07");
    // The deductions and discounts rise from 0.1 to 0.5, so each one can be told from its
    // neighbours.
    s.vDeducao = valor(u"0.1");
    s.vOutro = valor(u"0.2");
    s.vDescIncond = valor(u"0.3");
    s.vDescCond = valor(u"0.4");
    s.vISSRet = valor(u"0.5");
    s.indISS = TdfIndISS::iiIsencao;
    s.cServico = QStringLiteral("SRV1");
    s.cMun = 3550308;
    s.cPais = 1058;
    s.nProcesso = QStringLiteral("PROC-1");
    s.indIncentivo = TdfIndIncentivo::incNao;
}

inline void preencherFechamento(TNFe& nfe) {
    TTotal& t = nfe.total;
    // These totals repeat the amounts of the imported item, such as freight 1.1, II 1.2 and IPI
    // 1.5. Nothing here adds up the items, so a change there must be copied by hand.
    t.ICMSTot.vICMSDeson = valor(u"0.6");
    t.ICMSTot.vFCPUFDest = valor(u"0.3");
    t.ICMSTot.vICMSUFDest = valor(u"0.9");
    t.ICMSTot.vFrete = valor(u"1.1");
    t.ICMSTot.vII = valor(u"1.2");
    t.ICMSTot.vIPI = valor(u"1.5");
    t.ICMSTot.vIPIDevol = valor(u"0.75");
    t.ISSQNtot = {Currency(15),
                  Currency(15),
                  valor(u"0.75"),
                  {},
                  {},
                  QDate(2026, 3, 5),
                  valor(u"0.1"),
                  valor(u"0.2"),
                  valor(u"0.3"),
                  valor(u"0.4"),
                  valor(u"0.5"),
                  TdfRegTribISSQN::rtSociedadeProfissionais};
    t.retTrib = {valor(u"0.1"), valor(u"0.2"), valor(u"0.3"), Currency(10), valor(u"1.5"), Currency(20), Currency(2)};

    TTransp& tr = nfe.transp;
    tr.modFrete = TdfModalidadeFrete::mfContaTerceiros;
    tr.transporta = {QStringLiteral("11222333000181"), QStringLiteral("Transportes Rapidos"),
                     QStringLiteral("110042490114"),   QStringLiteral("Rodovia 1, km 2"),
                     QStringLiteral("Campinas"),       QStringLiteral("SP")};
    // 12 percent of 100 gives the retained 12.
    tr.retTransp = {Currency(100), Currency(100), Currency(12), Currency(12), QStringLiteral("5352"), 3509502};
    tr.veicTransp = {QStringLiteral("ABC1D23"), QStringLiteral("SP"), QStringLiteral("RNTC1")};
    for (const char* placa : {"XYZ9A87", "QWE4R56"}) {
        TreboqueCollectionItem& r = tr.reboque.Add();
        r.placa = QString::fromLatin1(placa);
        r.UF = QStringLiteral("PR");
        r.RNTC = QStringLiteral("RNTC2");
    }
    // Each volume gets two seals of its own, L-1a and L-1b, then L-2a and L-2b, so a seal attached
    // to the wrong volume changes the text.
    for (int n = 1; n <= 2; ++n) {
        TVolCollectionItem& vol = tr.vol.Add();
        vol.qVol = n;
        vol.esp = QStringLiteral("CAIXA");
        vol.marca = QStringLiteral("ACME");
        vol.nVol = QStringLiteral("V%1").arg(n);
        vol.pesoL = valor(u"12.5");
        vol.pesoB = Currency(13);
        vol.lacres.Add().nLacre = QStringLiteral("L-%1a").arg(n);
        vol.lacres.Add().nLacre = QStringLiteral("L-%1b").arg(n);
    }

    // 20 less a discount of 5 leaves 15, which the two instalments of 7.5 below add up to.
    nfe.cobr.fat = {QStringLiteral("123"), Currency(20), Currency(5), Currency(15)};
    // The month is 3 + n, so 001 falls due on 5 April 2026 and 002 on 5 May. Raising the count
    // past 9 would produce month 13, which is no valid date.
    for (int n = 1; n <= 2; ++n)
        nfe.cobr.dup.Add() = {QStringLiteral("00%1").arg(n), QDate(2026, 3 + n, 5), valor(u"7.5")};

    // Changes the payment that the base note already holds and adds none. If the list were empty,
    // Items would throw.
    TpagCollectionItem& cartao = nfe.pag.Items(0);
    cartao.tPag = TdfFormaPagamento::fpCartaoCredito;
    cartao.vPag = Currency(20);
    cartao.indPag = TdfIndicadorPagamento::ipPrazo;
    cartao.tpIntegra = TdfTipoIntegracao::tpiPagNaoIntegrado;
    cartao.CNPJ = QStringLiteral("11222333000181");
    cartao.tBand = TdfBandeiraCartao::bcMasterCard;
    cartao.cAut = QStringLiteral("A1B2C3");
    // Paying 20 with 5 in change matches the net invoice amount of 15.
    nfe.pag.vTroco = Currency(5);

    TInfAdic& info = nfe.infAdic;
    info.infAdFisco = QStringLiteral("Documento emitido por ME ou EPP");
    info.infCpl = QStringLiteral("Pedido 55 & entrega em horario comercial");
    for (const char* campo : {"Vendedor", "Loja"}) {
        TobsContCollectionItem& obs = info.obsCont.Add();
        obs.xCampo = QString::fromLatin1(campo);
        obs.xTexto = QStringLiteral("Texto de %1").arg(QString::fromLatin1(campo));
    }
    TobsFiscoCollectionItem& fisco = info.obsFisco.Add();
    fisco.xCampo = QStringLiteral("Regime");
    fisco.xTexto = QStringLiteral("Especial");
    TprocRefCollectionItem& processo = info.procRef.Add();
    processo.nProc = QStringLiteral("PROC-2026-1");
    processo.indProc = TdfIndicadorProcesso::iprJusticaFederal;

    nfe.exporta = {QStringLiteral("SP"), QStringLiteral("Porto de Santos"), QStringLiteral("SP"),
                   QStringLiteral("Santos"), QStringLiteral("Armazem 3")};
    nfe.compra = {QStringLiteral("NE-1"), QStringLiteral("PC-77"), QStringLiteral("CT-9")};
    TCana& cana = nfe.cana;
    cana.safra = QStringLiteral("2025/2026");
    cana.ref = QStringLiteral("03/2026");
    // The days hold 100 and 200, which makes 300 for the month apart from the tiny fraction added
    // below.
    for (int dia = 1; dia <= 2; ++dia) cana.forDia.Add() = {dia, Currency(100 * dia)};
    // The fraction in the tenth decimal place shows any loss of precision. It carries into the
    // grand total: 1000 plus 300.0000000001 is 1300.0000000001.
    cana.qTotMes = *Decimal10::parse(u"300.0000000001");
    cana.qTotAnt = *Decimal10::parse(u"1000");
    cana.qTotGer = *Decimal10::parse(u"1300.0000000001");
    cana.deduc.Add() = {QStringLiteral("Taxa"), Currency(10)};
    cana.vFor = Currency(3000);
    cana.vTotDed = Currency(10);
    // 3000 less the deduction of 10.
    cana.vLiqFor = Currency(2990);
    nfe.infRespTec = {QStringLiteral("11222333000181"), QStringLiteral("Suporte"),
                      QStringLiteral("suporte@example.com"), QStringLiteral("1133334444")};
    // Fixed texts that stand in the signature fields and are compared as text after reading; no
    // signature is computed here.
    nfe.Signature.DigestValue = QStringLiteral("ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=");
    nfe.Signature.SignatureValue = QStringLiteral("c2lnbmF0dXJlc2lnbmF0dXJl");
    nfe.Signature.X509Certificate = QStringLiteral("Y2VydGlmaWNhdGVjZXJ0aWZpY2F0ZQ==");
}

// The complete note of four items (imported goods, vehicle, fuel, service)
// in the given layout.
inline void preencherNotaRica(TNFe& nfe, double versao) {
    // Has to come first, because it creates the four items that the calls below reach by index 0
    // to 3 and the payment that preencherFechamento changes.
    nfewfixture::preencherNotaCompleta(nfe, 4);
    nfe.infNFe.versao = versao;
    preencherPartes(nfe);
    preencherItemImportado(nfe.det.Items(0));
    preencherItemVeiculo(nfe.det.Items(1));
    preencherItemCombustivel(nfe.det.Items(2));
    // Before 4.00 the retained-elsewhere CST 60 has no group of its own.
    if (versao < 4) nfe.det.Items(2).imposto.ICMS.CST = TdfCSTIcms::cst60;
    // The service is the last of the four items; its ISSQN data is matched by the totals set in
    // the next call.
    preencherItemServico(nfe.det.Items(3));
    preencherFechamento(nfe);
}

// The authority's protocol of the note, which makes the writer wrap it in nfeProc.
inline void preencherProtocolo(TNFe& nfe) {
    // The reader test compares these fields with literals of its own, so a value changed here has
    // to be changed there too. The call is independent of the layout and is used with both 3.10
    // and 4.00.
    TProcNFe& p = nfe.procNFe;
    p.tpAmb = TdfTipoAmbiente::taHomologacao;
    p.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    p.chNFe = QStringLiteral("35260311222333000181550010000001231123456780");
    p.dhRecbto = QDateTime(QDate(2026, 3, 5), QTime(10, 21, 0));
    p.nProt = QStringLiteral("135260000012345");
    p.digVal = QStringLiteral("ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=");
    p.cStat = 100;
    p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    p.cMsg = 200;
    p.xMsg = QStringLiteral("Mensagem & aviso");
}

}  // namespace nferfixture
