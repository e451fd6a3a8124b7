// Damaged copies of a processed note fed to the reader: it must refuse every
// copy whose markup is broken, and never crash or throw anything but its own
// errors on any copy.
#include "nfe/model/nfer.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nferfixture.h"
#include "nfe/model/tests/nfewtesting.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

enum class Resultado { lido, recusado, outraFalha };

Resultado lerNota(const QString& xml) {
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = xml;
    try {
        return leitor.LerXml() ? Resultado::lido : Resultado::recusado;
    } catch (const EZEDuDFeException&) {
        return Resultado::recusado;
    } catch (const ConversionError&) {
        return Resultado::recusado;
    } catch (...) {
        return Resultado::outraFalha;
    }
}

QString notaProcessada() {
    TNFe nfe;
    nferfixture::preencherNotaRica(nfe, 4.00);
    nferfixture::preencherProtocolo(nfe);
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

// A position and the character that breaks the markup when put there: the
// angle brackets, the slash of end and empty tags, the names of elements
// with content and the quotes of attributes. CDATA sections are skipped.
struct Estrago {
    qsizetype posicao;
    QChar troca;
};

QList<Estrago> estragosDeMarcacao(const QString& xml) {
    QList<Estrago> estragos;
    const QString cdata = u"<![CDATA["_s;
    for (qsizetype i = xml.indexOf(u'<'); i >= 0; i = xml.indexOf(u'<', i + 1)) {
        if (QStringView(xml).mid(i).startsWith(cdata)) {
            i = xml.indexOf(u"]]>"_s, i);
            if (i < 0) break;
            continue;
        }
        const qsizetype fim = xml.indexOf(u'>', i);
        if (fim < 0) break;
        const bool vazio = xml[fim - 1] == u'/';
        if (!vazio) estragos.append({i, u' '});
        estragos.append({fim, u' '});
        if (vazio) estragos.append({fim - 1, u' '});
        qsizetype j = i + 1;
        if (xml[j] == u'/') estragos.append({j++, u' '});
        for (; j < fim && xml[j] != u' ' && xml[j] != u'/'; ++j)
            if (!vazio) estragos.append({j, xml[j] == u'Q' ? u'Z' : u'Q'});
        for (; j < fim; ++j)
            if (xml[j] == u'"') estragos.append({j, u' '});
    }
    return estragos;
}

class NFeRFuzzTest : public NFeWFixture {};

TEST_F(NFeRFuzzTest, EveryTruncatedCopyIsRefused) {
    const QString xml = notaProcessada();
    ASSERT_EQ(lerNota(xml), Resultado::lido);
    for (qsizetype tamanho = 0; tamanho < xml.size(); ++tamanho)
        ASSERT_EQ(lerNota(xml.left(tamanho)), Resultado::recusado) << "cut at " << tamanho;
}

TEST_F(NFeRFuzzTest, EveryCopyWithBrokenMarkupIsRefused) {
    const QString xml = notaProcessada();
    const QList<Estrago> estragos = estragosDeMarcacao(xml);
    ASSERT_GT(estragos.size(), 1000);
    for (const Estrago& e : estragos) {
        QString copia = xml;
        copia[e.posicao] = e.troca;
        ASSERT_EQ(lerNota(copia), Resultado::recusado)
            << "position " << e.posicao << ": " << xml.mid(qMax<qsizetype>(0, e.posicao - 30), 60).toStdString();
    }
}

TEST_F(NFeRFuzzTest, FlippedCharactersAnywhereNeverCrashOrThrowForeignErrors) {
    const QString xml = notaProcessada();
    constexpr int Amostras = 500;
    for (int k = 0; k < Amostras; ++k) {
        const qsizetype posicao = qsizetype(k) * xml.size() / Amostras;
        for (const char16_t mascara : {0x01, 0x20, 0x7F}) {
            QString copia = xml;
            copia[posicao] = QChar(char16_t(copia[posicao].unicode() ^ mascara));
            EXPECT_NE(lerNota(copia), Resultado::outraFalha) << "position " << posicao << " mask " << int(mascara);
        }
    }
}

}  // namespace
