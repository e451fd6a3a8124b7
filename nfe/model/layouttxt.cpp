/*
 * Builds the pipe-separated TXT layouts of the NF-e from constant tables. The 4.00 layout is held
 * in full, and each older one is a list of edits that address the 4.00 rows by number. A request
 * looks up the version text, walks the 4.00 rows from first to last while replacing or dropping
 * the ranges its edits name, and turns each resulting record into one upper-cased line. The row
 * numbers tie the tables together: moving a 4.00 row changes what the edits of every older version
 * hit. Nothing is cached or modified, so each call builds its lines afresh.
 */
#include "nfe/model/layouttxt.h"

#include <algorithm>
#include <span>

using namespace Qt::StringLiterals;

namespace {

// One record of the TXT file: the layout ID of the group that brings it in,
// the record code and its fields, ", " between them. A field ending in "¨"
// is a placeholder for the element of that name; any other is literal.
struct LinhaLayout {
    // Null only in an edit that removes rows; aplicar tests this pointer to tell a removal from a
    // replacement. The rows of Layout400 are written without that test, so each of them needs a
    // key.
    const char16_t* chave = nullptr;
    // Often differs from the key, and several records may share one key: G50 brings in both GA02
    // and GA03, and B01 brings in NOTA FISCAL, A and B.
    const char16_t* registro = nullptr;
    // The order here is the order of the fields in the finished row. The separator is exactly a
    // comma and one space; a comma without the space would leave two names joined in a single
    // field. An empty text means a record with no fields, such as N or W.
    const char16_t* campos = nullptr;
};

// The older layouts are told as changes to the 4.00 rows (numbered from 1):
// rows primeira to ultima give way to the entries that share that range, in
// order; an entry without a row only takes them out.
struct Alteracao {
    // Counted from 1, to match the numbers beside the Layout400 rows. It must be a number the walk
    // in aplicar really stops at: an edit that starts inside a range already replaced is passed
    // over silently.
    int primeira = 0;
    // Inclusive, and not below primeira, or the walk would not move forward. Entries that share a
    // range repeat it, but aplicar takes the value from the first of them only, so all of them
    // should agree.
    int ultima = 0;
    // Left at its default, as in {27, 27}, its key stays null and the range disappears with
    // nothing in its place.
    LinhaLayout linha{};
};

// The base of every version, in the order in which rows are delivered. The trailing numbers are
// the addresses used by the three edit tables, so inserting or deleting a row means renumbering
// the later ones here and in all those tables. Appending has an effect too: a new row 123 would
// also show up in 3.10, 2.00 and 1.10 unless each of them gets an entry {123, 123}.
constexpr LinhaLayout Layout400[] = {
    {u"B01", u"NOTA FISCAL", u"1"},  // 1
    {u"B01", u"A", u"4.00, ^id^"},  // 2
    {u"B01", u"B",
     u"cUF¨, cNF¨, NatOp¨, mod¨, serie¨, nNF¨, dhEmi¨, dhSaiEnt¨, tpNF¨, idDest¨, cMunFG¨, tpImp¨, "
     u"tpEmis¨, CDV¨, tpAmb¨, finNFe¨, indFinal¨, indPres¨, procEmi¨, verProc¨, dhCont¨, xJust¨"},  // 3
    {u"B12a", u"BA02", u"refNFe¨"},  // 4
    {u"B14", u"BA03", u"cUF¨, AAMM¨, CNPJ¨, Mod¨, serie¨, nNF¨"},  // 5
    {u"B12a", u"BA10", u"cUF¨, AAMM¨, IE¨, Mod¨, serie¨, nNF¨, refCTe¨"},  // 6
    {u"B12a", u"BA13", u"CNPJ¨"},  // 7
    {u"B12a", u"BA14", u"CPF¨"},  // 8
    {u"B20j", u"BA20", u"mod¨, nECF¨, nCOO¨"},  // 9
    {u"C01", u"C", u"XNome¨, XFant¨, IE¨, IEST¨, IM¨, CNAE¨, CRT¨"},  // 10
    {u"C01", u"C02", u"CNPJ¨"},  // 11
    {u"C01", u"C02a", u"CPF¨"},  // 12
    {u"C05", u"C05", u"XLgr¨, Nro¨, xCpl¨, xBairro¨, CMun¨, XMun¨, UF¨, CEP¨, CPais¨, XPais¨, Fone¨"},  // 13
    {u"D01", u"D", u"CNPJ¨, XOrgao¨, Matr¨, XAgente¨, Fone¨, UF¨, NDAR¨, DEmi¨, VDAR¨, RepEmi¨, DPag¨"},  // 14
    {u"E01", u"E", u"XNome¨, indIEDest¨, IE¨, ISUF¨, IM¨, EMAIL¨"},  // 15
    {u"E01", u"E02", u"CNPJ¨"},  // 16
    {u"E01", u"E03", u"CPF¨"},  // 17
    {u"E01", u"E03a", u"idEstrangeiro¨"},  // 18
    {u"E05", u"E05", u"XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨, CEP¨, CPais¨, XPais¨, Fone¨"},  // 19
    {u"F01", u"F", u"XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨, CEP¨, CPais¨, XPais¨, Fone¨, Email¨, IE¨"},  // 20
    {u"F01", u"F02", u"CNPJ¨"},  // 21
    {u"F01", u"F02a", u"CPF¨"},  // 22
    {u"F01", u"F02b", u"XNome¨"},  // 23
    {u"G01", u"G", u"XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨, CEP¨, CPais¨, XPais¨, Fone¨, Email¨, IE¨"},  // 24
    {u"G01", u"G02", u"CNPJ¨"},  // 25
    {u"G01", u"G02a", u"CPF¨"},  // 26
    {u"G01", u"G02b", u"XNome¨"},  // 27
    {u"G50", u"GA02", u"CNPJ¨"},  // 28
    {u"G50", u"GA03", u"CPF¨"},  // 29
    {u"H01", u"H", u"NItem¨, InfAdProd¨"},  // 30
    {u"I01", u"I",
     u"CProd¨, CEAN¨, XProd¨, NCM¨, CEST¨, indEscala¨, CNPJFab¨, cBenef¨, EXTIPI¨, CFOP¨, UCom¨, "
     u"QCom¨, VUnCom¨, VProd¨, CEANTrib¨, UTrib¨, QTrib¨, VUnTrib¨, VFrete¨, VSeg¨, VDesc¨, VOutro¨, indTot¨, "
     u"xPed¨, nItemPed¨, nFCI¨"},  // 31
    {u"I05A", u"I05a", u"NVE¨"},  // 32
    {u"I05c", u"I05c", u"CEST¨, indEscala¨, CNPJFab¨"},  // 33
    {u"I18", u"I18",
     u"NDI¨, DDI¨, XLocDesemb¨, UFDesemb¨, DDesemb¨, tpViaTransp¨, vAFRMM¨, tpIntermedio¨, CNPJ¨, "
     u"UFTerceiro¨, CExportador¨"},  // 34
    {u"I25", u"I25", u"NAdicao¨, NSeqAdic¨, CFabricante¨, VDescDI¨, nDraw¨"},  // 35
    {u"I50", u"I50", u"nDraw¨"},  // 36
    {u"I52", u"I52", u"nRE¨, chNFe¨, qExport¨"},  // 37
    {u"I80", u"I80", u"nLote¨, qLote¨, dFab¨, dVal¨, cAgreg¨"},  // 38
    {u"J01", u"JA",
     u"tpOp¨, chassi¨, cCor¨, xCor¨, pot¨, Cilin¨, pesoL¨, pesoB¨, NSerie¨, TpComb¨, NMotor¨, CMT¨, "
     u"Dist¨, AnoMod¨, AnoFab¨, TpPint¨, TpVeic¨, EspVeic¨, VIN¨, CondVeic¨, CMod¨, cCorDENATRAN¨, lota¨, "
     u"tpRest¨"},  // 39
    {u"K01", u"K", u"cProdANVISA¨, xMotivoIsencao¨, vPMC¨"},  // 40
    {u"L01", u"L", u"TpArma¨, NSerie¨, NCano¨, Descr¨"},  // 41
    {u"L01", u"LA", u"cProdANP¨, descANP¨, pGLP¨, pGNn¨, pGNi¨, vPart¨, CODIF¨, qTemp¨, UFCons¨"},  // 42
    {u"L105", u"LA07", u"QBCProd¨, VAliqProd¨, VCIDE¨"},  // 43
    {u"LA11", u"LA11", u"nBico¨, nBomba¨, nTanque¨, vEncIni¨, vEncFin¨"},  // 44
    {u"LB", u"LB", u"nRECOPI¨"},  // 45
    {u"M01", u"M", u"VTotTrib¨"},  // 46
    {u"N01", u"N", u""},  // 47
    {u"N02", u"N02", u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨, pFCP¨, vFCP¨"},  // 48
    {u"N03", u"N03",
     u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨, vBCFCP¨, pFCP¨, vFCP¨, ModBCST¨, PMVAST¨, "
     u"PRedBCST¨, VBCST¨, PICMSST¨, VICMSST¨, vBCFCPST¨, pFCPST¨, vFCPST¨"},  // 49
    {u"N04", u"N04",
     u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, vBCFCP¨, pFCP¨, vFCP¨, VICMSDeson¨, "
     u"MotDesICMS¨"},  // 50
    {u"N05", u"N05",
     u"Orig¨, CST¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, PICMSST¨, VICMSST¨, vBCFCPST¨, pFCPST¨, "
     u"vFCPST¨, VICMSDeson¨, MotDesICMS¨"},  // 51
    {u"N06", u"N06", u"Orig¨, CST¨, vICMSDeson¨, MotDesICMS¨"},  // 52
    {u"N07", u"N07",
     u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMSOp¨, PDif¨, VICMSDif¨, VICMS¨, vBCFCP¨, "
     u"pFCP¨, vFCP¨"},  // 53
    {u"N08", u"N08",
     u"Orig¨, CST¨, VBCSTRet¨, pST¨, vICMSSubstituto¨, vICMSSTRet¨, vBCFCPSTRet¨, pFCPSTRet¨, "
     u"vFCPSTRet¨, pRedBCEfet¨, vBCEfet¨, pICMSEfet¨, vICMSEfet¨"},  // 54
    {u"N09", u"N09",
     u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, vBCFCP¨, pFCP¨, vFCP¨, ModBCST¨, PMVAST¨, "
     u"PRedBCST¨, VBCST¨, PICMSST¨, VICMSST¨, vBCFCPST¨, pFCPST¨, vFCPST¨, VICMSDeson¨, MotDesICMS¨"},  // 55
    {u"N10", u"N10",
     u"Orig¨, CST¨, ModBC¨, VBC¨, PRedBC¨, PICMS¨, VICMS¨, vBCFCP¨, pFCP¨, vFCP¨, ModBCST¨, PMVAST¨, "
     u"PRedBCST¨, VBCST¨, PICMSST¨, VICMSST¨, vBCFCPST¨, pFCPST¨, vFCPST¨, VICMSDeson¨, MotDesICMS¨"},  // 56
    {u"N10a", u"N10a",
     u"Orig¨, CST¨, ModBC¨, VBC¨, PRedBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, "
     u"PICMSST¨, VICMSST¨, pBCOp¨, UFST¨"},  // 57
    {u"N10b", u"N10b",
     u"Orig¨, CST¨, vBCSTRet¨, pST¨, vICMSSubstituto¨, vICMSSTRet¨, vBCFCPSTRet¨, pFCPSTRet¨, "
     u"vFCPSTRet¨, vBCSTDest¨, vICMSSTDest¨, pRedBCEfet¨, vBCEfet¨, pICMSEfet¨, vICMSEfet¨"},  // 58
    {u"N10c", u"N10c", u"Orig¨, CSOSN¨, pCredSN¨, vCredICMSSN¨"},  // 59
    {u"N10d", u"N10d", u"Orig¨, CSOSN¨"},  // 60
    {u"N10e", u"N10e",
     u"Orig¨, CSOSN¨, modBCST¨, pMVAST¨, pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨, vBCFCPST¨, "
     u"pFCPST¨, vFCPST¨, pCredSN¨, vCredICMSSN¨"},  // 61
    {u"N10f", u"N10f",
     u"Orig¨, CSOSN¨, modBCST¨, pMVAST¨, pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨, vBCFCPST¨, "
     u"pFCPST¨, vFCPST¨"},  // 62
    {u"N10g", u"N10g",
     u"Orig¨, CSOSN¨, vBCSTRet¨, pST¨, vICMSSubstituto¨, vICMSSTRet¨, vBCFCPSTRet¨, pFCPSTRet¨, "
     u"vFCPSTRet¨, pRedBCEfet¨, vBCEfet¨, pICMSEfet¨, vICMSEfet¨"},  // 63
    {u"N10h", u"N10h",
     u"Orig¨, CSOSN¨, modBC¨, vBC¨, pRedBC¨, pICMS¨, vICMS¨, modBCST¨, pMVAST¨, pRedBCST¨, vBCST¨, "
     u"pICMSST¨, vICMSST¨, vBCFCPST¨, pFCPST¨, vFCPST¨, pCredSN¨, vCredICMSSN¨"},  // 64
    {u"NA01", u"NA",
     u"vBCUFDest¨, vBCFCPUFDest¨, pFCPUFDest¨, pICMSUFDest¨, pICMSInter¨, pICMSInterPart¨, "
     u"vFCPUFDest¨, vICMSUFDest¨, vICMSUFRemet¨"},  // 65
    {u"O01", u"O", u"CNPJProd¨, CSelo¨, QSelo¨, CEnq¨"},  // 66
    {u"O07", u"O07", u"CST¨, VIPI¨"},  // 67
    {u"O07", u"O10", u"VBC¨, PIPI¨, VIPI¨"},  // 68
    {u"O07", u"O11", u"QUnid¨, VUnid¨, VIPI¨"},  // 69
    {u"O08", u"O08", u"CST¨"},  // 70
    {u"P01", u"P", u"VBC¨, VDespAdu¨, VII¨, VIOF¨"},  // 71
    {u"Q01", u"Q", u""},  // 72
    {u"Q02", u"Q02", u"CST¨, VBC¨, PPIS¨, VPIS¨"},  // 73
    {u"Q03", u"Q03", u"CST¨, QBCProd¨, VAliqProd¨, VPIS¨"},  // 74
    {u"Q04", u"Q04", u"CST¨"},  // 75
    {u"Q05", u"Q05", u"CST¨, VPIS¨"},  // 76
    {u"Q05", u"Q07", u"VBC¨, PPIS¨, VPIS¨"},  // 77
    {u"Q05", u"Q10", u"QBCProd¨, VAliqProd¨"},  // 78
    {u"R01", u"R", u"VPIS¨"},  // 79
    {u"R01", u"R02", u"VBC¨, PPIS¨, VPIS¨"},  // 80
    {u"R01", u"R04", u"QBCProd¨, VAliqProd¨, VPIS¨"},  // 81
    {u"S01", u"S", u""},  // 82
    {u"S02", u"S02", u"CST¨, VBC¨, PCOFINS¨, VCOFINS¨"},  // 83
    {u"S03", u"S03", u"CST¨, QBCProd¨, VAliqProd¨, VCOFINS¨"},  // 84
    {u"S04", u"S04", u"CST¨"},  // 85
    {u"S05", u"S05", u"CST¨, VCOFINS¨"},  // 86
    {u"S05", u"S07", u"VBC¨, PCOFINS¨"},  // 87
    {u"S05", u"S09", u"QBCProd¨, VAliqProd¨"},  // 88
    {u"T01", u"T", u"VCOFINS¨"},  // 89
    {u"T01", u"T02", u"VBC¨, PCOFINS¨"},  // 90
    {u"T01", u"T04", u"QBCProd¨, VAliqProd¨"},  // 91
    {u"U01", u"U",
     u"VBC¨, VAliq¨, VISSQN¨, CMunFG¨, CListServ¨, VDeducao¨, VOutro¨, VDescIncond¨, VDescCond¨, "
     u"VISSRet¨, IndISS¨, CServico¨, CMun¨, CPais¨, NProcesso¨, IndIncentivo¨"},  // 92
    {u"U50", u"UA", u"ImpostoDevol¨, PDevol¨, IPI¨, VIPIDevol¨"},  // 93
    {u"W01", u"W", u""},  // 94
    {u"W02", u"W02",
     u"vBC¨, vICMS¨, vICMSDeson¨, vFCP¨, vFCPUFDest¨, vICMSUFDest¨, vICMSUFRemet¨, vBCST¨, vST¨, "
     u"vFCPST¨, vFCPSTRet¨, vProd¨, vFrete¨, vSeg¨, vDesc¨, vII¨, vIPI¨, vIPIDevol¨, vPIS¨, vCOFINS¨, vOutro¨, "
     u"vNF¨, vTotTrib¨"},  // 95
    {u"W17", u"W17",
     u"VServ¨, VBC¨, VISS¨, VPIS¨, VCOFINS¨, dCompet¨, vDeducao¨, vOutro¨, vDescIncond¨, vDescCond¨, "
     u"vISSRet¨, cRegTrib¨"},  // 96
    {u"W23", u"W23", u"VRetPIS¨, VRetCOFINS¨, VRetCSLL¨, VBCIRRF¨, VIRRF¨, VBCRetPrev¨, VRetPrev¨"},  // 97
    {u"X01", u"X", u"ModFrete¨"},  // 98
    {u"X03", u"X03", u"XNome¨, IE¨, XEnder¨, XMun¨, UF¨"},  // 99
    {u"X03", u"X04", u"CNPJ¨"},  // 100
    {u"X03", u"X05", u"CPF¨"},  // 101
    {u"X11", u"X11", u"VServ¨, VBCRet¨, PICMSRet¨, VICMSRet¨, CFOP¨, CMunFG¨"},  // 102
    {u"X18", u"X18", u"Placa¨, UF¨, RNTC¨"},  // 103
    {u"X22", u"X22", u"Placa¨, UF¨, RNTC¨, Vagao¨, Balsa¨"},  // 104
    {u"X26", u"X26", u"QVol¨, Esp¨, Marca¨, NVol¨, PesoL¨, PesoB¨"},  // 105
    {u"X33", u"X33", u"NLacre¨"},  // 106
    {u"Y01", u"Y", u""},  // 107
    {u"Y02", u"Y02", u"NFat¨, VOrig¨, VDesc¨, VLiq¨"},  // 108
    {u"Y07", u"Y07", u"NDup¨, DVenc¨, VDup¨"},  // 109
    {u"YA01a", u"YA", u"indPag¨, TPag¨, VPag¨, Card¨, CNPJ¨, TBand¨, CAut¨"},  // 110
    {u"YA01", u"YA09", u"vTroco¨"},  // 111
    {u"Z01", u"Z", u"InfAdFisco¨, InfCpl¨"},  // 112
    {u"Z04", u"Z04", u"XCampo¨, XTexto¨"},  // 113
    {u"Z07", u"Z07", u"XCampo¨, XTexto¨"},  // 114
    {u"Z10", u"Z10", u"NProc¨, IndProc¨"},  // 115
    {u"ZA01", u"ZA", u"UFSaidaPais¨, XLocExporta¨, XLocDespacho¨"},  // 116
    {u"ZB01", u"ZB", u"XNEmp¨, XPed¨, XCont¨"},  // 117
    {u"ZC01", u"ZB", u"Safra¨, Ref¨, QTotMes¨, QTotAnt¨, QTotGer¨, VFor¨, VTotDed¨, VLiqFor¨"},  // 118
    {u"ZC04", u"ZC04", u"Dia¨, Qtde¨"},  // 119
    {u"ZC10", u"ZC10", u"XDed¨, VDed¨"},  // 120
    {u"#081", u"ZD01", u"CNPJ¨, xContato¨, email¨, fone¨"},  // 121
    {u"#081", u"ZD07", u"idCSRT¨, hashCSRT¨"},  // 122
};

// Ranges and replacements need not match in number. Row 95 alone becomes four rows (W02, W04c,
// W04e and W04g), rows 110 and 111 shrink to one YA row, and rows 27, 38, 44, 121 and 122 vanish.
// Rows 23 and 24 give way to a single G row, which also drops F02b. Rows that no range mentions,
// such as 52 (N06) or 57 (N10a), come through as they are in 4.00. The result has 118 rows against
// the 122 of the base.
constexpr Alteracao Layout310[] = {
    {2, 3, {u"B01", u"A", u"3.10, ^id^"}},
    {2,
     3,
     {u"B01", u"B",
      u"cUF¨, cNF¨, NatOp¨, indPag¨, mod¨, serie¨, nNF¨, dhEmi¨, dhSaiEnt¨, tpNF¨, idDest¨, "
      u"cMunFG¨, tpImp¨, tpEmis¨, CDV¨, tpAmb¨, finNFe¨, indFinal¨, indPres¨, procEmi¨, verProc¨, dhCont¨, xJust¨"}},
    {20, 20, {u"F01", u"F", u"XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨"}},
    {23, 24, {u"G01", u"G", u"XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨"}},
    {27, 27},
    {31,
     31,
     {u"I01", u"I",
      u"CProd¨, CEAN¨, XProd¨, NCM¨, EXTIPI¨, CFOP¨, UCom¨, QCom¨, VUnCom¨, VProd¨, CEANTrib¨, "
      u"UTrib¨, QTrib¨, VUnTrib¨, VFrete¨, VSeg¨, VDesc¨, VOutro¨, indTot¨, xPed¨, nItemPed¨, nFCI¨"}},
    {33, 33, {u"I05c", u"I05c", u"CEST¨"}},
    {38, 38},
    {40, 40, {u"K01", u"K", u"NLote¨, QLote¨, DFab¨, DVal¨, VPMC¨"}},
    {42, 42, {u"L01", u"LA", u"CProdANP¨, PpMixGN¨, CODIF¨, QTemp¨, UFCons¨"}},
    {44, 44},
    {48, 51, {u"N02", u"N02", u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨"}},
    {48,
     51,
     {u"N03", u"N03",
      u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, "
      u"PICMSST¨, VICMSST¨"}},
    {48, 51, {u"N04", u"N04", u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, VICMSDeson¨, MotDesICMS¨"}},
    {48,
     51,
     {u"N05", u"N05",
      u"Orig¨, CST¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, PICMSST¨, VICMSST¨, VICMSDeson¨, "
      u"MotDesICMS¨"}},
    {53, 56, {u"N07", u"N07", u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMSOp¨, PDif¨, VICMSDif¨, VICMS¨"}},
    {53, 56, {u"N08", u"N08", u"Orig¨, CST¨, VBCSTRet¨, VICMSSTRet¨"}},
    {53,
     56,
     {u"N09", u"N09",
      u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, "
      u"VBCST¨, PICMSST¨, VICMSST¨, VICMSDeson¨, MotDesICMS¨"}},
    {53,
     56,
     {u"N10", u"N10",
      u"Orig¨, CST¨, ModBC¨, VBC¨, PRedBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, "
      u"VBCST¨, PICMSST¨, VICMSST¨, VICMSDeson¨, MotDesICMS¨"}},
    {58, 58, {u"N10b", u"N10b", u"Orig¨, CST¨, vBCSTRet¨, vICMSSTRet¨, vBCSTDest¨, vICMSSTDest¨"}},
    {61,
     66,
     {u"N10e", u"N10e",
      u"Orig¨, CSOSN¨, modBCST¨, pMVAST¨, pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨, pCredSN¨, "
      u"vCredICMSSN¨"}},
    {61, 66, {u"N10f", u"N10f", u"Orig¨, CSOSN¨, modBCST¨, pMVAST¨, pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨"}},
    {61, 66, {u"N10g", u"N10g", u"Orig¨, CSOSN¨, vBCSTRet¨, vICMSSTRet¨"}},
    {61,
     66,
     {u"N10h", u"N10h",
      u"Orig¨, CSOSN¨, modBC¨, vBC¨, pRedBC¨, pICMS¨, vICMS¨, modBCST¨, pMVAST¨, "
      u"pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨, pCredSN¨, vCredICMSSN¨"}},
    {61,
     66,
     {u"NA01", u"NA",
      u"vBCUFDest¨, pFCPUFDest¨, pICMSUFDest¨, pICMSInter¨, pICMSInterPart¨, vFCPUFDest¨, "
      u"vICMSUFDest¨, vICMSUFRemet¨"}},
    {61, 66, {u"O01", u"O", u"ClEnq¨, CNPJProd¨, CSelo¨, QSelo¨, CEnq¨"}},
    {80, 81, {u"R01", u"R02", u"VBC¨, PPIS¨"}},
    {80, 81, {u"R01", u"R04", u"QBCProd¨, VAliqProd¨"}},
    {95,
     95,
     {u"W02", u"W02",
      u"vBC¨, vICMS¨, vICMSDeson¨, vBCST¨, vST¨, vProd¨, vFrete¨, vSeg¨, vDesc¨, vII¨, "
      u"vIPI¨, vPIS¨, vCOFINS¨, vOutro¨, vNF¨, vTotTrib¨"}},
    {95, 95, {u"W02", u"W04c", u"vFCPUFDest¨"}},
    {95, 95, {u"W02", u"W04e", u"vICMSUFDest¨"}},
    {95, 95, {u"W02", u"W04g", u"vICMSUFRemet¨"}},
    {110, 111, {u"YA01", u"YA", u"TPag¨, VPag¨, Card¨, CNPJ¨, TBand¨, CAut¨"}},
    {121, 122},
};

constexpr Alteracao Layout200[] = {
    {1, 9, {u"B01", u"NOTA FISCAL", u"1"}},
    {1, 9, {u"B01", u"A", u"2.00, ^id^"}},
    {1,
     9,
     {u"B01", u"B",
      u"cUF¨, cNF¨, NatOp¨, indPag¨, mod¨, serie¨, nNF¨, dEmi¨, dSaiEnt¨, hSaiEnt¨, tpNF¨, "
      u"cMunFG¨, TpImp¨, TpEmis¨, CDV¨, TpAmb¨, FinNFe¨, ProcEmi¨, VerProc¨, dhCont¨, xJust¨"}},
    {1, 9, {u"B12a", u"B13", u"refNFe¨"}},
    {1, 9, {u"B14", u"B14", u"cUF¨, AAMM¨, CNPJ¨, Mod¨, serie¨, nNF¨"}},
    {1, 9, {u"B20a", u"B20a", u"cUF¨, AAMM¨, IE¨, Mod¨, serie¨, nNF¨"}},
    {1, 9, {u"B20d", u"B20d", u"CNPJ¨"}},
    {1, 9, {u"B20e", u"B20e", u"CPF¨"}},
    {1, 9, {u"B20i", u"B20i", u"refCTe¨"}},
    {1, 9, {u"B20j", u"B20j", u"mod¨, nECF¨, nCOO¨"}},
    {15, 15, {u"E01", u"E", u"XNome¨, IE¨, ISUF¨, EMAIL¨"}},
    {18, 18},
    {20, 20, {u"F01", u"F", u"XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨"}},
    {23, 24, {u"G01", u"G", u"XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨"}},
    {27, 29},
    {31,
     45,
     {u"I01", u"I",
      u"CProd¨, CEAN¨, XProd¨, NCM¨, EXTIPI¨, CFOP¨, UCom¨, QCom¨, VUnCom¨, VProd¨, CEANTrib¨, "
      u"UTrib¨, QTrib¨, VUnTrib¨, VFrete¨, VSeg¨, VDesc¨, VOutro¨, indTot¨, xPed¨, nItemPed¨, nFCI¨"}},
    {31, 45, {u"I18", u"I18", u"NDI¨, DDI¨, XLocDesemb¨, UFDesemb¨, DDesemb¨, CExportador¨"}},
    {31, 45, {u"I25", u"I25", u"NAdicao¨, NSeqAdic¨, CFabricante¨, VDescDI¨"}},
    {31,
     45,
     {u"J01", u"J",
      u"tpOp¨, chassi¨, cCor¨, xCor¨, pot¨, Cilin¨, pesoL¨, pesoB¨, NSerie¨, TpComb¨, NMotor¨, "
      u"CMT¨, Dist¨, AnoMod¨, AnoFab¨, TpPint¨, TpVeic¨, EspVeic¨, VIN¨, CondVeic¨, CMod¨, cCorDENATRAN¨, lota¨, "
      u"tpRest¨"}},
    {31, 45, {u"K01", u"K", u"NLote¨, QLote¨, DFab¨, DVal¨, VPMC¨"}},
    {31, 45, {u"L00", u"L", u"TpArma¨, NSerie¨, NCano¨, Descr¨"}},
    {31, 45, {u"L01", u"L01", u"CProdANP¨, CODIF¨, QTemp¨, UFCons¨"}},
    {31, 45, {u"L105", u"L105", u"QBCProd¨, VAliqProd¨, VCIDE¨"}},
    {31, 45, {u"L109", u"L109", u"VBCICMS¨, VICMS¨, VBCICMSST¨, VICMSST¨"}},
    {31, 45, {u"L114", u"L114", u"VBCICMSSTDest¨, VICMSSTDest¨"}},
    {31, 45, {u"L117", u"L117", u"VBCICMSSTCons¨, VICMSSTCons¨, UFCons¨"}},
    {48, 58, {u"N02", u"N02", u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨"}},
    {48,
     58,
     {u"N03", u"N03",
      u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, "
      u"PICMSST¨, VICMSST¨"}},
    {48, 58, {u"N04", u"N04", u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨"}},
    {48, 58, {u"N05", u"N05", u"Orig¨, CST¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, PICMSST¨, VICMSST¨"}},
    {48, 58, {u"N06", u"N06", u"Orig¨, CST¨"}},
    {48, 58, {u"N07", u"N07", u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨"}},
    {48, 58, {u"N08", u"N08", u"Orig¨, CST¨, VBCSTRet¨, VICMSSTRet¨"}},
    {48,
     58,
     {u"N09", u"N09",
      u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, "
      u"VBCST¨, PICMSST¨, VICMSST¨"}},
    {48,
     58,
     {u"N10", u"N10",
      u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, "
      u"VBCST¨, PICMSST¨, VICMSST¨"}},
    {48,
     58,
     {u"N10a", u"N10a",
      u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, "
      u"VBCST¨, PICMSST¨, VICMSST¨, pBCOp¨, UFST¨"}},
    {48, 58, {u"N10b", u"N10b", u"Orig¨, CST¨, vBCSTRet¨, vICMSSTRet¨, vBCSTDest¨, vICMSSTDest¨"}},
    {61,
     66,
     {u"N10e", u"N10e",
      u"Orig¨, CSOSN¨, modBCST¨, pMVAST¨, pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨, pCredSN¨, "
      u"vCredICMSSN¨"}},
    {61, 66, {u"N10f", u"N10f", u"Orig¨, CSOSN¨, modBCST¨, pMVAST¨, pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨"}},
    {61, 66, {u"N10g", u"N10g", u"Orig¨, CSOSN¨, modBCST¨, vBCSTRet¨, vICMSSTRet¨"}},
    {61,
     66,
     {u"N10h", u"N10h",
      u"Orig¨, CSOSN¨, modBC¨, vBC¨, pRedBC¨, pICMS¨, vICMS¨, modBCST¨, pMVAST¨, "
      u"pRedBCST¨, vBCST¨, pICMSST¨, vICMSST¨, pCredSN¨, vCredICMSSN¨"}},
    {61, 66, {u"O01", u"O", u"ClEnq¨, CNPJProd¨, CSelo¨, QSelo¨, CEnq¨"}},
    {68, 69, {u"O07", u"O10", u"VBC¨, PIPI¨"}},
    {68, 69, {u"O07", u"O11", u"QUnid¨, VUnid¨"}},
    {77, 77, {u"Q05", u"Q07", u"VBC¨, PPIS¨"}},
    {80, 81, {u"R01", u"R02", u"VBC¨, PPIS¨"}},
    {80, 81, {u"R01", u"R04", u"QBCProd¨, VAliqProd¨"}},
    {92, 93, {u"U01", u"U", u"VBC¨, VAliq¨, VISSQN¨, CMunFG¨, CListServ¨, CSitTrib¨"}},
    {95,
     96,
     {u"W02", u"W02",
      u"VBC¨, VICMS¨, VBCST¨, VST¨, VProd¨, VFrete¨, VSeg¨, VDesc¨, VII¨, VIPI¨, VPIS¨, "
      u"VCOFINS¨, VOutro¨, VNF¨, VTotTrib¨"}},
    {95, 96, {u"W17", u"W17", u"VServ¨, VBC¨, VISS¨, VPIS¨, VCOFINS¨"}},
    {99, 99, {u"X03", u"X03", u"XNome¨, IE¨, XEnder¨, UF¨, XMun¨"}},
    {104, 104, {u"X22", u"X22", u"Placa¨, UF¨, RNTC¨"}},
    {106, 106, {u"X33", u"X33", u"NLacre¨"}},
    {110, 111},
    {116, 122, {u"ZA01", u"ZA", u"UFEmbarq¨, XLocEmbarq¨"}},
    {116, 122, {u"ZB01", u"ZB", u"XNEmp¨, XPed¨, XCont¨"}},
};

// Also measured against 4.00 and not against 2.00. Rows 20 to 29 collapse into one F and one G row
// that carry CNPJ as their first field, in place of the separate document records. Rows 48 to 66
// are restated only as N02 to N10 and O, so the CSOSN records N10c to N10h and the NA record do
// not exist in this version. Rows 11 to 14 are not covered by any range and stay. The result has
// 87 rows.
constexpr Alteracao Layout110[] = {
    {1, 10, {u"B01", u"NOTA FISCAL", u"1"}},
    {1, 10, {u"B01", u"A", u"1.10, ^id^"}},
    {1,
     10,
     {u"B01", u"B",
      u"cUF¨, cNF¨, NatOp¨, indPag¨, mod¨, serie¨, nNF¨, dEmi¨, dSaiEnt¨, tpNF¨, cMunFG¨, "
      u"TpImp¨, TpEmis¨, CDV¨, TpAmb¨, FinNFe¨, ProcEmi¨, VerProc¨"}},
    {1, 10, {u"B12a", u"B13", u"refNFe¨"}},
    {1, 10, {u"B14", u"B14", u"cUF¨, AAMM¨, CNPJ¨, Mod¨, serie¨, nNF¨"}},
    {1, 10, {u"C01", u"C", u"XNome¨, XFant¨, IE¨, IEST¨, IM¨, CNAE¨"}},
    {15, 15, {u"E01", u"E", u"XNome¨, IE¨, ISUF¨"}},
    {18, 18},
    {20, 29, {u"F01", u"F", u"CNPJ¨, XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨"}},
    {20, 29, {u"G01", u"G", u"CNPJ¨, XLgr¨, Nro¨, XCpl¨, XBairro¨, CMun¨, XMun¨, UF¨"}},
    {31,
     45,
     {u"I01", u"I",
      u"CProd¨, CEAN¨, XProd¨, NCM¨, EXTIPI¨, Genero¨, CFOP¨, UCom¨, QCom¨, VUnCom¨, VProd¨, "
      u"CEANTrib¨, UTrib¨, QTrib¨, VUnTrib¨, VFrete¨, VSeg¨, VDesc¨"}},
    {31, 45, {u"I18", u"I18", u"NDI¨, DDI¨, XLocDesemb¨, UFDesemb¨, DDesemb¨, CExportador¨"}},
    {31, 45, {u"I25", u"I25", u"NAdicao¨, NSeqAdic¨, CFabricante¨, VDescDI¨"}},
    {31,
     45,
     {u"J01", u"J",
      u"TpOp¨, Chassi¨, CCor¨, XCor¨, Pot¨, CM3¨, PesoL¨, PesoB¨, NSerie¨, TpComb¨, NMotor¨, "
      u"CMKG¨, Dist¨, RENAVAM¨, AnoMod¨, AnoFab¨, TpPint¨, TpVeic¨, EspVeic¨, VIN¨, CondVeic¨, CMod¨"}},
    {31, 45, {u"K01", u"K", u"NLote¨, QLote¨, DFab¨, DVal¨, VPMC¨"}},
    {31, 45, {u"L00", u"L", u"TpArma¨, NSerie¨, NCano¨, Descr¨"}},
    {31, 45, {u"L01", u"L01", u"CProdANP¨, CODIF¨, QTemp¨"}},
    {31, 45, {u"L105", u"L105", u"QBCProd¨, VAliqProd¨, VCIDE¨"}},
    {31, 45, {u"L109", u"L109", u"VBCICMS¨, VICMS¨, VBCICMSST¨, VICMSST¨"}},
    {31, 45, {u"L114", u"L114", u"VBCICMSSTDest¨, VICMSSTDest¨"}},
    {31, 45, {u"L117", u"L117", u"VBCICMSSTCons¨, VICMSSTCons¨, UFCons¨"}},
    {48, 66, {u"N02", u"N02", u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨"}},
    {48,
     66,
     {u"N03", u"N03",
      u"Orig¨, CST¨, ModBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, "
      u"PICMSST¨, VICMSST¨"}},
    {48, 66, {u"N04", u"N04", u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨"}},
    {48, 66, {u"N05", u"N05", u"Orig¨, CST¨, ModBCST¨, PMVAST¨, PRedBCST¨, VBCST¨, PICMSST¨, VICMSST¨"}},
    {48, 66, {u"N06", u"N06", u"Orig¨, CST¨"}},
    {48, 66, {u"N07", u"N07", u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨"}},
    {48, 66, {u"N08", u"N08", u"Orig¨, CST¨, VBCST¨, VICMSST¨"}},
    {48,
     66,
     {u"N09", u"N09",
      u"Orig¨, CST¨, ModBC¨, PRedBC¨, VBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, "
      u"VBCST¨, PICMSST¨, VICMSST¨"}},
    {48,
     66,
     {u"N10", u"N10",
      u"Orig¨, CST¨, ModBC¨, VBC¨, PRedBC¨, PICMS¨, VICMS¨, ModBCST¨, PMVAST¨, PRedBCST¨, "
      u"VBCST¨, PICMSST¨, VICMSST¨"}},
    {48, 66, {u"O01", u"O", u"ClEnq¨, CNPJProd¨, CSelo¨, QSelo¨, CEnq¨"}},
    {68, 69, {u"O07", u"O10", u"VBC¨, PIPI¨"}},
    {68, 69, {u"O07", u"O11", u"QUnid¨, VUnid¨"}},
    {77, 77, {u"Q05", u"Q07", u"VBC¨, PPIS¨"}},
    {80, 81, {u"R01", u"R02", u"VBC¨, PPIS¨"}},
    {80, 81, {u"R01", u"R04", u"QBCProd¨, VAliqProd¨"}},
    {92, 93, {u"U01", u"U", u"VBC¨, VAliq¨, VISSQN¨, CMunFG¨, CListServ¨"}},
    {95,
     96,
     {u"W02", u"W02",
      u"VBC¨, VICMS¨, VBCST¨, VST¨, VProd¨, VFrete¨, VSeg¨, VDesc¨, VII¨, VIPI¨, VPIS¨, "
      u"VCOFINS¨, VOutro¨, VNF¨, VTotTrib¨"}},
    {95, 96, {u"W17", u"W17", u"VServ¨, VBC¨, VISS¨, VPIS¨, VCOFINS¨"}},
    {99, 99, {u"X03", u"X03", u"XNome¨, IE¨, XEnder¨, UF¨, XMun¨"}},
    {104, 104, {u"X22", u"X22", u"Placa¨, UF¨, RNTC¨"}},
    {106, 106, {u"X33", u"X33", u"NLacre¨"}},
    {110, 111},
    {114, 114},
    {116, 122, {u"ZA01", u"ZA", u"UFEmbarq¨, XLocEmbarq¨"}},
    {116, 122, {u"ZB01", u"ZB", u"XNEmp¨, XPed¨, XCont¨"}},
};

// Ties a version text to the edits that turn the 4.00 rows into that version.
struct Versao {
    // Compared character by character with the caller's text, so it must be spelled just as
    // callers write it: "4.00" matches, while "4.0" or "4" does not.
    const char16_t* versao;
    // Only a view of one of the tables above, which live as long as the program; it owns nothing.
    // An empty view means that the base rows are used unchanged.
    std::span<const Alteracao> alteracoes;
};

// A new older version needs its own Alteracao table, declared above this point, and one entry
// here. The version number is also written as a literal field in record A of each layout, and
// nothing checks that the two agree.
constexpr Versao Versoes[] = {
    {u"4.00", {}},
    {u"3.10", Layout310},
    {u"2.00", Layout200},
    {u"1.10", Layout110},
};

// Turns one record into its text row by appending each field behind a pipe. For example, key B01,
// record A and fields "4.00, ^id^" give "<B01> A|4.00|^ID^", and key E01, record E02 and field
// "CNPJ¨" give "<E01> E02|CNPJ¨". The ¨ marks are kept, because they tell a placeholder from a
// literal in the finished row.
QString AdicionarLinhaLayout(const LinhaLayout& linha) {
    // The record code follows the key after one space and has no pipe before it; a pipe appears
    // only in front of a field.
    QString texto = u'<' + QString::fromUtf16(linha.chave) + u"> "_s + QString::fromUtf16(linha.registro);
    // Skipping empty parts matters for records without fields: splitting an empty text would
    // otherwise give one empty part, and N would come out as "<N01> N|" instead of "<N01> N". It
    // also means that an empty field cannot be used to hold a position in a row.
    for (const QString& campo : QString::fromUtf16(linha.campos).split(u", "_s, Qt::SkipEmptyParts))
        texto += u'|' + campo;
    // Upper-casing the whole row evens out the mixed spelling of the tables, where the same field
    // appears as vICMS¨ in one row and VICMS¨ in another. Keys and record codes change as well:
    // B12a leaves as B12A and I05c as I05C, so a search in the result has to use capitals.
    return texto.toUpper();
}

// Merges a list of edits into the 4.00 rows in a single pass over the row numbers. Where an edit
// starts, its replacements are written and the walk jumps past the range; elsewhere the base row
// is copied. It relies on ranges that do not overlap and on entries with the same range standing
// next to each other in the table. The order of the different ranges within the table does not
// matter, since each search starts from the beginning.
QStringList aplicar(std::span<const Alteracao> alteracoes) {
    QStringList linhas;
    // The walk ends at the last base row, so an edit whose first row is greater than this count
    // would never be applied. Replacements can therefore not be added after the end, only in place
    // of an existing row.
    const int total = int(std::size(Layout400));
    // The header has no increment because the two branches advance differently: by one for a
    // copied row, and past the whole range for an edited one.
    for (int n = 1; n <= total;) {
        // Finds the first entry that starts exactly at row n. A row in the middle of a range is
        // never looked up, because the jump below has already gone past it.
        auto alteracao = std::ranges::find(alteracoes, n, &Alteracao::primeira);
        if (alteracao == alteracoes.end()) {
            // Row numbers start at 1 and array positions at 0, so row 1 (NOTA FISCAL) is element
            // 0.
            linhas.append(AdicionarLinhaLayout(Layout400[n - 1]));
            ++n;
            continue;
        }
        // Read before the inner loop, which moves the iterator beyond this group and possibly to
        // the end of the table, where it could no longer be dereferenced.
        const int ultima = alteracao->ultima;
        // Writes the whole run of entries that start at n, in table order, and leaves out those
        // without a key. The end test must come first, since the run may be the last in the table.
        // An entry with the same start placed further down, after another range, would not be
        // reached.
        for (; alteracao != alteracoes.end() && alteracao->primeira == n; ++alteracao)
            if (alteracao->linha.chave) linhas.append(AdicionarLinhaLayout(alteracao->linha));
        // Resumes after the replaced range. In 3.10, n = 48 writes N02, N03, N04 and N05, then
        // continues at 51 + 1 = 52, which has no edit and is copied from the base as N06; n = 53
        // then opens the next group.
        n = ultima + 1;
    }
    return linhas;
}

}  // namespace

// Picks the edits by version text and lets aplicar produce the rows. For 4.00 the list of edits is
// empty, so no search succeeds and all 122 base rows are copied in order.
QStringList LinhasLayoutTXTNFe(const QString& versao) {
    for (const Versao& v : Versoes)
        if (versao == QStringView(v.versao)) return aplicar(v.alteracoes);
    // An unknown or empty version is not an error here: the caller gets an empty list and has to
    // check for it, as LayoutTXTNFe does. No known version gives an empty list, so emptiness is a
    // reliable sign.
    return {};
}

// Joins the rows with CR LF and ends the last one with it too, so every row is a complete line.
// Splitting the text on CR LF therefore gives one empty piece after the last row.
QString LayoutTXTNFe(const QString& versao) {
    const QStringList linhas = LinhasLayoutTXTNFe(versao);
    // Without the test for an empty list, an unknown version would return a lone line break, which
    // a caller checking for empty text would take for a layout.
    return linhas.isEmpty() ? QString() : linhas.join(u"\r\n"_s) + u"\r\n"_s;
}
