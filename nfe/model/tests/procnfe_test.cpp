/*
 * Checks how TProcNFe joins a note and its authorization protocol into one nfeProc document. The
 * protocol reaches it in four ways: as ready text, as separate fields, inside a batch receipt file
 * or inside a situation file. The tests share one key and one minimal note, and the routes that
 * read files get theirs from a temporary directory owned by the test. Successful cases compare the
 * XML or parts of it, while failing cases compare the alert list exactly.
 */
#include "nfe/model/procnfe.h"
#include "nfe/model/timezoneconf.h"
#include "nfe/model/tests/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>

using namespace Qt::StringLiterals;

namespace {

// Must stay above NotaProcessada, which is built from it: objects at namespace scope in one file
// are initialized in order of declaration.
const QString Chave = u"35260312345678000195550010000001231123456782"_s;
// The Id is "NFe" followed by the key. Tests that supply no key of their own rely on TProcNFe
// taking it from here.
const QString NotaProcessada = u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe"_s +
                               Chave + u"\"><ide><cUF>35</cUF></ide></infNFe></NFe>"_s;

// Written without spaces or line breaks, so that tests can look for the same text unchanged in the
// output.
QString protocolo(const QString& chave, const QString& nProt) {
    return u"<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>"_s + chave + u"</chNFe><nProt>"_s + nProt +
           u"</nProt><cStat>100</cStat></infProt></protNFe>"_s;
}

// Tests well-formedness alone, with no schema. libxml2 returns a null document when parsing fails,
// and xmlFreeDoc accepts null. The options forbid network access and keep parser messages out of
// the test log.
bool bemFormado(const QString& xml) {
    const QByteArray bytes = xml.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "nfeProc.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const bool ok = doc != nullptr;
    xmlFreeDoc(doc);
    return ok;
}

// Returns the full path for use as an Arquivo field. The file is flushed and closed when f is
// destroyed on return, so the caller can read it at once. The directory object must outlive that
// use, because its destructor deletes the files.
QString gravar(const QTemporaryDir& dir, const char* nome, const QString& texto) {
    QFile f(dir.filePath(nome));
    f.open(QIODevice::WriteOnly);
    f.write(texto.toUtf8());
    return f.fileName();
}

TEST(TProcNFe, DirectRouteIsByteExact) {
    TProcNFe p;
    // The note arrives with its own XML declaration. The expected text has a single one, ahead of
    // nfeProc, so the note's must not be copied inside the wrapper.
    p.DocumentoNFe = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + NotaProcessada;
    p.DocumentoProt = protocolo(Chave, u"135260000000001"_s);
    p.Versao = u"4.00"_s;
    EXPECT_TRUE(p.GerarXml());
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML,
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
              u"xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_s +
                  NotaProcessada + protocolo(Chave, u"135260000000001"_s) + u"</nfeProc>"_s);
    EXPECT_TRUE(bemFormado(p.Gerador.ArquivoFormatoXML));
}

// Without the note's NFe element or its protocol there is no processed
// document: the builder fails, says which is missing and writes nothing.
TEST(TProcNFe, DirectRouteWithoutNoteOrProtocolFails) {
    const QString semNota = u"TAG: ID:XR01/NFe(NFe) - Nenhum valor informado."_s;
    const QString semProtocolo = u"TAG: ID:XR01/protNFe(protNFe) - Nenhum valor informado."_s;
    struct Caso {
        QString nota, protocolo;
        QStringList alertas;
    };
    // The last case has text but no NFe element in it, and must give the same alert as an empty
    // note.
    const Caso casos[] = {
        {NotaProcessada, {}, {semProtocolo}},
        {{}, protocolo(Chave, u"1"_s), {semNota}},
        {u"<nada/>"_s, protocolo(Chave, u"1"_s), {semNota}},
    };
    for (const Caso& caso : casos) {
        TProcNFe p;
        p.DocumentoNFe = caso.nota;
        p.DocumentoProt = caso.protocolo;
        EXPECT_FALSE(p.GerarXml()) << caso.alertas.join(u' ').toStdString();
        EXPECT_EQ(p.Gerador.ListaDeAlertas, caso.alertas);
        EXPECT_EQ(p.Gerador.ArquivoFormatoXML, u"");
    }
}

