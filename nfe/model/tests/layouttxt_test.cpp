/*
 * Checks the TXT form of the note from the layout tables up to a complete file. Table tests fix
 * the row counts, the shape of rows and their positions; generator tests then drive single groups
 * and fields by hand to show which record a value lands in. The last tests run the note writer on
 * a rich note, compare the result with a stored file, and read it back through the same layout to
 * match it against the XML. Filled rows become final records only after the adjusting step strips
 * level prefixes and leftover placeholders.
 */
#include "nfe/model/layouttxt.h"

#include "nfe/model/gerador.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfew.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/tests/nferfixture.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/tests/nfewtesting.h"
#include "nfe/model/tests/qtprinters.h"
#include "platform/testing/sourcetree.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {

// The version must match as exact text: 4.0 and 4,00 find no rows, like a version that has no
// layout, and give an empty list rather than an error.
TEST(LayoutTXTNFe, EachVersionHasItsRowCountAndOtherTextsNone) {
    const struct {
        QString versao;
        qsizetype linhas;
    } casos[] = {{u"4.00"_s, 122}, {u"3.10"_s, 118}, {u"2.00"_s, 105}, {u"1.10"_s, 87},
                 {u"3.00"_s, 0},   {u""_s, 0},       {u"4.0"_s, 0},    {u"4,00"_s, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.versao.toStdString());
        EXPECT_EQ(LinhasLayoutTXTNFe(caso.versao).size(), caso.linhas);
        const QString texto = LayoutTXTNFe(caso.versao);
        // The text form is the rows joined by CR LF; skipping empty parts allows for a separator
        // at the end and makes an empty text equal an empty list.
        EXPECT_EQ(texto.split(u"\r\n"_s, Qt::SkipEmptyParts), LinhasLayoutTXTNFe(caso.versao));
    }
}

TEST(LayoutTXTNFe, EveryRowIsAnUpperCaseKeyRecordAndPlaceholders) {
    // Only the header and the A record carry literal fields.
    static const QRegularExpression forma(
        u"^<#?[A-Z0-9]+> (NOTA FISCAL\\|1|A\\|\\d\\.\\d\\d\\|\\^ID\\^|[A-Z0-9]+(\\|[A-Z0-9]+\u00A8)*)$"_s);
    for (const QString& versao : {u"4.00"_s, u"3.10"_s, u"2.00"_s, u"1.10"_s})
        for (const QString& linha : LinhasLayoutTXTNFe(versao))
            EXPECT_TRUE(forma.match(linha).hasMatch()) << versao.toStdString() << ": " << linha.toStdString();
}

