// The program's own texts carry none of the misspellings it once had. Tests and
// benches are left out: they may quote a wrong text to show it is refused.

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each entry is sought as a case-sensitive substring of the whole source, comments and identifiers
// included, so "exluir" and "EXLUIR" need an entry each. An entry must not occur inside correct
// text: where a word alone would be too broad, its neighbours are kept with it, as in "recido de".
const QStringList misspellings = {
    u"Preços pelo codigo"_s, u"Boleto Bancario Avulso"_s, u"Pedido no Balcao"_s, u"Relatorio do Caixa"_s,
    u"(Farmacia)"_s,    u"Valor Unitario -"_s, u"total - Balcao"_s, u"Vendas no Balcao"_s, u"Desisir"_s,
    u"exclusão dete"_s, u"Valor Total da Formula"_s, u"concluir a formula"_s, u"Materia Prima"_s, u"&Rotulos"_s,
    u"chave diaria"_s,  u"Servico não"_s,   u"IDENTIFICAÇAO"_s, u"HOMOLOGAÇÂO"_s,  u"NÚMERAÇÃO"_s,
    u"AREA DE MENSAGEM"_s, u"CONTINGENCIA FS-DA"_s, u"em Contingencia -"_s,
    u"Falata"_s,        u"EXLUIR"_s,        u"Poblemas"_s,     u"imperessora"_s,   u"Nosta Fiscal"_s,
    u"Ordens se Serviço"_s, u"mecadorias"_s, u"Vecimento"_s,    u"exluir"_s,        u"esxluir"_s,
    u"referenfe"_s,     u"ecerrado"_s,      u"Perido"_s,       u"vígula"_s,        u"recido de"_s,
    u"Estiquetas"_s,    u"aniverariantes"_s, u"Shitf"_s,       u"Comnfigurações"_s, u"Refenciada"_s,
    u"contribuite"_s,   u"Fiscail"_s,       u"Iens"_s,         u"Númeroa"_s,       u"Selelção"_s,
    u"aproxidamente"_s, u"tranzação"_s,     u"xtorna"_s,       u"xtorná"_s,        u"ESC pada"_s,
    u"Substitução"_s,   u"realtivo"_s,      u"Desmonstrativo"_s, u"Voce deve"_s,    u"nas base de dados"_s,
    u"fara com que"_s,  u"deja providenciada"_s, u"Compactanto"_s, u"Este nota"_s,  u"automáticamente"_s,
    u"codigo do CFOP"_s, u"Digite o codigo de barras"_s, u"cadastra-lo"_s, u"Não foi possivel"_s,
    u"Fiscal Eletronica deve"_s, u"no minimo"_s, u"Unicanco"_s,
};

// Takes the path relative to the root, with forward slashes. "app/tests/x.cpp" is left out by its
// folder; "build" has no slash after it, so a folder such as "build-debug" is left out too.
bool isProgramSource(const QString& relative) {
    return (relative.endsWith(u".cpp") || relative.endsWith(u".h")) && !relative.contains(u"/tests/") &&
           !relative.startsWith(u"bench/") && !relative.startsWith(u"build");
}

}  // namespace

TEST(VisibleTexts, CarryNoKnownMisspelling) {
    const QString root = qEnvironmentVariable("PROJECT_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty());
    int read = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Drops the root and the slash after it, so "/src/app/a.cpp" under "/src" gives
        // "app/a.cpp"; the variable must hold the root without a final slash.
        const QString relative = path.mid(root.size() + 1);
        if (!isProgramSource(relative)) continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        ++read;
        // EXPECT lets the scan go on, so one run lists every misspelling found in every file.
        for (const QString& wrong : misspellings)
            EXPECT_FALSE(text.contains(wrong)) << relative.toStdString() << " has \"" << wrong.toStdString() << '"';
    }
    // A wrong root would find no misspelling and pass; the minimum of files read makes it fail.
    EXPECT_GT(read, 100);
}
