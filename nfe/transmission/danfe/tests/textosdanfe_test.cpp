/*
 * Pins the exact texts that the invoice printer builds from a note, the payment text of the
 * consumer receipt printer and the free formatting functions. Most tests share a fixture holding a
 * sample note and a printer with default options; each changes a few fields or options and
 * compares the whole returned string, so spaces, separators and line breaks are part of the
 * contract. GoogleTest builds a new fixture per test, but within one test the later steps rely on
 * the earlier changes.
 */
#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanfceclass.h"
#include "nfe/transmission/danfe/nfedanfeclass.h"
#include "notateste.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TextosDANFE : public ::testing::Test {
protected:
    TextosDANFE() { PreencherNotaTeste(nfe, 1); }
    TNFe nfe;
    TZEDuNFeDANFEClass danfe;
    // Returns a reference into nfe, so edits made through it are seen by the next printer call.
    TDetCollectionItem& item() { return nfe.det.Items(0); }
};

TEST_F(TextosDANFE, ProductCodeIsTheEanOnlyWhenItIsARealOne) {
    danfe.ImprimeCodigoEan = true;
    // The text SEM GTIN and an empty EAN both fall back to the product's own code. Whichever code
    // is chosen comes out trimmed.
    for (const auto& [ean, esperado] : {std::pair{u"SEM GTIN"_s, u"P001"_s}, std::pair{QString(), u"P001"_s},
                                        std::pair{u" 7891000100103 "_s, u"7891000100103"_s}})
        EXPECT_EQ(danfe.CodigoProdutoImpresso(ean, u" P001 "_s), esperado) << ean.toStdString();
    danfe.ImprimeCodigoEan = false;
    EXPECT_EQ(danfe.CodigoProdutoImpresso(u"7891000100103"_s, u"P001"_s), u"P001"_s);
}

TEST_F(TextosDANFE, VehicleDetailWithTheDefaultSetAndDashes) {
    TveicProd& v = item().prod.veicProd;
    v.chassi = u"9BWZZZ377VT004251"_s;
    v.xCor = u"PRATA"_s;
    v.cCor = u"01"_s;  // not in the default set
    v.nSerie = u"123"_s;
    v.tpComb = u"02"_s;
    v.nMotor = u"M1"_s;
    v.anoMod = 2026;
    v.anoFab = 2025;
    // Without line breaks a spaced dash joins the parts, and also opens and closes the text.
    danfe.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(danfe.DetalhamentoVeiculo(nfe, 0),
              u" - CHASSI: 9BWZZZ377VT004251 - NOME DA COR: PRATA - NÚMERO DE SÉRIE: 123 - COMBUSTÍVEL: 02-GASOLINA"
              " - NÚMERO DO MOTOR: M1 - ANO DO MODELO: 2026 - ANO DE FABRICAÇÃO: 2025 - "_s);
    // The chassis decides whether any vehicle text is printed: without it the other filled fields
    // yield nothing.
    v.chassi.clear();
    EXPECT_EQ(danfe.DetalhamentoVeiculo(nfe, 0), QString());
}

TEST_F(TextosDANFE, AdditionalProductInformationSplitsAtSemicolons) {
    // The text is trimmed, each semicolon becomes a line break and one more break goes in front,
    // so it can follow the product name directly.
    item().infAdProd = u" a;b "_s;
    EXPECT_EQ(danfe.InfAdicProduto(nfe, 0), u"\na\nb"_s);
    EXPECT_EQ(danfe.DescricaoProdutoCompleta(nfe, 0), u"Produto de teste 1\na\nb"_s);
    danfe.ExibeInforAdicProduto = TinfAdcProd::infSeparadamente;
    EXPECT_EQ(danfe.InfAdicProduto(nfe, 0), QString());
    EXPECT_EQ(danfe.DescricaoProdutoCompleta(nfe, 5), QString()) << "no item there";
}

