#pragma once
// A sale from a São Paulo company to a Rio de Janeiro customer, filled as
// the emission screen fills it; shared by the writer tests and the bench.

#include "nfe/model/nfe.h"

#include <QDateTime>

namespace nfewfixture {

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
        prod.vUnCom = *Decimal10::parse(u"1.5");
        prod.vProd = Currency(15);
        prod.cEANTrib = QStringLiteral("SEM GTIN");
        prod.uTrib = QStringLiteral("UN");
        prod.qTrib = Currency(10);
        prod.vUnTrib = *Decimal10::parse(u"1.5");
        prod.indTot = TdfIndicadorTotal::itSomaTotalNFe;
    }
}

} // namespace nfewfixture
