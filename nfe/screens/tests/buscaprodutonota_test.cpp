/*
 * Checks how the text typed or scanned in a note's product field is resolved to a product, for two
 * kinds of store. The fixture adds products whose codes collide with parts of labels and bar
 * codes, so that each lookup rule can be told apart by the product it returns. One table of cases
 * runs through a helper that reduces the result to a code, and a second test looks at the fields
 * the found product carries.
 */
#include "nfe/screens/buscaprodutonota.h"
#include "nfe/screens/tests/emissaofixture.h"

using namespace Qt::StringLiterals;

class BuscaProdutoNotaTeste : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        db->execute("insert into produtos (pro_codigo, descricao, preco, unidade) values (12345, 'PRESUNTO', 9, 'KG')");
        db->execute("insert into produtos (pro_codigo, descricao, preco, unidade) values (8000123, 'AVULSO', 1, 'UN')");
        db->execute("insert into produtos (pro_codigo, descricao, preco, unidade) values (34567, 'ROTULO', 1, 'UN')");
        // An extra bar code lives in its own table and points to product 501, so finding it needs
        // a second lookup besides the product's own bar code.
        db->execute("insert into barras (pro_barras, pro_codigo) values ('7899999000011', 501)");
    }
    // Returns 0 when nothing is found, which is why 0 in the table of cases means a failed search.
    int codigo(const QString& texto, const QString& tipoLoja) {
        const ProdutoNota achado = BuscaProdutoNota(*db, texto, tipoLoja);
        return achado.encontrado ? int(achado.produto.integer(u"PRO_CODIGO"_s)) : 0;
    }
};

TEST_F(BuscaProdutoNotaTeste, CadaRegraEncontraOProdutoQueLhePertence) {
    // In the MERC store 2012300123459 gives characters 2 to 5, 0123, so product 123, and 1234567
    // gives characters 3 to 7, 34567. The order of the rules shows in 8000123: its characters 3 to
    // 7 are 00123 and would also lead to product 123, yet the full code must win.
    struct Caso {
        const char* texto;
        const char* loja;
        int produto;
    } casos[] = {
        {"2012300123459", "MERC", 123},  // label with a price: characters 2 to 5
        {"12345", "MERC", 12345},  // short text: a code
        {"7891000100103", "MERC", 123},  // bar code
        {"7899999000011", "MERC", 501},  // extra bar code
        {"8000123", "MERC", 8000123},  // unknown 7-character bar code found as a code
        {"1234567", "MERC", 34567},  // five-digit-price label: characters 3 to 7
        {"12345", "COME", 12345},       {"7891000100103", "COME", 123}, {"7899999000011", "COME", 501},
        {"2012300123459", "COME", 0},  // no label rules: a bar code nobody has
        {"8000123", "COME", 8000123},   {"99999", "MERC", 0},           {"", "MERC", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigo(QString::fromLatin1(c.texto), QString::fromLatin1(c.loja)), c.produto)
            << c.texto << " " << c.loja;
}

TEST_F(BuscaProdutoNotaTeste, OProdutoEncontradoTrazPrecoEUnidade) {
    const ProdutoNota achado = BuscaProdutoNota(*db, u"7891000100103"_s, u"MERC"_s);
    ASSERT_TRUE(achado.encontrado);
    EXPECT_EQ(achado.produto.money(u"PRECO"_s), Currency(30));
    EXPECT_EQ(achado.produto.trimmed(u"UNIDADE"_s), u"KG"_s);
    EXPECT_EQ(achado.produto.text(u"DESCRICAO"_s), u"QUEIJO MINAS"_s);
}