TEST_F(TextosDANFE, MedicinesOfLayout4PrintOnlyTheAnvisaCodeAndThePrice) {
    TmedCollectionItem& med = item().prod.med.Add();
    med.cProdANVISA = u"1234567890123"_s;
    med.nLote = u"L1"_s;
    EXPECT_EQ(danfe.DetalhamentoMedicamento(nfe, 0), u"\nC.P. ANVISA 1234567890123\n"_s);
    // fromUnits counts ten-thousandths, so 123450 is 12.345 and prints rounded up as 12,35.
    med.vPMC = Currency::fromUnits(123450);
    EXPECT_EQ(danfe.DetalhamentoMedicamento(nfe, 0), u"\nC.P. ANVISA 1234567890123\nPMC: R$12,35\n"_s);
    danfe.DetMedicamentos.erase(TDetMedicamento::dm_vPMC);
    EXPECT_EQ(danfe.DetalhamentoMedicamento(nfe, 0), u"\nC.P. ANVISA 1234567890123\n"_s);
    // The older layout prints batch, quantity and dates instead of the ANVISA code. Unset dates
    // keep their labels, and the price stays out because dm_vPMC was removed above.
    nfe.infNFe.versao = 3.10;
    EXPECT_EQ(danfe.DetalhamentoMedicamento(nfe, 0), u"\nLOTE: L1\nQTD: 0,000\nFAB: \nVAL: \n"_s);
}

TEST_F(TextosDANFE, ReferencedProcessesAndObservations) {
    EXPECT_EQ(danfe.ProcessosReferenciados(nfe), QString());
    for (const auto& [numero, origem] :
         {std::pair{u"1"_s, TdfIndicadorProcesso::iprSEFAZ}, std::pair{u"2"_s, TdfIndicadorProcesso::iprJusticaFederal},
          std::pair{u"3"_s, TdfIndicadorProcesso::iprOutros}}) {
        TprocRefCollectionItem& p = nfe.infAdic.procRef.Add();
        p.nProc = numero;
        p.indProc = origem;
    }
    // A bare semicolon separates the entries, while the last one ends in a semicolon and a space.
    EXPECT_EQ(danfe.ProcessosReferenciados(nfe),
              u"PROCESSO OU ATO CONCESSÓRIO Nº: 1 - ORIGEM: SEFAZ;PROCESSO OU ATO CONCESSÓRIO Nº: 2 - ORIGEM: JUSTIÇA "
              "FEDERAL;PROCESSO OU ATO CONCESSÓRIO Nº: 3 - ORIGEM: OUTROS; "_s);
    TobsContCollectionItem& obs = nfe.infAdic.obsCont.Add();
    obs.xCampo = u"Pedido"_s;
    obs.xTexto = u"77"_s;
    EXPECT_EQ(danfe.ObservacoesContribuinte(nfe), u"Pedido: 77; "_s);
    EXPECT_EQ(danfe.ObservacoesFisco(nfe), QString());
}

TEST_F(TextosDANFE, FiscoInformationGetsASemicolonOnlyBeforeTheTaxpayersText) {
    struct Caso {
        QString fisco, complementar, esperado;
    };
    // The separator is added when the fisco text is present, lacks a closing semicolon and is
    // followed by taxpayer text. The taxpayer text itself is not part of the result.
    for (const Caso& c : {Caso{u"Fisco;"_s, u"Cpl"_s, u"Fisco;"_s}, Caso{u"Fisco"_s, u"Cpl"_s, u"Fisco; "_s},
                          Caso{u"Fisco"_s, {}, u"Fisco"_s}, Caso{{}, u"Cpl"_s, {}}}) {
        nfe.infAdic.infAdFisco = c.fisco;
        nfe.infAdic.infCpl = c.complementar;
        EXPECT_EQ(danfe.TextoInfAdFisco(nfe), c.esperado) << c.fisco.toStdString();
    }
}

