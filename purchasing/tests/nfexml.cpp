/*
 * Assembles the XML text of a supplier invoice by joining strings, and can save it to disk. nfeXml
 * works in document order: access key and header, supplier and buyer, the items, the totals, the
 * instalments if there are some, and the payment. Each item takes its ICMS block from icmsGroup,
 * and its total feeds the running sum that becomes the products total, the invoice total and the
 * amount paid. The caller's texts go in as given, while the tax rates and tax totals are fixed
 * text that doesn't follow the items.
 */
#include "purchasing/tests/nfexml.h"

#include "platform/text/currency.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Both texts are put in by one arg call, so a "%1" inside the value isn't replaced again. The
// value isn't escaped and must already be valid XML text.
QString tag(const QString& name, const QString& value) { return u"<%1>%2</%1>"_s.arg(name, value); }

// Only the "10" and "00" groups use the base; the other groups are constant text.
QString icmsGroup(const NfeXmlItem& item, const QString& base) {
    if (item.icms == u"60")
        return u"<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet></ICMS60>"_s;
    if (item.icms == u"500")
        return u"<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
               "</ICMSSN500>"_s;
    if (item.icms == u"101")
        return u"<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.00</pCredSN><vCredICMSSN>0.20</vCredICMSSN>"
               "</ICMSSN101>"_s;
    // The amounts fit a base of 10.00: ICMS is 18 % = 1.80; the substitution base is 10.00 plus 40
    // % = 14.00, whose 18 % is 2.52, less the 1.80 = 0.72.
    if (item.icms == u"10")
        return u"<ICMS10><orig>1</orig><CST>10</CST><modBC>3</modBC>"_s + tag(u"vBC"_s, base) +
               u"<pICMS>18.00</pICMS><vICMS>1.80</vICMS><modBCST>4</modBCST><pMVAST>40.00</pMVAST>"
               "<vBCST>14.00</vBCST><pICMSST>18.00</pICMSST><vICMSST>0.72</vICMSST></ICMS10>"_s;
    // An icms code not matched above, even an empty one, ends here as "00".
    return u"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"_s + tag(u"vBC"_s, base) +
           u"<pICMS>18.00</pICMS><vICMS>1.80</vICMS></ICMS00>"_s;
}

}  // namespace

// Supplier and number keep their defaults, so two invoices made here have different keys only if
// their series differ.
NfeXmlInvoice invoiceOf(const QList<NfeXmlItem>& items, int series) {
    NfeXmlInvoice invoice;
    invoice.items = items;
    invoice.series = series;
    return invoice;
}

QString nfeXml(const NfeXmlInvoice& invoice) {
    // The key has 44 digits when the CNPJ has 14: 6 + 14 + 2 + 3 + 9 + 10. Series 1 and number
    // 4321 are padded to 001 and 000004321. Its fixed digits repeat the header below (cUF 35, the
    // year and month of dhEmi, mod 55, tpEmis, cNF, cDV), so change them together.
    const QString key = u"352612"_s + invoice.cnpj + u"55"_s + u"%1"_s.arg(invoice.series, 3, 10, QChar(u'0')) +
                        u"%1"_s.arg(invoice.number, 9, 10, QChar(u'0')) + u"1123456780"_s;
    QString xml =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>12345678</cNF>"
        "<natOp>VENDA</natOp><mod>55</mod><serie>%2</serie><nNF>%3</nNF>"
        "<dhEmi>2026-12-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
        "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe>"
        "<indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>1.0</verProc></ide>"_s.arg(key)
            .arg(invoice.series)
            .arg(invoice.number);
    xml += u"<emit>"_s + tag(u"CNPJ"_s, invoice.cnpj) + tag(u"xNome"_s, invoice.supplierName) +
           u"<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro>"_s +
           tag(u"cMun"_s, invoice.townCode) + tag(u"xMun"_s, invoice.town) +
           u"<UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone>"
           "</enderEmit><IE>111222333444</IE><CRT>3</CRT></emit>"
           "<dest><CNPJ>99888777000161</CNPJ><xNome>LOJA</xNome><indIEDest>9</indIEDest></dest>"_s;
    Currency products;
    for (int i = 0; i < invoice.items.size(); ++i) {
        const NfeXmlItem& item = invoice.items.at(i);
        // The total must be a text parsePlain accepts, as the result is dereferenced at once. It
        // isn't worked out from quantity and unit value: a test that changes those sets the total
        // too.
        products += *Currency::parsePlain(item.total);
        // Items are numbered from 1. An empty discount or ipi leaves its element out altogether,
        // which an import may read differently from a zero.
        xml += u"<det nItem=\"%1\"><prod>"_s.arg(i + 1) + tag(u"cProd"_s, item.code) + tag(u"cEAN"_s, item.ean) +
               tag(u"xProd"_s, item.name) + u"<NCM>19059090</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"_s +
               tag(u"qCom"_s, item.quantity) + tag(u"vUnCom"_s, item.unitValue) + tag(u"vProd"_s, item.total) +
               tag(u"cEANTrib"_s, item.ean) + u"<uTrib>UN</uTrib>"_s + tag(u"qTrib"_s, item.quantity) +
               tag(u"vUnTrib"_s, item.unitValue) +
               (item.discount.isEmpty() ? QString() : tag(u"vDesc"_s, item.discount)) +
               u"<indTot>1</indTot></prod><imposto><ICMS>"_s + icmsGroup(item, item.total) + u"</ICMS>"_s +
               (item.ipi.isEmpty()
                    ? QString()
                    : u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>"_s + item.total +
                          u"</vBC><pIPI>10.00</pIPI>"_s + tag(u"vIPI"_s, item.ipi) + u"</IPITrib></IPI>"_s) +
               u"<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
               "</imposto></det>"_s;
    }
    const QString vProd = products.toPlain(2);
    // Two items of 10.00 with freight 5.00 give 25.00. The freight needs a number even when there
    // is none, hence its default of 0.00.
    const QString vNF = (products + *Currency::parsePlain(invoice.freight)).toPlain(2);
    xml +=
        u"<total><ICMSTot><vBC>0.00</vBC><vICMS>1.80</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
        "<vBCST>14.00</vBCST><vST>0.72</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"_s +
        tag(u"vProd"_s, vProd) + tag(u"vFrete"_s, invoice.freight) +
        u"<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol>"
        "<vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro>"_s +
        tag(u"vNF"_s, vNF) + u"</ICMSTot></total><transp><modFrete>9</modFrete></transp>"_s;
    // Without instalments the whole cobr group is absent, not empty. Their values aren't compared
    // with the invoice total.
    if (!invoice.dups.isEmpty()) {
        xml += u"<cobr>"_s;
        for (const NfeXmlDup& dup : invoice.dups)
            xml += u"<dup>"_s + tag(u"nDup"_s, dup.number) + tag(u"dVenc"_s, dup.due) + tag(u"vDup"_s, dup.value) +
                   u"</dup>"_s;
        xml += u"</cobr>"_s;
    }
    xml += u"<pag><detPag><tPag>15</tPag>"_s + tag(u"vPag"_s, vNF) + u"</detPag></pag></infNFe></NFe>"_s;
    return xml;
}

// An existing file is replaced. If the path can't be opened nothing is written or reported, so the
// test notices only when it reads the file. The file is closed on return, ready for the import.
void writeNfeXml(const QString& path, const NfeXmlInvoice& invoice) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(nfeXml(invoice).toUtf8());
}
