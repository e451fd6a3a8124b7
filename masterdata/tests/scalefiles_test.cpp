/*
 * Checks, byte by byte, the fixed-width files that ExportaFilizola and ExportaToledo write for
 * shop scales: cadtxt.txt, ITENSMGV.TXT and the nutrition file INFNUTRI.TXT. Products go into the
 * database through addProduct, an export reads them for one kind of register, and the test reads
 * the file back from a folder beside the test database. Other tests cover refusals, which arrive
 * as ScaleFileError and must leave an earlier file as it was.
 */
#include "masterdata/scalefiles.h"
#include "masterdata/tests/lookupfixture.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QByteArray spaces(int n) { return QByteArray(n, ' '); }
QByteArray zeros(int n) { return QByteArray(n, '0'); }

class ScaleFiles : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        folders = {database.folder() + u"/filizola"_s, database.folder() + u"/toledo"_s};
        // The folders are made here because the exports do not create a missing one.
        QDir().mkpath(folders.filizola);
        QDir().mkpath(folders.toledo);
    }
    void addProduct(int code, const QString& description, const char* price, const QString& unit,
                    const QVariant& validade, const QVariant& ativo = u"N"_s) {
        // The price travels as text and is cast to three decimals, so 1.235 arrives exactly and
        // its rounding to cents can be tested. balanca is S in every row, which makes the product
        // one for the scales.
        db->execute(
            u"insert into produtos (pro_codigo, descricao, preco, unidade, validade, ativo, balanca) "
            u"values (:c, :d, cast(:p as numeric(16,3)), :u, :v, :a, 'S')"_s,
            {{u"c"_s, code},
             {u"d"_s, description},
             {u"p"_s, QString::fromLatin1(price)},
             {u"u"_s, unit},
             {u"v"_s, validade},
             {u"a"_s, ativo}});
    }
    QByteArray read(const QString& path) {
        QFile file(path);
        // The marker tells a file that is absent from one that is empty, since both would
        // otherwise read as no bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString filizolaFile() const { return folders.filizola + u"/cadtxt.txt"_s; }
    QString toledoFile() const { return folders.toledo + u"/ITENSMGV.TXT"_s; }
    QString nutritionFile() const { return folders.toledo + u"/INFNUTRI.TXT"_s; }

    ScaleFolders folders;
};

TEST(ScaleNumber, RoundsHalvesAwayFromZeroAndNeverCuts) {
    EXPECT_EQ(scaleNumber(*Currency::parse(u"12345"), 7), u"0012345"_s);
    EXPECT_EQ(scaleNumber(*Currency::parse(u"123,5"), 6), u"000124"_s);
    // The sign comes on top of the width: six digits and a minus make seven characters.
    EXPECT_EQ(scaleNumber(*Currency::parse(u"-123,5"), 6), u"-000124"_s);
    // The width is a minimum. Seven digits asked for in six come back whole, so whether a value
    // fits its field has to be checked separately.
    EXPECT_EQ(scaleNumber(*Currency::parse(u"1234567"), 6), u"1234567"_s);
}

TEST_F(ScaleFiles, EachFileHoldsItsFixedWidthLines) {
    addProduct(7, u"QUEIJO MINAS FRESCAL PADARIA ESPECIAL"_s, "123.45", u"KG"_s, u"0"_s);
    addProduct(8, u"PÃO"_s, "1.235", u"kg"_s, QVariant());
    // A line is code 6, letter 1, description 22, price in cents 7 and three more digits. The
    // product in KG gets P and the one in kg gets U. The long name is cut after 22 characters, Ã
    // is the single Latin-1 byte C3, and 1,235 becomes 124 cents.
    ExportaFilizola(*db, ScaleRegister::Full, folders);
    EXPECT_EQ(read(filizolaFile()),
              "000007PQUEIJO MINAS FRESCAL P0012345000\r\n"
              "000008UP\xc3O" +
                  spaces(19) + "0000124000\r\n");
    const QStringList written = ExportaToledo(*db, ScaleRegister::Full, folders, false);
    // The last argument was false, so the item file is the only one written.
    EXPECT_EQ(written, QStringList{toledoFile()});
    // Columns 87 to 152, the same for both products: 4 + 12 + 11 + 1 + 24 + 12 characters and the
    // line end make 66, after the 86 that differ.
    const QByteArray tail = zeros(4) + zeros(12) + spaces(11) + "0" + zeros(24) + spaces(12) + "\r\n";
    EXPECT_EQ(read(toledoFile()), "010000007012345000QUEIJO MINAS FRESCAL PADARIA ESPECIAL" + spaces(13) + zeros(6) +
                                      zeros(4) + "000007" + "11" + tail + "011000008000124000P\xc3O" + spaces(47) +
                                      zeros(6) + zeros(4) + "000008" + "01" + tail);
    // The other registers leave spaces at 91-102.
    ExportaToledo(*db, ScaleRegister::Simple, folders, false);
    // mid counts from 0, so 90 is column 91.
    EXPECT_EQ(read(toledoFile()).mid(90, 12), spaces(12));
    EXPECT_EQ(read(toledoFile()).size(), 2 * 152);
}