TEST_F(TextosDANFE, ReferencedDocumentsAreGroupedByKind) {
    // These keys go into refNFe just like the ordinary invoices below, so the NFCe label has to
    // come from the key itself, generated here with model 65.
    const QString nfce1 = GerarChaveAcesso(35, EmissaoTeste, u"12345678000195"_s, 1, 10, 1, 11111111, 65);
    const QString nfce2 = GerarChaveAcesso(35, EmissaoTeste, u"12345678000195"_s, 1, 11, 1, 22222222, 65);
    nfe.ide.NFref.Add().refNFe = nfce1;
    nfe.ide.NFref.Add().refNFe = nfce2;
    EXPECT_EQ(danfe.DocumentosReferenciados(nfe),
              u"NFCe Ref.:("_s + FormatarChaveAcesso(nfce1) + u"), ("_s + FormatarChaveAcesso(nfce2) + u")\n"_s);

    nfe.ide.NFref.Clear();
    const QString nfe1 = GerarChaveAcesso(35, EmissaoTeste, u"12345678000195"_s, 1, 20, 1, 33333333);
    const QString nfe2 = GerarChaveAcesso(35, EmissaoTeste, u"12345678000195"_s, 1, 21, 1, 44444444);
    const QString cte = GerarChaveAcesso(35, EmissaoTeste, u"12345678000195"_s, 1, 22, 1, 55555555, 57);
    // Keys of one kind share a label; another kind starts its own. With line breaks off, a dash
    // replaces the closing newline.
    nfe.ide.NFref.Add().refNFe = nfe1;
    nfe.ide.NFref.Add().refNFe = nfe2;
    nfe.ide.NFref.Add().refCTe = cte;
    danfe.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(danfe.DocumentosReferenciados(nfe), u"NFe Ref.:("_s + FormatarChaveAcesso(nfe1) + u"), ("_s +
                                                      FormatarChaveAcesso(nfe2) + u"), CTe Ref.:("_s +
                                                      FormatarChaveAcesso(cte) + u") - "_s);
    danfe.ExibeDadosDocReferenciados = false;
    EXPECT_EQ(danfe.DocumentosReferenciados(nfe), QString());
}

TEST_F(TextosDANFE, ApproximateTaxesAndTheirPercentageChoice) {
    danfe.SetTributosPercentual(TdfPercentualTributos::ptPersonalizado);
    danfe.SetTributosPercentualPersonalizado(12.5);
    EXPECT_EQ(danfe.PercentualTributos(1, 10, 20), 12.5);
    // Leaving the custom choice resets its percentage to 0, so the choice must be set before the
    // value.
    danfe.SetTributosPercentual(TdfPercentualTributos::ptValorNF);
    EXPECT_EQ(danfe.TributosPercentualPersonalizado(), 0);
    danfe.SetTributosPercentualPersonalizado(7);
    EXPECT_EQ(danfe.TributosPercentualPersonalizado(), 0) << "kept only for the custom choice";
    // The base is now the third argument: 1 / 20 * 100 = 5. A zero base gives 0 instead of a
    // division.
    EXPECT_EQ(danfe.PercentualTributos(1, 10, 20), 5);
    EXPECT_EQ(danfe.PercentualTributos(1, 10, 0), 0);

    EXPECT_EQ(danfe.TextoTributosAproximados(nfe, 0), QString()) << "off by default";
    danfe.ExibeTotalTributosItem = true;
    // Freight lifts the item's total from 10 to 20 but not its product value, so the same tax of
    // 1,00 is 5% of one base and 10% of the other.
    item().prod.vFrete = Currency(10);
    EXPECT_EQ(danfe.TextoTributosAproximados(nfe, 0), u"\nVal Aprox Tributos: 1,00 (5,00%)"_s);
    danfe.SetTributosPercentual(TdfPercentualTributos::ptValorProdutos);
    EXPECT_EQ(danfe.TextoTributosAproximados(nfe, 0), u"\nVal Aprox Tributos: 1,00 (10,00%)"_s);
}

TEST_F(TextosDANFE, ContingencyTextByEmissionForm) {
    EXPECT_EQ(danfe.TextoContingencia(nfe), QString());
    nfe.ide.tpEmis = TdfTipoEmissao::teFSDA;
    EXPECT_EQ(danfe.TextoContingencia(nfe), u"DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;"_s);
    // Start time and reason are unset here; their labels are printed all the same.
    nfe.ide.tpEmis = TdfTipoEmissao::teDPEC;
    EXPECT_EQ(danfe.TextoContingencia(nfe),
              u"DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
              "DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"_s);
}

