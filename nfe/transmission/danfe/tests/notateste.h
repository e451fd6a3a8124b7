/*
 * Builds the sample note that the print tests share, with fixed dates, names and amounts so that
 * expected texts can be written out literally. PreencherNotaTeste fills a note given by the
 * caller, and ChaveDe then takes the access key back out of its Id.
 */
#pragma once
// Small notes for the DANFE tests: a complete emitter and recipient, a key,
// and as many items as asked for.

#include "nfe/model/dfeutil.h"
#include "nfe/model/nfe.h"

#include <QDateTime>

// A fixed moment, printed as 15/01/2026 10:30:00 in the expected texts; it also gives the key its
// year and month.
inline const QDateTime EmissaoTeste(QDate(2026, 1, 15), QTime(10, 30, 0));

// Items are added to those already there, while the totals count only the new ones. To fill a note
// a second time, clear its items first.
inline void PreencherNotaTeste(TNFe& nfe, int itens = 2, int numero = 1234) {
    nfe.infNFe.versao = 4.0;
    nfe.ide.cUF = 35;
    nfe.ide.mod = 55;
    nfe.ide.serie = 1;
    nfe.ide.nNF = numero;
    nfe.ide.dEmi = EmissaoTeste;
    nfe.ide.tpNF = TdfTipoNFe::tnSaida;
    nfe.ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    // The state, date, emitter, series and number passed here repeat the fields of the note, so a
    // change to one of them has to be made in both places.
    nfe.infNFe.Id = QStringLiteral("NFe") +
                    GerarChaveAcesso(35, EmissaoTeste, QStringLiteral("12345678000195"), 1, numero, 1, 12345678);
    nfe.Emit.CNPJCPF = QStringLiteral("12345678000195");
    nfe.Emit.xNome = QStringLiteral("Loja Exemplo Comércio Ltda");
    nfe.Emit.xFant = QStringLiteral("Loja Exemplo");
    nfe.Emit.IE = QStringLiteral("111222333444");
    nfe.Emit.enderEmit.xLgr = QStringLiteral("Rua das Flores");
    nfe.Emit.enderEmit.nro = QStringLiteral("100");
    nfe.Emit.enderEmit.xBairro = QStringLiteral("Centro");
    nfe.Emit.enderEmit.xMun = QStringLiteral("São Paulo");
    nfe.Emit.enderEmit.UF = QStringLiteral("SP");
    // Held as a number, so the leading zero is missing: 1310100 is printed as 01310-100.
    nfe.Emit.enderEmit.CEP = 1310100;
    nfe.Emit.enderEmit.fone = QStringLiteral("1133334444");
    nfe.dest.CNPJCPF = QStringLiteral("98765432000198");
    nfe.dest.xNome = QStringLiteral("Cliente Exemplo S.A.");
    nfe.dest.IE = QStringLiteral("555666777888");
    nfe.dest.enderDest.xLgr = QStringLiteral("Avenida Brasil");
    nfe.dest.enderDest.nro = QStringLiteral("2000");
    nfe.dest.enderDest.xBairro = QStringLiteral("Jardim");
    nfe.dest.enderDest.xMun = QStringLiteral("Campinas");
    nfe.dest.enderDest.UF = QStringLiteral("SP");
    nfe.dest.enderDest.CEP = 13010000;
    for (int i = 1; i <= itens; ++i) {
        TDetCollectionItem& det = nfe.det.Add();
        det.prod.nItem = i;
        det.prod.cProd = QStringLiteral("P%1").arg(i, 3, 10, QChar(u'0'));
        det.prod.cEAN = QStringLiteral("SEM GTIN");
        det.prod.xProd = QStringLiteral("Produto de teste %1").arg(i);
        det.prod.uCom = QStringLiteral("UN");
        // Quantity 2 at a price of 5 gives the item value of 10; the totals below rely on that, 20
        // for the default two items.
        det.prod.qCom = Currency(2);
        det.prod.vUnCom = Decimal10(5);
        det.prod.vProd = Currency(10);
        det.imposto.vTotTrib = Currency(1);
    }
    nfe.total.ICMSTot.vProd = Currency(10 * itens);
    nfe.total.ICMSTot.vNF = Currency(10 * itens);
    nfe.total.ICMSTot.vTotTrib = Currency(itens);
    // The note counts as authorised. Tests for other states set the status to 0 or clear the
    // protocol afterwards.
    nfe.procNFe.cStat = 100;
    nfe.procNFe.nProt = QStringLiteral("135260000012345");
    nfe.procNFe.dhRecbto = QDateTime(QDate(2026, 1, 15), QTime(10, 31, 5));
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
}

// Drops the "NFe" in front of the digits. An Id that is not filled gives an empty key.
inline QString ChaveDe(const TNFe& nfe) { return nfe.infNFe.Id.mid(3); }
