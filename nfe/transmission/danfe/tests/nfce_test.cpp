/*
 * Checks the consumer receipt in its two layouts, the paper roll and the A4 page, both printed
 * from the same note. Most tests change the note or the component, lay the form out directly and
 * look for texts and bands in the pages. The component's own print calls are tried through real
 * PDF files, whose text and QR code are read back with outside tools.
 */
#include "nfe/transmission/danfe/nfedanfcefortes.h"
#include "nfe/transmission/danfe/nfedanfcefortesa4.h"
#include "nfe/transmission/danfe/nfedanfcefortesfr.h"
#include "nfe/transmission/danfe/nfeexception.h"
#include "nfe/transmission/danfe/zedudanfcefortesfra4.h"
#include "nfe/transmission/zedunfe.h"
#include "eventoteste.h"
#include "notateste.h"
#include "pdfteste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns a note already filled as model 55 into a consumer note paid in cash: 25 given less 5
// change is 20, the total of the two items. The Id is left as it was, so ChaveDe still returns the
// key made by PreencherNotaTeste.
void ComoNFCe(TNFe& nota) {
    nota.ide.mod = 65;
    nota.dest.CNPJCPF = u"12345678909"_s;
    TpagCollectionItem& dinheiro = nota.pag.Add();
    dinheiro.tPag = TdfFormaPagamento::fpDinheiro;
    dinheiro.vPag = Currency(25);
    nota.pag.vTroco = Currency(5);
}

class Bobina : public ::testing::Test {
protected:
    // The order matters: PreencherNotaTeste sets model 55 and a company as recipient, and ComoNFCe
    // then overwrites both.
    Bobina() {
        PreencherNotaTeste(nota);
        ComoNFCe(nota);
        danfce.SetZEDuNFe(&componente);
    }
    // The flags for cancellation and summary go straight to the form's constructor, past the
    // component's own switches. Each call replaces the form and the pages.
    QStringList imprimir(bool cancelamento = false, bool resumido = false) {
        formulario = std::make_unique<TZEDuNFeDANFCeFortesFr>(danfce, nota, cancelamento, resumido);
        paginas = Montar(*formulario);
        return Textos(paginas);
    }

    TNFe nota;
    TZEDuNFe componente;
    TZEDuNFeDANFCeFortes danfce;
    std::unique_ptr<TZEDuNFeDANFCeFortesFr> formulario;
    PageModel paginas;
};

