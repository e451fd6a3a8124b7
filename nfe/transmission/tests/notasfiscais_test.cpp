/*
 * Drives the component's list of notes through the life of a note: filled from the configuration,
 * signed, validated, loaded from text or file, and saved. The fixture supplies the component and
 * helpers, and each test changes the configuration or the note's data before the call that reads
 * it. Notes are held by the list and reached by reference, so the tests change them in place and
 * look at the XML, key and file name left behind. Refusals are compared by their exact message or
 * its beginning.
 */
#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"

#include <QDir>
#include <QFile>

namespace {

// The reference is bound when the fixture is built, after the base class has made the component,
// and stays good for the whole test.
struct NotasFiscaisTeste : SefazTeste {
    TNotasFiscais& notas = componente.NotasFiscais();

    // An empty result means that nothing was raised. Exceptions of other types pass through and
    // fail the test.
    QString Erro(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const EZEDuDFeException& erro) {
            return erro.Message();
        }
        return {};
    }
};

}  // namespace

TEST_F(NotasFiscaisTeste, NewNoteIsPrefilledFromTheConfiguration) {
    // The configuration must be set before Add, because the note takes its model and emission type
    // at that moment.
    componente.Configuracoes().Geral().SetModeloDF(TdfModeloDF::moNFCe);
    componente.Configuracoes().Geral().FormaEmissao = TdfTipoEmissao::teOffLine;
    const TNFe& nfe = notas.Add().NFe();
    // 65 is the model code written in the XML for moNFCe.
    EXPECT_EQ(nfe.ide.mod, 65);
    EXPECT_EQ(nfe.infNFe.versao, 4.0);
    EXPECT_EQ(nfe.ide.tpNF, TdfTipoNFe::tnSaida);
    EXPECT_EQ(nfe.ide.verProc, u"ZEDuNFe"_s);
    EXPECT_EQ(nfe.ide.tpAmb, TdfTipoAmbiente::taHomologacao);
    EXPECT_EQ(nfe.ide.tpEmis, TdfTipoEmissao::teOffLine);
    EXPECT_EQ(nfe.Emit.enderEmit.nro, u"SEM NUMERO"_s);
    EXPECT_EQ(nfe.dest.enderDest.cPais, 1058);
    EXPECT_EQ(nfe.dest.enderDest.xPais, u"BRASIL"_s);
}

TEST_F(NotasFiscaisTeste, SignedNoteValidatesAndCarriesItsSignature) {
    NotaFiscal& nota = AdicionarNota();
    nota.Assinar();
    // The access key has 44 digits; the Id in the XML is the same key after "NFe", which is why
    // the URI below starts with "#NFe".
    EXPECT_EQ(nota.NumID().size(), 44);
    EXPECT_FALSE(nota.NFe().Signature.DigestValue.isEmpty());
    EXPECT_EQ(nota.NFe().Signature.URI, u"#NFe"_s + nota.NumID());
    // Signing replaces the note's current XML, so both getters must give the same text.
    EXPECT_EQ(nota.XMLNota(), nota.XMLNotaAssinada());
    EXPECT_TRUE(nota.XMLNota().startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s));
    nota.Validar();
    // The signed note was saved under its key.
    EXPECT_TRUE(QFile::exists(PastaDocs() + u'/' + nota.NumID() + u"-nfe.xml"_s));
}

TEST_F(NotasFiscaisTeste, SignedNfceCarriesItsQrCodeAndConsultationAddress) {
    // The lines form a section header followed by its key=value pairs. They must be in place
    // before signing, which is when the addresses are written into the note.
    componente.Configuracoes().WebServices().Params << u"[NFCe_SP_H]"_s << u"URL-QRCode_1.00=https://qr/nfce"_s
                                                    << u"URL-ConsultaNFCe_1.00=https://consulta/nfce"_s;
    NotaFiscal& nota = AdicionarNota();
    // The model is changed on the note itself, after Add prefilled it and before Assinar builds
    // the supplement with the QR code.
    nota.NFe().ide.mod = 65;
    nota.Assinar();
    const TinfNFeSupl& suplemento = nota.NFe().infNFeSupl;
    EXPECT_TRUE(suplemento.qrCode.startsWith(u"https://qr/nfce?chNFe="_s + nota.NumID()))
        << suplemento.qrCode.toStdString();
    EXPECT_EQ(suplemento.urlChave, u"https://consulta/nfce"_s);
    EXPECT_TRUE(nota.XMLNota().contains(u"<infNFeSupl>"_s));
    EXPECT_TRUE(nota.XMLNota().contains(u"<Signature"_s));
    EXPECT_EQ(nota.XMLNota(), nota.XMLNotaAssinada());
}

TEST_F(NotasFiscaisTeste, InvalidNoteRaisesWithItsNumber) {
    NotaFiscal& nota = AdicionarNota(77);
    // Signing still goes through without the issuer's name; the lack of it shows up only in
    // Validar.
    nota.NFe().Emit.xNome.clear();
    nota.Assinar();
    const QString erro = Erro([&] { notas.Validar(); });
    EXPECT_TRUE(erro.startsWith(u"Falha na validação dos dados da nota: 77\r\n"_s)) << erro.toStdString();
    // The note keeps the same text that the list raised. The short message is the beginning of the
    // complete one, up to a line break.
    EXPECT_EQ(nota.ErroValidacaoCompleto(), erro);
    EXPECT_TRUE(nota.ErroValidacaoCompleto().startsWith(nota.ErroValidacao() + u"\r\n"_s));
}

