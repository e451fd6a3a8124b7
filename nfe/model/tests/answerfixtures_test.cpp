// The hand-made answers follow their official schemas, and no damaged copy
// of one is ever read as a success.

#include "nfe/model/retadmcscnfce.h"
#include "nfe/model/retconscad.h"
#include "nfe/model/retconsrecidfe.h"
#include "nfe/model/retconssitnfe.h"
#include "nfe/model/retconsstatserv.h"
#include "nfe/model/retdistdfeint.h"
#include "nfe/model/retenvnfe.h"
#include "nfe/model/reteventonfe.h"
#include "nfe/model/retinutnfe.h"
#include "nfe/model/tests/mensagemtesting.h"
#include "nfe/model/textutils.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Wraps a reader class as a plain function from XML text to success. The constructor arguments are
// captured by value and a new reader is built on each call, so fields filled by one parse cannot
// make the next damaged copy look readable.
template <typename Leitor, typename... Args>
std::function<bool(const QString&)> leitor(Args... args) {
    return [=](const QString& xml) {
        Leitor r(args...);
        r.Leitor.Arquivo = xml;
        return r.LerXml();
    };
}

// The distribution reader raises for what it cannot read.
bool lerDistribuicao(const QString& xml) {
    TRetDistDFeInt r(u"NFe"_s);
    r.Leitor.Arquivo = xml;
    try {
        return r.LerXml();
    } catch (const std::exception&) {
        // An exception counts as a refusal, which lets this reader share the true/false contract
        // of the others in the table.
        return false;
    }
}

// The distribution answer is assembled in code because its documents travel packed: UTF-8 bytes,
// then gzip, then base64 inside docZip. The two NSU values, 1 and 2, agree with ultNSU and maxNSU,
// so the answer describes a finished queue.
QString respostaDistribuicao() {
    auto docZip = [](const QString& nsu, const QString& schema, const QString& documento) {
        return u"<docZip NSU=\""_s + nsu + u"\" schema=\""_s + schema + u"\">"_s +
               encodeBase64(gzipCompress(documento.toUtf8())) + u"</docZip>"_s;
    };
    return u"<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>1.5.11</verAplic><cStat>138</cStat><xMotivo>Documento(s) localizado(s)</xMotivo>"
           "<dhResp>2026-12-14T15:00:00-03:00</dhResp><ultNSU>000000000000002</ultNSU>"
           "<maxNSU>000000000000002</maxNSU><loteDistDFeInt>"_s +
           docZip(u"000000000000001"_s, u"procEventoNFe_v1.00.xsd"_s, respostaFixture(u"procEventoNFe.xml"_s)) +
           docZip(u"000000000000002"_s, u"resEvento_v1.01.xsd"_s,
                  u"<resEvento versao=\"1.01\"><cOrgao>35</cOrgao><dhEvento>2026-12-14T09:00:00-03:00</dhEvento>"
                  "</resEvento>"_s) +
           u"</loteDistDFeInt></retDistDFeInt>"_s;
}

struct Resposta {
    QString nome;
    QString xml;
    // Returns true when the text was read as a success; the same function judges the intact
    // document and its damaged copies.
    std::function<bool(const QString&)> ler;
};

// Pairs each sample answer with the reader that must accept it. TRetEventoNFe appears twice
// because it reads both the answer to a batch of events and a stored processed event.
std::vector<Resposta> respostas() {
    return {
        {u"retConsStatServ"_s, respostaFixture(u"retConsStatServ.xml"_s), leitor<TRetConsStatServ>(QString())},
        {u"retEnviNFe"_s, respostaFixture(u"retEnviNFe.xml"_s), leitor<TretEnvNFe>()},
        {u"retConsReciNFe"_s, respostaFixture(u"retConsReciNFe-104.xml"_s), leitor<TRetConsReciDFe>(u"NFe"_s)},
        {u"retConsSitNFe"_s, respostaFixture(u"retConsSitNFe.xml"_s), leitor<TRetConsSitNFe>()},
        {u"retEnvEvento"_s, respostaFixture(u"retEnvEvento.xml"_s), leitor<TRetEventoNFe>()},
        {u"procEventoNFe"_s, respostaFixture(u"procEventoNFe.xml"_s), leitor<TRetEventoNFe>()},
        {u"retInutNFe"_s, respostaFixture(u"retInutNFe.xml"_s), leitor<TRetInutNFe>()},
        {u"retConsCad"_s, respostaFixture(u"retConsCad.xml"_s), leitor<TRetConsCad>()},
        {u"retAdmCscNFCe"_s, respostaFixture(u"retAdmCscNFCe.xml"_s), leitor<TRetAdmCSCNFCe>()},
        {u"retDistDFeInt"_s, respostaDistribuicao(), lerDistribuicao},
    };
}