TEST(LayoutTXTNFe, RowsStandWhereTheirTablesPutThem) {
    // Positions count from 1; the older layouts are 4.00 with rows replaced,
    // added and taken out, so rows after each change show the shift.
    const struct {
        QString versao;
        qsizetype posicao;
        QString linha;
    } casos[] = {
        {u"4.00"_s, 1, u"<B01> NOTA FISCAL|1"_s},
        {u"4.00"_s, 2, u"<B01> A|4.00|^ID^"_s},
        {u"4.00"_s, 12, u"<C01> C02A|CPF¨"_s},
        {u"4.00"_s, 47, u"<N01> N"_s},
        {u"4.00"_s, 110, u"<YA01A> YA|INDPAG¨|TPAG¨|VPAG¨|CARD¨|CNPJ¨|TBAND¨|CAUT¨"_s},
        {u"4.00"_s, 118, u"<ZC01> ZB|SAFRA¨|REF¨|QTOTMES¨|QTOTANT¨|QTOTGER¨|VFOR¨|VTOTDED¨|VLIQFOR¨"_s},
        {u"4.00"_s, 122, u"<#081> ZD07|IDCSRT¨|HASHCSRT¨"_s},
        {u"3.10"_s, 2, u"<B01> A|3.10|^ID^"_s},
        {u"3.10"_s, 23, u"<G01> G|XLGR¨|NRO¨|XCPL¨|XBAIRRO¨|CMUN¨|XMUN¨|UF¨"_s},
        {u"3.10"_s, 29,
         u"<I01> I|CPROD¨|CEAN¨|XPROD¨|NCM¨|EXTIPI¨|CFOP¨|UCOM¨|QCOM¨|VUNCOM¨|VPROD¨|CEANTRIB¨|UTRIB¨"
         "|QTRIB¨|VUNTRIB¨|VFRETE¨|VSEG¨|VDESC¨|VOUTRO¨|INDTOT¨|XPED¨|NITEMPED¨|NFCI¨"_s},
        {u"3.10"_s, 92, u"<W02> W04C|VFCPUFDEST¨"_s},
        {u"3.10"_s, 109, u"<YA01> YA|TPAG¨|VPAG¨|CARD¨|CNPJ¨|TBAND¨|CAUT¨"_s},
        {u"3.10"_s, 116, u"<ZC01> ZB|SAFRA¨|REF¨|QTOTMES¨|QTOTANT¨|QTOTGER¨|VFOR¨|VTOTDED¨|VLIQFOR¨"_s},
        {u"3.10"_s, 118, u"<ZC10> ZC10|XDED¨|VDED¨"_s},
        {u"2.00"_s, 1, u"<B01> NOTA FISCAL|1"_s},
        {u"2.00"_s, 4, u"<B12A> B13|REFNFE¨"_s},
        {u"2.00"_s, 11, u"<C01> C|XNOME¨|XFANT¨|IE¨|IEST¨|IM¨|CNAE¨|CRT¨"_s},
        {u"2.00"_s, 32, u"<L00> L|TPARMA¨|NSERIE¨|NCANO¨|DESCR¨"_s},
        {u"2.00"_s, 105, u"<ZB01> ZB|XNEMP¨|XPED¨|XCONT¨"_s},
        {u"1.10"_s, 3,
         u"<B01> B|CUF¨|CNF¨|NATOP¨|INDPAG¨|MOD¨|SERIE¨|NNF¨|DEMI¨|DSAIENT¨|TPNF¨|CMUNFG¨|TPIMP¨|TPEMIS¨"
         "|CDV¨|TPAMB¨|FINNFE¨|PROCEMI¨|VERPROC¨"_s},
        {u"1.10"_s, 6, u"<C01> C|XNOME¨|XFANT¨|IE¨|IEST¨|IM¨|CNAE¨"_s},
        {u"1.10"_s, 16, u"<G01> G|CNPJ¨|XLGR¨|NRO¨|XCPL¨|XBAIRRO¨|CMUN¨|XMUN¨|UF¨"_s},
        {u"1.10"_s, 85, u"<Z10> Z10|NPROC¨|INDPROC¨"_s},
        {u"1.10"_s, 87, u"<ZB01> ZB|XNEMP¨|XPED¨|XCONT¨"_s},
    };
    for (const auto& caso : casos) {
        const QStringList linhas = LinhasLayoutTXTNFe(caso.versao);
        // Stops here when the list is too short, since indexing past the end of a QStringList is
        // not allowed.
        ASSERT_GE(linhas.size(), caso.posicao) << caso.versao.toStdString();
        EXPECT_EQ(linhas[caso.posicao - 1], caso.linha) << caso.versao.toStdString() << " #" << caso.posicao;
    }
}