TEST(TProcNFe, FieldsRouteEscapesTheAuthorityTexts) {
    // Fixes the time-zone rule, so the offset expected below does not depend on the machine
    // running the test. These tests have no fixture class, so the setting is put back by hand at
    // the end.
    TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    QTemporaryDir dir;
    TProcNFe p;
    p.ArquivoNFe = gravar(dir, "nota.xml", NotaProcessada);
    p.Versao = u"4.00"_s;
    p.tpAmb = TdfTipoAmbiente::taHomologacao;
    // The markup characters in the texts would break the document if they were copied raw;
    // bemFormado catches that in general and the checks below pin the exact escapes.
    p.verAplic = u"SP_NFE_PL_009_V4 <beta> & co"_s;
    p.nProt = u"135260000000001"_s;
    p.dhRecbto = QDateTime(QDate(2018, 1, 15), QTime(10, 20, 30));
    p.cStat = 100;
    p.xMotivo = u"Autorizado o uso da NF-e & \"<ok>\""_s;
    p.xMsg = u"a < b"_s;
    EXPECT_TRUE(p.GerarXml()) << p.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    const QString& xml = p.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(bemFormado(xml)) << xml.toStdString();
    EXPECT_TRUE(xml.contains(u"<xMotivo>Autorizado o uso da NF-e &amp; &quot;&lt;ok&gt;&quot;</xMotivo>"));
    // The Id is derived from nProt by putting "ID" in front of it.
    EXPECT_TRUE(xml.contains(u"<infProt Id=\"ID135260000000001\"><tpAmb>2</tpAmb>"));
    // No key was set on p, so this one was read from the note file.
    EXPECT_TRUE(xml.contains(u"<chNFe>"_s + Chave + u"</chNFe>"_s));
    EXPECT_TRUE(xml.contains(u"<dhRecbto>2018-01-15T10:20:30-02:00</dhRecbto>"));  // SP in summer time
    EXPECT_TRUE(xml.contains(u"<cMsg>0</cMsg><xMsg>a &lt; b</xMsg>"));
    // Restores a default configuration, since TimeZoneConf is shared by the tests in the same
    // process.
    TimeZoneConf().Assign(TTimeZoneConf());
}

TEST(TProcNFe, FieldsRouteBeforeVersion310HasNoOffset) {
    QTemporaryDir dir;
    TProcNFe p;
    p.ArquivoNFe = gravar(dir, "nota.xml", NotaProcessada);
    p.Versao = u"2.00"_s;
    p.verAplic = u"SVRS"_s;
    // A number that already starts with "ID" is used as it is: the expected Id is ID999, not
    // IDID999.
    p.nProt = u"ID999"_s;
    p.dhRecbto = QDateTime(QDate(2010, 5, 1), QTime(8, 0));
    EXPECT_TRUE(p.GerarXml());
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.contains(u"<infProt Id=\"ID999\">"));
    // With version 2.00 the time is written without an offset, unlike the 4.00 case above.
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.contains(u"<dhRecbto>2010-05-01T08:00:00</dhRecbto>"));
}

TEST(TProcNFe, ReceiptRouteAttachesOnlyTheNotesOwnProtocol) {
    QTemporaryDir dir;
    const QString outra = u"35260312345678000195550010000001241123456789"_s;
    // The other note's protocol comes first, so code that simply took the first one would attach
    // 111 instead of 222.
    const QString recibo =
        u"<retConsReciNFe>"_s + protocolo(outra, u"111"_s) + protocolo(Chave, u"222"_s) + u"</retConsReciNFe>"_s;
    TProcNFe p;
    p.ArquivoNFe = gravar(dir, "nota.xml", NotaProcessada);
    p.ArquivoRetConsReci = gravar(dir, "recibo.xml", recibo);
    p.Versao = u"4.00"_s;
    p.nProt = u"preset"_s;  // must not make the first protocol match
    EXPECT_TRUE(p.GerarXml());
    // The number found in the receipt replaces the preset one.
    EXPECT_EQ(p.nProt, u"222");
    // The protocol is carried over as text, byte for byte, instead of being rebuilt from fields.
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.endsWith(protocolo(Chave, u"222"_s) + u"</nfeProc>"_s));

    TProcNFe semProtocolo;
    semProtocolo.ArquivoNFe = p.ArquivoNFe;
    // This receipt has a protocol, but for another key. The preset number must not make up for
    // that: the build fails with an alert about the protocol number.
    semProtocolo.ArquivoRetConsReci = gravar(dir, "outro.xml", u"<r>"_s + protocolo(outra, u"111"_s) + u"</r>"_s);
    semProtocolo.nProt = u"preset"_s;
    EXPECT_FALSE(semProtocolo.GerarXml());
    EXPECT_EQ(semProtocolo.Gerador.ArquivoFormatoXML, u"");
    EXPECT_EQ(semProtocolo.Gerador.ListaDeAlertas,
              QStringList{u"TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado."_s});

    TProcNFe semGrupos;
    semGrupos.ArquivoNFe = p.ArquivoNFe;
    // A receipt with no protNFe at all gives a different alert, naming the missing element.
    semGrupos.ArquivoRetConsReci = gravar(dir, "vazio.xml", u"<retConsReciNFe/>"_s);
    EXPECT_FALSE(semGrupos.GerarXml());
    EXPECT_EQ(semGrupos.Gerador.ArquivoFormatoXML, u"");
    EXPECT_EQ(semGrupos.Gerador.ListaDeAlertas,
              QStringList{u"TAG: ID:XR01/protNFe(protNFe) - Nenhum valor informado."_s});
}