// Damaged copies of a document: cut anywhere inside its root element, one
// ">" dropped, one end tag misnamed, and a status or a date that is not one.
QStringList copiasDanificadas(const QString& xml) {
    QStringList copias;
    const qsizetype fim = xml.lastIndexOf(u'>');
    // About 80 cuts are spread over the text whatever its length: with the last ">" at 1000 the
    // step is 12, giving cuts at 0, 12 and so on up to 996. The minimum of 1 keeps a short text
    // from looping forever.
    const qsizetype passo = std::max<qsizetype>(1, fim / 80);
    for (qsizetype corte = 0; corte < fim; corte += passo) copias << xml.left(corte);
    // The last twelve positions are cut one by one, since the coarse step could jump over a text
    // that lacks just the tail of its root end tag. The bound stays below fim, so even the longest
    // copy has lost the final ">".
    for (qsizetype corte = std::max<qsizetype>(0, fim - 12); corte < fim; ++corte) copias << xml.left(corte);

    QList<qsizetype> maiores, fechamentos;
    for (qsizetype i = xml.indexOf(u'>'); i >= 0; i = xml.indexOf(u'>', i + 1)) maiores << i;
    for (qsizetype i = xml.indexOf(u"</"_s); i >= 0; i = xml.indexOf(u"</"_s, i + 1)) fechamentos << i;
    // Samples about 25 places: 60 positions give a step of 2 and 30 copies. Each damage is made on
    // a fresh copy of the text, so a copy carries a single fault and a reader cannot pass by
    // noticing another one.
    for (qsizetype n = 0; n < maiores.size(); n += std::max<qsizetype>(1, maiores.size() / 25))
        copias << QString(xml).remove(maiores[n], 1);
    // Skipping the two characters of "</" puts the x inside the name, so "</tpAmb>" becomes
    // "</xtpAmb>" and no longer matches its start tag.
    for (qsizetype n = 0; n < fechamentos.size(); n += std::max<qsizetype>(1, fechamentos.size() / 25))
        copias << QString(xml).insert(fechamentos[n] + 2, u'x');

    static const QRegularExpression status(u"<cStat>\\d"_s), data(u"-12-14T"_s);
    // The contains tests matter: without a match, replace would return the text intact, and that
    // copy would rightly be read as a success and fail the test. "<cStat>138" becomes
    // "<cStat>X38", and the month 12 becomes 13.
    if (xml.contains(status)) copias << QString(xml).replace(status, u"<cStat>X"_s);
    if (xml.contains(data)) copias << QString(xml).replace(data, u"-13-14T"_s);
    return copias;
}

}  // namespace

TEST(AnswerFixtures, FollowTheirSchemas) {
    const std::pair<const char*, const char*> casos[] = {
        {"retEnviNFe.xml", "retEnviNFe_v4.00.xsd"},
        {"retConsReciNFe-104.xml", "retConsReciNFe_v4.00.xsd"},
        {"retConsReciNFe-105.xml", "retConsReciNFe_v4.00.xsd"},
        {"retConsSitNFe.xml", "retConsSitNFe_v4.00.xsd"},
        {"retEnvEvento.xml", "retEnvEvento_v1.00.xsd"},
        {"procEventoNFe.xml", "procEventoNFe_v1.00.xsd"},
        {"retInutNFe.xml", "retInutNFe_v4.00.xsd"},
        {"retConsCad.xml", "retConsCad_v2.00.xsd"},
    };
    // The validator's result is compared with an empty text, so a mismatch prints what it reported
    // beside the file name.
    for (const auto& [arquivo, esquema] : casos)
        EXPECT_EQ(validarContraEsquema(respostaFixture(QString::fromLatin1(arquivo)), QString::fromLatin1(esquema)),
                  QString())
            << arquivo;
    EXPECT_EQ(validarContraEsquema(respostaDistribuicao(), u"retDistDFeInt_v1.01.xsd"_s), QString());
}

TEST(AnswerFixtures, EveryDamagedCopyFailsToRead) {
    for (const Resposta& resposta : respostas()) {
        SCOPED_TRACE(resposta.nome.toStdString());
        // The intact answer has to be read first; otherwise a reader that refuses everything would
        // pass the loop below.
        ASSERT_TRUE(resposta.ler(resposta.xml));
        const QStringList copias = copiasDanificadas(resposta.xml);
        ASSERT_GT(copias.size(), 100);
        for (const QString& copia : copias) EXPECT_FALSE(resposta.ler(copia)) << copia.toStdString();
    }
}