TEST_F(Bobina, APageOfTheRollsWidth) {
    imprimir();
    ASSERT_EQ(paginas.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(paginas.pages[0].size.width(), 80);
}

TEST_F(Bobina, ASummaryHasTotalsButNoItems) {
    QStringList textos = imprimir();
    // One band for each item of the note, which has two.
    EXPECT_EQ(Bandas(paginas, u"rlbItem"_s), 2);
    EXPECT_EQ(Bandas(paginas, u"rlbLegenda"_s), 1);
    EXPECT_EQ(Bandas(paginas, u"rlbGap"_s), 1);
    textos = imprimir(false, true);
    EXPECT_EQ(Bandas(paginas, u"rlbItem"_s), 0);
    EXPECT_EQ(Bandas(paginas, u"rlbLegenda"_s), 0);
    EXPECT_EQ(Bandas(paginas, u"rlbGap"_s), 0);
    EXPECT_TRUE(textos.contains(u"QTD. TOTAL DE ITENS"_s));
    // The trailing blanks belong to the text; contains on a list needs the exact entry.
    EXPECT_TRUE(textos.contains(u"Dinheiro  "_s));
    EXPECT_TRUE(textos.contains(u"Troco R$"_s));
    // This switch belongs to the component, so it is tried through the component's print call and
    // not through a form built here.
    danfce.ImprimeItens = false;
    QTemporaryDir pasta;
    danfce.SetPathPDF(pasta.path());
    danfce.ImprimirDANFEPDF(&nota);
    EXPECT_FALSE(TextoDoPDF(danfce.ArquivoPDF()).contains(u"Produto de teste"_s)) << "no items when they are off";
}

TEST_F(Bobina, DiscountAndSurchargeOfAnItem) {
    TProd& p = nota.det.Items(0).prod;
    // The item is worth 10, so the net value is 10 - 1 = 9,00. With the freight of 2 added below
    // it becomes 11,00, and the net line moves behind the surcharge instead of printing twice.
    p.vDesc = Currency(1);
    QStringList textos = imprimir();
    EXPECT_TRUE(textos.contains(u"Desconto"_s));
    EXPECT_TRUE(textos.contains(u"-1,00"_s));
    EXPECT_TRUE(textos.contains(u"Valor Líquido"_s));
    EXPECT_TRUE(textos.contains(u"9,00"_s));
    EXPECT_FALSE(textos.contains(u"Acréscimo"_s));
    p.vFrete = Currency(2);
    textos = imprimir();
    EXPECT_EQ(textos.count(u"Valor Líquido"_s), 1) << "only after the surcharge";
    EXPECT_TRUE(textos.contains(u"+2,00"_s));
    EXPECT_TRUE(textos.contains(u"11,00"_s));
}

TEST_F(Bobina, OffLineHomologationWithoutProtocol) {
    nota.ide.tpAmb = TdfTipoAmbiente::taHomologacao;
    nota.ide.tpEmis = TdfTipoEmissao::teOffLine;
    nota.procNFe.nProt.clear();
    QStringList textos = imprimir();
    // Each notice stands in two places on the receipt, so a count of one would mean that a place
    // was lost.
    for (const QString& t : {u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"_s, u"SEM VALOR FISCAL"_s,
                             u"EMITIDA EM CONTINGÊNCIA"_s, u"Pendente de Autorização"_s})
        EXPECT_EQ(textos.count(t), 2) << t.toStdString();
    // The number is padded to nine digits and the series to three. The company's copy is the
    // default.
    EXPECT_TRUE(textos.contains(u"NFC-e nº 000001234 Série 001 15/01/2026 10:30:00 Via Empresa"_s));
    danfce.CopiaDoConsumidor = true;
    textos = imprimir();
    EXPECT_TRUE(textos.join(u'|').contains(u"10:30:00 Via Consumidor"_s));
}

TEST_F(Bobina, NotSentAndTheConsumersDocument) {
    // Status 0 marks a note that was never sent, even though the protocol number is still filled.
    nota.procNFe.cStat = 0;
    QStringList textos = imprimir();
    EXPECT_TRUE(textos.contains(u"NFC-E NÃO ENVIADA PARA SEFAZ"_s));
    EXPECT_TRUE(textos.contains(u"CONSUMIDOR CPF: 123.456.789-09"_s));
    // The length of the document chooses the caption: 11 digits print as CPF, 14 as CNPJ.
    nota.dest.CNPJCPF = u"98765432000198"_s;
    textos = imprimir();
    EXPECT_TRUE(textos.contains(u"CONSUMIDOR CNPJ: 98.765.432/0001-98"_s));
    nota.dest.CNPJCPF.clear();
    textos = imprimir();
    EXPECT_TRUE(textos.contains(u"CONSUMIDOR NÃO IDENTIFICADO"_s));
    // Without a document the name is held back too, though the note still has one.
    EXPECT_FALSE(textos.contains(u"Cliente Exemplo S.A."_s));
    EXPECT_TRUE(textos.contains(u"Projeto ZEDu        "_s)) << "the system and eight blanks";
    danfce.Sistema.clear();
    // An empty system name leaves the same words with two blanks instead of eight, so the exact
    // blanks tell the two cases apart.
    EXPECT_TRUE(imprimir().contains(u"Projeto ZEDu  "_s));
}

TEST_F(Bobina, TheQrCodeAndTheCancelledFile) {
    QTemporaryDir pasta;
    danfce.SetPathPDF(pasta.path());
    danfce.ImprimirEVENTOPDF(&nota);
    // The file is named after the note's key, with a suffix of its own for the cancelled receipt.
    EXPECT_EQ(danfce.ArquivoPDF(), pasta.filePath(ChaveDe(nota) + u"-cancelado-nfe.pdf"_s));
    EXPECT_TRUE(TextoDoPDF(danfce.ArquivoPDF()).contains(u"DOCUMENTO CANCELADO"_s));

    danfce.ImprimirDANFEPDF(&nota);
    // zbarimg reads pictures, so the page is rendered first, at 300 dpi to keep the modules of the
    // code distinct. With -singlefile the output is q.png, without a page number.
    Executar(u"pdftoppm"_s,
             {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, danfce.ArquivoPDF(), pasta.filePath(u"q"_s)});
    // Built from the note's own values by the component that the form uses, so a wrong date,
    // document or total in the printed code would differ.
    const QString esperado = componente.URLQRCode(35, nota.ide.tpAmb, ChaveDe(nota), u"12345678909"_s, nota.ide.dEmi,
                                                  nota.total.ICMSTot.vNF, nota.total.ICMSTot.vICMS, {}, 4.0);
    // Two empty strings would compare equal, so an address has to exist before the comparison
    // means anything.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(Executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, pasta.filePath(u"q.png"_s)}).trimmed(), esperado);
}

// With neither a note nor a component there is nothing to print from, and both layouts have to
// raise the same error instead of writing a file.
TEST(DANFCe, NoNoteAndNoComponentRaises) {
    TZEDuNFeDANFCeFortes bobina;
    TZEDuNFeDANFCeFortesA4 a4;
    for (TZEDuNFeDANFCEClass* danfce :
         {static_cast<TZEDuNFeDANFCEClass*>(&bobina), static_cast<TZEDuNFeDANFCEClass*>(&a4)}) {
        try {
            danfce->ImprimirDANFEPDF(nullptr);
            // Records the failure without leaving the loop, so the other layout is still tried.
            ADD_FAILURE() << "no error";
        } catch (const EZEDuNFeException& e) {
            EXPECT_EQ(e.Message(), u"Componente ZEDuNFe não atribuído"_s);
        }
    }
}

// Inherits the roll's fixture so that one note can be printed in both layouts and compared. The A4
// side has a component of its own.
class PaginaA4 : public Bobina {
protected:
    QStringList imprimirA4() {
        a4.SetZEDuNFe(&outro);
        // The form is gone when the call returns; tests can look only at the pages.
        auto f = std::make_unique<TfrmZEDuDANFCeFortesFrA4>(a4, nota);
        paginas = Montar(*f);
        return Textos(paginas);
    }
    TZEDuNFe outro;
    TZEDuNFeDANFCeFortesA4 a4;
};

TEST_F(PaginaA4, SurchargeLineOnlyForOtherExpenses) {
    // The two layouts count surcharges differently: the roll includes the freight, while the A4
    // page shows other expenses alone. With freight 5 and expenses 3 it therefore prints 3,00 and
    // not 8,00.
    nota.total.ICMSTot.vFrete = Currency(5);
    EXPECT_FALSE(imprimirA4().contains(u"Valor Acréscimo :"_s));
    EXPECT_TRUE(imprimir().contains(u"Acréscimos R$"_s)) << "the roll counts the freight";
    nota.total.ICMSTot.vOutro = Currency(3);
    const QStringList textos = imprimirA4();
    EXPECT_TRUE(textos.contains(u"Valor Acréscimo :"_s));
    EXPECT_TRUE(textos.contains(u"R$ 3,00"_s));
}

TEST_F(PaginaA4, PostalCodeAndTaxes) {
    // The postal code is stored as a number, which drops its leading zero. The form pads it back
    // to eight digits: 9876543 becomes 09876-543.
    nota.Emit.enderEmit.CEP = 9876543;
    a4.TributosFederais = Currency(1);
    a4.TributosEstaduais = Currency(2);
    const QStringList textos = imprimirA4();
    EXPECT_TRUE(textos.join(u'|').contains(u"SP - 09876-543 - TEL:"_s));
    EXPECT_TRUE(textos.contains(u"Tributos aproximadamente R$: 1,00 Federal e  2,00 Estadual"_s));
    EXPECT_EQ(Bandas(paginas, u"rlbItem"_s), 2);
}

// An address already stored in the note is passed over and a new one is built from the note's
// data, which is why the printed code has to contain the key.
TEST_F(PaginaA4, TheNotesOwnQrCodeIsIgnored) {
    nota.infNFeSupl.qrCode = u"https://qr.exemplo/proprio"_s;
    imprimirA4();
    const PageItem* qr = nullptr;
    // Picks the page item of kind Bars; its text is the content to encode, so no picture has to be
    // decoded here.
    for (const PageItem& i : paginas.pages[0].items)
        if (i.kind == PageItem::Kind::Bars) qr = &i;
    ASSERT_NE(qr, nullptr);
    EXPECT_NE(qr->text, nota.infNFeSupl.qrCode);
    EXPECT_TRUE(qr->text.contains(ChaveDe(nota)));
}

}  // namespace