TEST(TProcNFe, SituationRouteTakesCancellationData) {
    QTemporaryDir dir;
    // Number and date appear twice: 111 on March 15 in the protocol and 999 on March 16 in the
    // cancellation. The different values show which source is used for each field.
    const QString situacao =
        u"<retConsSitNFe><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><cStat>101</cStat><xMotivo>Cancelamento</xMotivo>"
        u"<chNFe>"_s +
        Chave +
        u"</chNFe><protNFe><infProt><nProt>111</nProt><dhRecbto>2026-03-15T10:00:00-03:00"
        u"</dhRecbto><digVal>d</digVal></infProt></protNFe><retCancNFe><infCanc><nProt>999</nProt>"
        u"<dhRecbto>2026-03-16T11:00:00-03:00</dhRecbto></infCanc></retCancNFe></retConsSitNFe>"_s;
    TProcNFe p;
    p.ArquivoNFe = gravar(dir, "nota.xml", NotaProcessada);
    p.ArquivoRetConsSit = gravar(dir, "sit.xml", situacao);
    p.Versao = u"4.00"_s;
    EXPECT_TRUE(p.GerarXml());
    // Number, date and Id come from the cancellation, digVal from the original protocol, and
    // status and reason from the answer's header. The date keeps its -03:00 offset.
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.contains(
        u"<protNFe versao=\"4.00\"><infProt Id=\"ID999\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><chNFe>"_s + Chave +
        u"</chNFe><dhRecbto>2026-03-16T11:00:00-03:00</dhRecbto><nProt>999</nProt><digVal>d</digVal>"
        u"<cStat>101</cStat><xMotivo>Cancelamento</xMotivo><cMsg></cMsg><xMsg></xMsg></infProt></protNFe>"_s));
    EXPECT_TRUE(bemFormado(p.Gerador.ArquivoFormatoXML));
}

TEST(TProcNFe, MissingFilesBecomeAlerts) {
    QTemporaryDir dir;
    TProcNFe p;
    p.ArquivoNFe = dir.filePath("nada.xml");
    EXPECT_FALSE(p.GerarXml());
    // The three alerts show that the checks go on after the first failure: the note file, the key
    // it would have given, and the receipt or situation file, for which no path was set. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(p.Gerador.ListaDeAlertas,
              (QStringList{u"TAG: ID:XR04/NFE(NFE) - Arquivo não encontrado."_s,
                           u"TAG: ID:XR01/ID/NFE(Numero da chave da NFe) - Nenhum valor informado."_s,
                           u"TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado."_s}));

    TProcNFe q;
    q.ArquivoNFe = gravar(dir, "nota.xml", NotaProcessada);
    // With a path set for the situation file, the alert names that file alone.
    q.ArquivoRetConsSit = dir.filePath("nada.xml");
    EXPECT_FALSE(q.GerarXml());
    EXPECT_EQ(q.Gerador.ListaDeAlertas, QStringList{u"TAG: ID:XR06/SITUAÇÃO(SITUAÇÃO) - Arquivo não encontrado."_s});
}

}  // namespace
