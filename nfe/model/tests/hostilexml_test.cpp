// Notes with markup hidden where the text reader used to find it: in
// comments, processing instructions and CDATA sections, before or inside
// the real groups. They read exactly as the note without it; a document
// type is refused before anything is read.
#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfer.h"
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nferfixture.h"
#include "nfe/model/tests/nfewtesting.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class HostileXmlTest : public NFeWFixture {
protected:
    static QString notaProcessada() {
        TNFe nfe;
        nferfixture::preencherNotaRica(nfe, 4.00);
        nferfixture::preencherProtocolo(nfe);
        TNFeW w(nfe);
        w.GerarXml();
        return w.Gerador.ArquivoFormatoXML;
    }

    // The note read from the text and written again: every value it holds.
    static QString lerEReescrever(const QString& xml, TNFe& nfe) {
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = xml;
        EXPECT_TRUE(leitor.LerXml());
        TNFeW w(nfe);
        w.GerarXml();
        return w.Gerador.ArquivoFormatoXML;
    }
};

TEST_F(HostileXmlTest, MarkupInCommentsInstructionsAndCdataIsNotRead) {
    const QString original = notaProcessada();
    struct Caso {
        const char* nome;
        const char16_t* antesDe;  // put in before the first occurrence of this text
        const char16_t* trecho;
        const char16_t* equivalente;  // the same content written plainly; null: nothing
    };
    const Caso casos[] = {
        {"comment with a total before the real total", u"<total>",
         u"<!--<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>-->", nullptr},
        {"comment with an ide before the real ide", u"<ide>", u"<!--<ide><cUF>11</cUF><nNF>999</nNF></ide>-->",
         nullptr},
        {"comment inside ide before nNF", u"<nNF>", u"<!--<nNF>999</nNF>-->", nullptr},
        {"comment inside ICMSTot before vNF", u"<vNF>", u"<!--<vNF>1.00</vNF>-->", nullptr},
        {"comment before the first item", u"<det ", u"<!--<det nItem=\"1\"><prod><vProd>1.00</vProd></prod></det>-->",
         nullptr},
        {"processing instruction with a total", u"<total>", u"<?nota <vNF>1.00</vNF>?>", nullptr},
        {"CDATA in the issuer's name", u"</xNome>", u"<![CDATA[<vNF>1.00</vNF><nNF>999</nNF>]]>",
         u"&lt;vNF&gt;1.00&lt;/vNF&gt;&lt;nNF&gt;999&lt;/nNF&gt;"},
        {"CDATA in a product name with a whole total", u"</xProd>",
         u"<![CDATA[<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>]]>",
         u"&lt;total&gt;&lt;ICMSTot&gt;&lt;vNF&gt;1.00&lt;/vNF&gt;&lt;/ICMSTot&gt;&lt;/total&gt;"},
    };
    TNFe esperada;
    const QString valores = lerEReescrever(original, esperada);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const qsizetype posicao = original.indexOf(QString::fromUtf16(caso.antesDe));
        ASSERT_GE(posicao, 0);
        const QString hostil = QString(original).insert(posicao, QString::fromUtf16(caso.trecho));
        const QString plano =
            caso.equivalente ? QString(original).insert(posicao, QString::fromUtf16(caso.equivalente)) : original;
        TNFe lida, referencia;
        EXPECT_EQ(lerEReescrever(hostil, lida), lerEReescrever(plano, referencia));
        EXPECT_EQ(lida.total.ICMSTot.vNF, esperada.total.ICMSTot.vNF);
        EXPECT_EQ(lida.ide.nNF, esperada.ide.nNF);
        EXPECT_EQ(lida.ide.cUF, esperada.ide.cUF);
        EXPECT_EQ(lida.det.Count(), esperada.det.Count());
        if (!caso.equivalente) {
            EXPECT_EQ(lerEReescrever(hostil, lida), valores);
        }
    }
}

TEST_F(HostileXmlTest, DocumentTypeIsRefusedAndItsEntitiesNeverRead) {
    QTemporaryDir pasta;
    const QString segredo = pasta.filePath(u"segredo.txt"_s);
    QFile arquivo(segredo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("SEGREDO-DO-DISCO");
    arquivo.close();

    const QString original = notaProcessada();
    const qsizetype raiz = original.indexOf(u"<nfeProc"_s);
    const QString doctypes[] = {
        u"<!DOCTYPE nfeProc [<!ENTITY segredo SYSTEM \"file://"_s + segredo + u"\">]>"_s,
        u"<!DOCTYPE nfeProc SYSTEM \"file://"_s + segredo + u"\">"_s,
        u"<!DOCTYPE nfeProc [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"_s,
    };
    for (const QString& doctype : doctypes) {
        SCOPED_TRACE(doctype.toStdString());
        QString hostil = QString(original).insert(raiz, doctype);
        hostil.replace(u"</xNome>"_s, u"&segredo;</xNome>"_s);
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = hostil;
        try {
            leitor.LerXml();
            ADD_FAILURE() << "read";
        } catch (const EZEDuDFeException& e) {
            EXPECT_TRUE(e.Message().contains(u"DOCTYPE"_s)) << e.what();
        }
        EXPECT_FALSE(nfe.Emit.xNome.contains(u"SEGREDO"_s));
        EXPECT_TRUE(nfe.infNFe.Id.isEmpty());
    }
}

}  // namespace