TEST_F(ScaleFiles, OnlyTheFullRegisterTakesANullFlagAsActive) {
    addProduct(1, u"ATIVO"_s, "1", u"UN"_s, QVariant());
    addProduct(2, u"SEM FLAG"_s, "1", u"UN"_s, QVariant(), QVariant());
    // The flag works against its name: N is a product on sale and S one that is left out.
    addProduct(3, u"INATIVO"_s, "1", u"UN"_s, QVariant(), u"S"_s);
    // Full takes N and null, two products; Simple takes N alone.
    EXPECT_EQ(filizolaLines(*db, ScaleRegister::Full).size(), 2);
    EXPECT_EQ(filizolaLines(*db, ScaleRegister::Simple).size(), 1);
}

TEST_F(ScaleFiles, NutritionLinesReadTheLeadingDigitsOfTheChoices) {
    addProduct(5, u"SUCO"_s, "4", u"UN"_s, QVariant());
    addProduct(6, u"PAO"_s, "4", u"UN"_s, QVariant());
    // This one gets no row in nutri and must have no line in the file.
    addProduct(9, u"SEM TABELA"_s, "4", u"UN"_s, QVariant());
    db->execute(
        u"insert into nutri (pro_codigo, nut_porcao, nut_qtdporcao, nut_intmedida, nut_frac, nut_medidacas, "
        u"nut_kcal, nut_carboid, nut_protein, nut_gordtot, nut_gordsat, nut_gordtra, nut_fibra, nut_sodio) "
        u"values (5, '200 ml (1 copo)', '1 - Unidade de porção em mililitros(ml)', 1, '0 - Nenhuma', "
        u"'15 - Copo(s)', 98, 23.4, 0.5, 0, 0, 0, 0.2, 12.5)"_s);
    // With nothing but the portion text filled in, the line is the code followed by 38 zeros; even
    // the 26 does not appear.
    db->execute(u"insert into nutri (pro_codigo, nut_porcao) values (6, '26 g')"_s);
    // Choices give their leading number, so '15 - Copo(s)' becomes 15. Amounts are written in
    // tenths without a comma: 23.4 as 0234, 0.5 as 005 and 12.5 as 00125, while the 98 kcal stay
    // whole as 0098.
    ExportaToledo(*db, ScaleRegister::Simple, folders, true);
    EXPECT_EQ(read(nutritionFile()),
              "N00000502001010150098023400500000000000200125\r\n" + QByteArray("N000006") + zeros(38) + "\r\n");
}

TEST_F(ScaleFiles, NoScaleProductsWritesEmptyItemFilesAndKeepsTheNutritionFile) {
    QFile old(nutritionFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD\r\n");
    // Closing flushes the old content to disk before the export looks at the folder.
    old.close();
    ExportaFilizola(*db, ScaleRegister::Simple, folders);
    ExportaToledo(*db, ScaleRegister::Simple, folders, true);
    EXPECT_EQ(read(filizolaFile()), QByteArray());
    EXPECT_EQ(read(toledoFile()), QByteArray());
    // Even with nutrition asked for, having no products leaves the earlier file alone, whereas the
    // item files are emptied.
    EXPECT_EQ(read(nutritionFile()), "OLD\r\n");
}

TEST_F(ScaleFiles, AValueThatDoesNotFitRefusesTheExportAndNamesTheProduct) {
    addProduct(1, u"BOM"_s, "5", u"UN"_s, QVariant());
    // 10000,00 is 1000000 cents, seven digits for a price field of six.
    addProduct(2, u"PICANHA NOBRE"_s, "10000", u"KG"_s, QVariant());
    QFile old(toledoFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD\r\n");
    old.close();
    try {
        ExportaToledo(*db, ScaleRegister::Full, folders, false);
        // Reached only when nothing was thrown, so an export that goes through fails the test.
        FAIL() << "exported";
    } catch (const ScaleFileError& refused) {
        EXPECT_TRUE(refused.message().contains(u"2 - PICANHA NOBRE"_s)) << refused.message().toStdString();
        EXPECT_FALSE(refused.message().contains(u"BOM"_s));
    }
    // Not even BOM, which fits, was written: the values are checked before the old file is
    // touched.
    EXPECT_EQ(read(toledoFile()), "OLD\r\n");
    // The Filizola field is a digit wider.
    ExportaFilizola(*db, ScaleRegister::Full, folders);
    EXPECT_TRUE(read(filizolaFile()).contains("1000000"));
}

TEST_F(ScaleFiles, AMissingFolderIsReportedWithItsReason) {
    folders.filizola = database.folder() + u"/nenhuma"_s;
    try {
        ExportaFilizola(*db, ScaleRegister::Full, folders);
        FAIL() << "written";
    } catch (const ScaleFileError& refused) {
        // Only the start is compared, because the reason that follows depends on the system.
        EXPECT_TRUE(refused.message().startsWith(u"Não foi possível gravar o arquivo"_s));
    }
    // The failed export must not have created the folder either.
    EXPECT_FALSE(QDir(folders.filizola).exists());
}

TEST_F(ScaleFiles, TheFoldersComeFromTheSettingsBesideTheProgram) {
    // Takes no argument, so the fixture's own folders play no part; the paths must come back
    // absolute, under the folder of the test database.
    const ScaleFolders defaults = scaleFolders();
    EXPECT_EQ(defaults.filizola, QDir(database.folder()).absoluteFilePath(u"filizola"_s));
    EXPECT_EQ(defaults.toledo, QDir(database.folder()).absoluteFilePath(u"toledo"_s));
}

}  // namespace