TEST_F(TextosDANFE, UnitsQuantitiesAndTotals) {
    EXPECT_EQ(danfe.UnidadeImpressa(u" CX "_s, u"UN"_s), u"CX\nUN"_s);
    EXPECT_EQ(danfe.QuantidadeImpressa(2, 0), u"2,00"_s);
    EXPECT_EQ(danfe.ValorTotalImpresso(Currency(10), Currency(1)), u"9,00"_s);
    danfe.ImprimeTotalLiquido = false;
    EXPECT_EQ(danfe.ValorTotalImpresso(Currency(10), Currency(1)), u"10,00"_s);
    EXPECT_EQ(danfe.DocumentoDestinatarioImpresso(u"12345678909"_s), u" CPF: 123.456.789-09"_s);
    EXPECT_EQ(danfe.CSTouCSOSN(TdfCRT::crtSimplesNacional, TdfCSOSNIcms::csosn102, TdfCSTIcms::cst00), u"102"_s);
    EXPECT_EQ(danfe.CSTouCSOSN(TdfCRT::crtRegimeNormal, TdfCSOSNIcms::csosn102, TdfCSTIcms::cst00), u"00"_s);
    // The discount comes back as an amount by default; as a percentage it is 1 / (5 * 2) * 100 =
    // 10.
    EXPECT_EQ(danfe.ValorDescontoItem(1, 5, 2), 1);
    danfe.ImprimeDescPorPercentual = true;
    EXPECT_EQ(danfe.ValorDescontoItem(1, 5, 2), 10);
}

TEST(DescricaoPagamento, ByTheChosenParts) {
    TZEDuNFeDANFCEClass danfce;
    TpagCollectionItem cartao;
    cartao.tPag = TdfFormaPagamento::fpCartaoCredito;
    cartao.tpIntegra = TdfTipoIntegracao::tpiPagIntegrado;
    cartao.tBand = TdfBandeiraCartao::bcVisa;
    cartao.cAut = u"A1"_s;
    EXPECT_EQ(danfce.DescricaoPagamento(cartao), u"Cartão de Crédito Visa "_s);
    danfce.DescricaoPagamentos = {TDescricaoPagamento::icaAutorizacao};
    EXPECT_EQ(danfce.DescricaoPagamento(cartao), u"- Aut: A1"_s);
    // The authorization disappears for a payment that is not integrated, although cAut is still
    // filled.
    cartao.tpIntegra = TdfTipoIntegracao::tpiPagNaoIntegrado;
    EXPECT_EQ(danfce.DescricaoPagamento(cartao), QString());
    // A default payment prints as cash. Its empty brand still adds a space, hence the two at the
    // end.
    TpagCollectionItem dinheiro;
    danfce.DescricaoPagamentos = {TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira};
    EXPECT_EQ(danfce.DescricaoPagamento(dinheiro), u"Dinheiro  "_s);
}

TEST(FormatosDANFE, DocumentsPostalCodesAndTelephones) {
    EXPECT_EQ(FormatarCNPJouCPF(u"12345678000195"_s), u"12.345.678/0001-95"_s);
    // A short number is padded with zeros to the 11 digits of a CPF, but an empty one stays empty.
    EXPECT_EQ(FormatarCNPJouCPF(u"123"_s), u"000.000.001-23"_s);
    EXPECT_EQ(FormatarCNPJouCPF(QString()), QString());
    // The integer has lost its leading zeros: 1310100 is padded to 01310100. The two short values
    // are read as the five-digit prefix alone, so 123 becomes 00123 and gets the suffix 000.
    for (const auto& [cep, texto] : {std::pair{1310100, u"01310-100"_s}, std::pair{9876543, u"09876-543"_s},
                                     std::pair{12345, u"12345-000"_s}, std::pair{123, u"00123-000"_s}})
        EXPECT_EQ(FormatarCEP(cep), texto);
    // Punctuation is dropped and the digit count picks the pattern: 8 digits have no area code, 10
    // and 11 have one, 12 and 13 also carry the country code. A lone 0 means no number, and 0800
    // is recognised before its 11 digits can pass for a mobile number.
    for (const auto& [fone, texto] :
         {std::pair{u"33334444"_s, u"3333-4444"_s}, std::pair{u"(11) 3333-4444"_s, u"(11)3333-4444"_s},
          std::pair{u"11988887777"_s, u"(11)98888-7777"_s}, std::pair{u"0"_s, QString()},
          std::pair{u"08001234567"_s, u"0800-123-4567"_s}, std::pair{u"551133334444"_s, u"+55(11)3333-4444"_s},
          std::pair{u"5511988887777"_s, u"+55(11)98888-7777"_s}, std::pair{u"1234567"_s, u"123-4567"_s}})
        EXPECT_EQ(FormatarFone(fone), texto) << fone.toStdString();
    EXPECT_EQ(FormatarNumeroNF(1234), u"000.001.234"_s);
}

}  // namespace