TEST(PreencherCampoTXT, FillsTheFirstPlaceholderOfEveryLineOfTheCurrentLevel) {
    TGerador g;
    // Both O07 rows hold VIPI and the Q05 row holds XA twice, the two ways a field name can meet
    // several placeholders.
    g.LayoutArquivoTXT =
        QStringList{u"<O07> O07|CST¨|VIPI¨"_s, u"<O07> O10|VBC¨|PIPI¨|VIPI¨"_s, u"<Q05> Q05|CST¨|XA¨|XA¨"_s};
    g.DefinirNivelTXT(u"O07"_s);
    // Name matching ignores case and outer spaces. One call fills VIPI in both rows of the level,
    // giving 1.00 twice.
    g.PreencherCampoTXT(u" vIPI "_s, u"1.00"_s);
    g.DefinirNivelTXT(u"q05"_s);
    g.PreencherCampoTXT(u"CST"_s, u"01"_s);
    // A filled placeholder is gone, so the second call with the same name takes the next XA: a,
    // then b.
    g.PreencherCampoTXT(u"xa"_s, u"a"_s);
    g.PreencherCampoTXT(u"xa"_s, u"b"_s);
    EXPECT_EQ(g.ArquivoFormatoTXT,
              u"<O07> O07|CST¨|1.00\r\n<O07> O10|VBC¨|PIPI¨|1.00\r\n"
              "<Q05> Q05|01|a|b\r\n"_s);
    // Drops the level prefix and empties the placeholders nobody filled: O10|VBC¨|PIPI¨|1.00
    // becomes O10|||1.00.
    g.AjustarRegistrosTXT(u"NFe1"_s);
    EXPECT_EQ(g.ArquivoFormatoTXT, u"O07||1.00\r\nO10|||1.00\r\nQ05|01|a|b\r\n"_s);
}

TEST(PreencherCampoTXT, FieldsGoToTheRecordsOfTheGroupTheyStandIn) {
    TGerador g;
    g.LayoutArquivoTXT = QStringList{u"<N02> N02|CST¨|PFCP¨"_s, u"<ZC01> ZB|SAFRA¨|QTOTMES¨"_s, u"<ZC04> ZC04|QTDE¨"_s,
                                     u"<U50> UA|PDEVOL¨|VIPIDEVOL¨"_s};
    // Two items: the second one's value stays out of the first one's record.
    for (const QString& fcp : {QString(), u"2.00"_s}) {
        // Opening the group again starts a fresh N02 record, which is why the first keeps its
        // empty last field.
        g.EscreverGrupo(u"ICMS00"_s, u"N02"_s);
        g.EscreverCampo(T::tcTexto, u"N12"_s, u"CST"_s, 2, 2, 1, u"00"_s);
        if (!fcp.isEmpty()) g.EscreverCampo(T::tcTexto, u"N17b"_s, u"pFCP"_s, 1, 7, 1, fcp);
        g.EscreverGrupo(u"/ICMS00"_s);
    }
    // A field after a sub-group goes back to its own group's record.
    g.EscreverGrupo(u"cana"_s, u"ZC01"_s);
    g.EscreverCampo(T::tcTexto, u"ZC02"_s, u"safra"_s, 4, 9, 0, u"2025/2026"_s);
    g.EscreverGrupo(u"forDia dia=\"1\""_s, u"ZC04"_s);
    g.EscreverCampo(T::tcTexto, u"ZC06"_s, u"qtde"_s, 1, 21, 1, u"100"_s);
    g.EscreverGrupo(u"/forDia"_s);
    // By now the ZC04 record has been started after ZB, so 300 has to go back to the earlier
    // record, not the latest one.
    g.EscreverCampo(T::tcTexto, u"ZC07"_s, u"qTotMes"_s, 1, 21, 1, u"300"_s);
    g.EscreverGrupo(u"/cana"_s);
    // A group without records of its own writes into its parent's.
    g.EscreverGrupo(u"impostoDevol"_s, u"U50"_s);
    g.EscreverCampo(T::tcTexto, u"U51"_s, u"pDevol"_s, 1, 5, 1, u"50.00"_s);
    // No row has level U60, so 0.75 fills VIPIDEVOL in the UA record opened by U50.
    g.EscreverGrupo(u"IPI"_s, u"U60"_s);
    g.EscreverCampo(T::tcTexto, u"U61"_s, u"vIPIDevol"_s, 1, 15, 1, u"0.75"_s);
    g.EscreverGrupo(u"/IPI"_s);
    g.EscreverGrupo(u"/impostoDevol"_s);
    g.AjustarRegistrosTXT(u"NFe1"_s);
    EXPECT_EQ(g.ArquivoFormatoTXT, u"N02|00|\r\nN02|00|2.00\r\nZB|2025/2026|300\r\nZC04|100\r\nUA|50.00|0.75\r\n"_s);
}