TEST_F(NotasFiscaisTeste, TextWithTwoNotesLoadsBoth) {
    // `primeira` is used after the second note is added, so the test relies on the list not moving
    // its notes.
    NotaFiscal& primeira = AdicionarNota(10);
    NotaFiscal& segunda = AdicionarNota(11);
    primeira.Assinar();
    segunda.Assinar();
    // The protocol is filled by hand as an authorization would fill it: status 100, the note's own
    // key and its digest. With it, GerarXML wraps the note in nfeProc.
    TProcNFe& proc = segunda.NFe().procNFe;
    proc.nProt = u"135260000000011"_s;
    proc.cStat = 100;
    proc.xMotivo = u"Autorizado o uso da NF-e"_s;
    proc.chNFe = segunda.NumID();
    proc.tpAmb = TdfTipoAmbiente::taHomologacao;
    proc.verAplic = u"SP_NFE_PL009_V4"_s;
    proc.dhRecbto = QDateTime(QDate(2026, 3, 5), QTime(10, 22));
    proc.digVal = segunda.NFe().Signature.DigestValue;
    const QString processada = segunda.GerarXML();
    ASSERT_TRUE(processada.contains(u"<nfeProc"_s));
    // The text is not one XML document: a bare note, a processed one and a trailing comment stand
    // side by side, so loading has to find each note by itself.
    const QString texto = primeira.XMLNota() + u"\n"_s + processada + u"\n<!-- fim -->"_s;

    // `texto` is complete by now, and the two references are not used after the list is cleared.
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(texto));
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(notas[0].NFe().ide.nNF, 10);
    EXPECT_EQ(notas[1].NFe().ide.nNF, 11);
    EXPECT_FALSE(notas[0].XMLNotaAssinada().isEmpty());
    EXPECT_EQ(notas[1].NFe().procNFe.nProt, u"135260000000011"_s);
    EXPECT_TRUE(notas[1].Confirmada());
    // A processed note validates by its NFe element alone.
    notas[1].Validar();

    // A text without notes loads none and keeps what is loaded.
    EXPECT_FALSE(notas.LoadFromString(u"<outro/>"_s));
    EXPECT_EQ(notas.Count(), 2);

    const QString arquivo = pasta.filePath(u"duas.xml"_s);
    writeTestFile(arquivo, texto.toUtf8());
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromFile(arquivo));
    // Loading from a file also sets the file name, here the same for both notes.
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(notas[1].NomeArquivo, arquivo);

    // A file without notes names none of the notes loaded before.
    const QString semNotas = pasta.filePath(u"vazio.xml"_s);
    writeTestFile(semNotas, "<outro/>");
    EXPECT_FALSE(notas.LoadFromFile(semNotas));
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(notas[1].NomeArquivo, arquivo);
}

TEST_F(NotasFiscaisTeste, SeveralNotesUnderOneFileNameAreRefused) {
    AdicionarNota(1);
    AdicionarNota(2);
    // The XML is generated without signing, which is enough for saving and gives each note its
    // key.
    notas.GerarNFe();
    const QString destino = pasta.filePath(u"saida"_s);
    QDir().mkpath(destino);

    const QString erro = Erro([&] { notas.GravarXML(destino + u"/nota.xml"_s); });
    EXPECT_FALSE(erro.isEmpty());
    // The refusal must come before anything is written, or one note would be left under the shared
    // name.
    EXPECT_FALSE(QFile::exists(destino + u"/nota.xml"_s));

    // The final slash marks the path as a folder, and each note is then saved under its own key.
    ASSERT_TRUE(notas.GravarXML(destino + u'/'));
    for (int i = 0; i < notas.Count(); ++i) {
        EXPECT_EQ(notas[i].NomeArquivo, destino + u'/' + notas[i].NumID() + u"-nfe.xml"_s);
        EXPECT_TRUE(QFile::exists(notas[i].NomeArquivo));
    }
}

TEST_F(NotasFiscaisTeste, NewKeyMovesTheFileNameInItsFolder) {
    NotaFiscal& nota = AdicionarNota(5);
    const QString destino = pasta.filePath(u"notas"_s);
    QDir().mkpath(destino);
    // With an empty file name the note is named by its key inside the given folder.
    ASSERT_TRUE(nota.GravarXML({}, destino));
    nota.NFe().ide.nNF = 6;
    // A new number means a new key. GerarXML recomputes it and renames within the old folder.
    nota.GerarXML();
    EXPECT_EQ(nota.NomeArquivo, destino + u'/' + nota.NumID() + u"-nfe.xml"_s);
    // The number follows 25 digits of the key: state 2, year and month 4, CNPJ 14, model 2 and
    // series 3. Number 6 is padded to 000000006.
    EXPECT_TRUE(nota.NumID().mid(25, 9) == u"000000006"_s) << nota.NumID().toStdString();
}

TEST_F(NotasFiscaisTeste, PrintingWithoutDanfeRaises) {
    NotaFiscal& nota = AdicionarNota();
    // The comparison is exact, so the case of the last letter, which differs between note and
    // list, counts.
    EXPECT_EQ(Erro([&] { nota.Imprimir(); }), u"Componente DANFe não associado."_s);
    EXPECT_EQ(Erro([&] { notas.Imprimir(); }), u"Componente DANFE não associado."_s);
    EXPECT_EQ(Erro([&] { nota.EnviarEmail(u"a@b.com"_s, u"NF-e"_s); }), u"Componente REZoRodo não associado"_s);
}