class NFeTXTTest : public NFeWFixture {
protected:
    // The note with every group, a CT-e among its references, a second
    // payment and the technical responsible's code: every record of layout
    // 4.00 that a group of the writer fills is there.
    static void preencher(TNFe& nfe) {
        nferfixture::preencherNotaRica(nfe, 4.00);
        nfe.ide.NFref.Add().refCTe = u"35260311222333000181570010000001231123456780"_s;
        TpagCollectionItem& dinheiro = nfe.pag.Add();
        dinheiro.tPag = TdfFormaPagamento::fpDinheiro;
        dinheiro.vPag = Currency(5);
    }

    static void gerarComTXT(TNFeW& w) {
        // The option has to be on before GerarXml, which writes both forms in one pass. The CSRT
        // and its id are what the ZD07 record draws on.
        w.Opcoes.GerarTXTSimultaneamente = true;
        w.IdCSRT = 1;
        w.CSRT = u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_s;
        w.GerarXml();
    }

    static QString golden(const QString& nome) {
        QFile arquivo(sourceTreePath(u"nfe/model/tests/golden/"_s) + nome);
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. A
        // file that fails to open is reported and gives empty text.
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome.toStdString();
        return QString::fromUtf8(arquivo.readAll());
    }
};

TEST_F(NFeTXTTest, Layout400NoteRendersItsRecords) {
    TNFe nfe;
    preencher(nfe);
    TNFeW w(nfe);
    gerarComTXT(w);
    EXPECT_EQ(w.Gerador.ArquivoFormatoTXT, golden(u"nfe400.txt"_s));
}

// Reads a TXT back through its layout: each record's values paired with
// the field names of the layout row of that record code and field count.
QMultiHash<QString, QString> lerTXT(const QString& txt, const QStringList& layout) {
    // A record code may have more than one row, so each code keeps the field lists of all its
    // rows.
    QMultiHash<QString, QStringList> camposPorRegistro;
    for (const QString& linha : layout) {
        // Cuts off the level in angle brackets: the row C02A|CPF¨ of level C01 leaves record C02A
        // with the one field CPF.
        QStringList partes = linha.mid(linha.indexOf(u'>') + 1).trimmed().split(u'|');
        const QString registro = partes.takeFirst();
        // Literal fields (the header's and record A's) name nothing.
        for (QString& campo : partes) campo = campo.endsWith(u'\u00A8') ? campo.chopped(1) : QString();
        camposPorRegistro.insert(registro, partes);
    }
    QMultiHash<QString, QString> lido;
    for (const QString& linha : txt.split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        QStringList valores = linha.split(u'|');
        const QString registro = valores.takeFirst().toUpper();
        QStringList campos;
        // QMultiHash lists the latest insertion first, so between two rows of equal length the one
        // higher in the layout ends up chosen.
        for (const QStringList& candidato : camposPorRegistro.values(registro))
            if (candidato.size() == valores.size()) campos = candidato;
        EXPECT_EQ(campos.size(), valores.size()) << "no layout row reads " << linha.toStdString();
        // The shorter length bounds the loop, because a failed EXPECT does not leave the function.
        for (qsizetype i = 0; i < qMin(campos.size(), valores.size()); ++i)
            if (!campos[i].isEmpty() && !valores[i].isEmpty()) lido.insert(campos[i], valores[i]);
    }
    return lido;
}

TEST_F(NFeTXTTest, ReadingTheTXTBackGivesEveryValueOfTheNoteUnderItsName) {
    TNFe nfe;
    preencher(nfe);
    TNFeW w(nfe);
    w.Gerador.Opcoes.RetirarAcentos = false;
    gerarComTXT(w);
    QMultiHash<QString, QString> lido = lerTXT(w.Gerador.ArquivoFormatoTXT, LinhasLayoutTXTNFe(u"4.00"_s));

    // Elements with no place in the 4.00 records: the item's customs codes
    // and the card's integration kind.
    const QStringList semRegistro{u"NVE"_s, u"tpIntegra"_s};
    const QString& xml = w.Gerador.ArquivoFormatoXML;
    // Only the note's own group is searched; whatever stands before or after it in the XML takes
    // no part in the comparison.
    const qsizetype inicio = xml.indexOf(u"<infNFe "_s), fim = xml.indexOf(u"</infNFe>"_s);
    // Matches leaves only: the text may hold no further tag and the end tag must repeat the name.
    // Groups, empty elements and elements with attributes fall outside.
    static const QRegularExpression folha(u"<([A-Za-z0-9]+)>([^<]+)</\\1>"_s);
    int elementos = 0;
    // Remembers matched pairs after they are erased, so the leftover check can tell a repeated
    // value from one that the XML does not have.
    QSet<std::pair<QString, QString>> achados;
    for (const QRegularExpressionMatch& m : folha.globalMatch(xml.mid(inicio, fim - inicio))) {
        if (semRegistro.contains(m.captured(1))) continue;
        ++elementos;
        const QString campo = m.captured(1).toUpper(), valor = ReverterFiltroTextoXML(m.captured(2));
        const auto achado = lido.find(campo, valor);
        EXPECT_NE(achado, lido.end()) << campo.toStdString() << " = " << valor.toStdString();
        // Each element uses up one occurrence: two items with the same amount need two records
        // carrying it.
        if (achado != lido.end()) lido.erase(achado);
        achados.insert({campo, valor});
    }
    // Without this floor the loop would also pass on a slice or pattern that matched nothing.
    EXPECT_GT(elementos, 400);
    // Beyond the elements, the records hold the attributes the writer hands
    // to them (item numbers, sugar cane days, observation names) and a
    // group's value repeated in its other records (the IPI's and PIS's).
    const QStringList atributos{u"NITEM"_s, u"DIA"_s, u"XCAMPO"_s};
    for (auto resto = lido.cbegin(); resto != lido.cend(); ++resto)
        EXPECT_TRUE(atributos.contains(resto.key()) || achados.contains({resto.key(), resto.value()}))
            << resto.key().toStdString() << " = " << resto.value().toStdString();
}

TEST_F(NFeTXTTest, TheNoteVersionChoosesTheLayoutAndTheOptionTurnsItOff) {
    TNFe nfe;
    preencher(nfe);
    nfe.infNFe.versao = 2.00;
    TNFeW w(nfe);
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
    EXPECT_EQ(w.Gerador.LayoutArquivoTXT, LinhasLayoutTXTNFe(u"2.00"_s));
    EXPECT_TRUE(w.Gerador.ArquivoFormatoTXT.startsWith(u"NOTA FISCAL|1\r\nA|2.00|"_s + nfe.infNFe.Id +
                                                       u"\r\nB|35|12345678|VENDA DE MERCADORIA|0|55|"_s));

    // A later note of the same writer without the option writes no TXT.
    w.Opcoes.GerarTXTSimultaneamente = false;
    // Reuses the same writer, so rows and text left from the first run have to be cleared.
    w.GerarXml();
    EXPECT_TRUE(w.Gerador.LayoutArquivoTXT.isEmpty());
    EXPECT_TRUE(w.Gerador.ArquivoFormatoTXT.isEmpty());
    EXPECT_FALSE(w.Gerador.ArquivoFormatoXML.isEmpty());
}

}  // namespace
