// Random damage to every kind of file the program reads from others: notes,
// the authority's answers and downloads, bank return files, settings files
// and certificate files. Under the address sanitizer, every damaged copy
// must be read or refused with a message, never crash or misbehave.
#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/bankrules.h"
#include "boleto/lb/remessa.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfer.h"
#include "nfe/model/nfew.h"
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
#include "nfe/model/tests/nferfixture.h"
#include "nfe/model/tests/nfewtesting.h"
#include "nfe/model/textutils.h"
#include "platform/security/pkcs12bundle.h"
#include "platform/security/tests/testcertificates.h"
#include "platform/settings/inifile.h"
#include "platform/testing/sourcetree.h"
#include "platform/text/currency.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Fixed, so a copy number in a failure message leads to the same damaged bytes on the next run.
constexpr std::uint32_t Semente = 20240611;

// What damage does: a character changed to one that matters to a reader, a
// span dropped or repeated, or something hostile put in.
class Mutador {
public:
    explicit Mutador(std::uint32_t semente) : gerador_(semente) {}

    QByteArray mutar(const QByteArray& original) {
        QByteArray copia = original;
        // One to three damages fall on the local copy; the caller's bytes stay intact for the next
        // round.
        const int vezes = 1 + int(numero(3));
        for (int i = 0; i < vezes; ++i) mutarUmaVez(copia);
        return copia;
    }

private:
    // The remainder of mt19937 output is the same with every library, which the standard
    // distributions do not promise. A limit of 0 gives 0 without dividing or drawing.
    std::uint32_t numero(std::uint32_t limite) { return limite == 0 ? 0 : gerador_() % limite; }

    void mutarUmaVez(QByteArray& b) {
        static const QByteArray trocas = "<>/\"'&;#x9-0 .,=[]\r\n\xff\x80\xc3";
        // Fragments that open or close constructs halfway, escapes (one beyond 10FFFF, the last
        // Unicode code point), numbers too long or malformed, a document type with an external
        // entity, byte order marks and a settings section.
        static const QByteArray insercoes[] = {"<!--",
                                               "-->",
                                               "<![CDATA[",
                                               "]]>",
                                               "&#x110000;",
                                               "&#233;",
                                               "&amp;",
                                               "<?x ?>",
                                               "<a>",
                                               "</a>",
                                               "9999999999999999999999999999999999999999",
                                               "-12x3",
                                               "<vNF>1.00</vNF>",
                                               "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>",
                                               "\xef\xbb\xbf",
                                               "\xff\xfe",
                                               "\x00",
                                               "9",
                                               "-",
                                               "=",
                                               "[BANCO]"};
        const qsizetype p = b.isEmpty() ? 0 : qsizetype(numero(std::uint32_t(b.size())));
        switch (numero(5)) {
        case 0:
            if (!b.isEmpty()) b[p] = trocas[numero(std::uint32_t(trocas.size()))];
            break;
        case 1:
            // The span may reach past the end; QByteArray then removes only what is there, and the
            // copy can become empty.
            b.remove(p, 1 + qsizetype(numero(40)));
            break;
        case 2:
            // mid returns its own array, so inserting it into b does not read from data being
            // moved. The span ends up twice in a row.
            b.insert(p, b.mid(p, 1 + qsizetype(numero(200))));
            break;
        case 3: {
            const QByteArray& trecho = insercoes[numero(std::size(insercoes))];
            b.insert(p, trecho);
            break;
        }
        default:
            if (!b.isEmpty()) b[p] = char(numero(256));
            break;
        }
    }

    std::mt19937 gerador_;
};

// Runs the reading of one damaged copy: a result, or a refusal with a message.
void lerOuRecusar(const std::function<void()>& ler, int copia) {
    // A crash or a sanitizer report normally ends the program and is not caught here; this sorts
    // only the exceptions, and one with an empty text counts as a failure.
    try {
        ler();
    } catch (const std::exception& e) {
        EXPECT_STRNE(e.what(), "") << "copy " << copia;
    } catch (...) {
        ADD_FAILURE() << "copy " << copia << " raised something without a message";
    }
}

void mutarEmLer(const QByteArray& original, int copias, const std::function<void(const QByteArray&)>& ler) {
    // A new generator for each source restarts the sequence, so the damage done to one file does
    // not depend on those before it.
    Mutador mutador(Semente);
    // The intact bytes are read outside the catch: an exception here fails the test, since damage
    // to something already unreadable would prove little.
    ler(original);
    for (int i = 0; i < copias; ++i) {
        const QByteArray copia = mutador.mutar(original);
        lerOuRecusar([&] { ler(copia); }, i);
        // Stops at the first bad copy. HasFailure looks at the whole test, so an earlier failure
        // also cuts later sources short after one copy.
        if (testing::Test::HasFailure()) return;
    }
}

// Makes a reading function for one answer type. The arguments are copied into it, and a new reader
// is built for each damaged text, so nothing left by one reaches the next. The result of LerXml is
// ignored: returning false is a refusal too.
template <typename Resposta, typename... Args>
std::function<void(const QByteArray&)> resposta(Args... args) {
    return [=](const QByteArray& bytes) {
        Resposta r(args...);
        r.Leitor.Arquivo = QString::fromUtf8(bytes);
        r.LerXml();
    };
}

// Sends a rich note with its protocol through the real writer, so the damage starts from the same
// XML the program produces.
QByteArray notaProcessada() {
    TNFe nfe;
    nferfixture::preencherNotaRica(nfe, 4.00);
    nferfixture::preencherProtocolo(nfe);
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML.toUtf8();
}

QByteArray respostaDistribuicao() {
    // Each document is gzipped and then put in base64, so damage inside it strikes the decoding
    // and unpacking before its XML is read.
    auto docZip = [](const char* nsu, const char* schema, const QByteArray& documento) {
        return "<docZip NSU=\""_ba + nsu + "\" schema=\"" + schema + "\">" +
               encodeBase64(gzipCompress(documento)).toUtf8() + "</docZip>";
    };
    return "<retDistDFeInt versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.5.11</verAplic><cStat>138</cStat>"
           "<xMotivo>Documento(s) localizado(s)</xMotivo><dhResp>2026-12-14T15:00:00-03:00</dhResp>"
           "<ultNSU>000000000000002</ultNSU><maxNSU>000000000000002</maxNSU><loteDistDFeInt>"_ba +
           docZip("000000000000001", "procNFe_v4.00.xsd", notaProcessada()) +
           docZip("000000000000002", "procEventoNFe_v1.00.xsd", respostaFixture(u"procEventoNFe.xml"_s).toUtf8()) +
           "</loteDistDFeInt></retDistDFeInt>";
}

QByteArray arquivoDeTeste(const QString& caminho) {
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return arquivo.readAll();
}

class MutationTest : public NFeWFixture {};

TEST_F(MutationTest, NoteReader) {
    mutarEmLer(notaProcessada(), 2000, [](const QByteArray& bytes) {
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = QString::fromUtf8(bytes);
        leitor.LerXml();
    });
}

TEST_F(MutationTest, AnswerReaders) {
    const std::pair<const char16_t*, std::function<void(const QByteArray&)>> leitores[] = {
        {u"retConsStatServ.xml", resposta<TRetConsStatServ>(QString())},
        {u"retEnviNFe.xml", resposta<TretEnvNFe>()},
        {u"retConsReciNFe-104.xml", resposta<TRetConsReciDFe>(u"NFe"_s)},
        {u"retConsSitNFe.xml", resposta<TRetConsSitNFe>()},
        {u"retEnvEvento.xml", resposta<TRetEventoNFe>()},
        {u"procEventoNFe.xml", resposta<TRetEventoNFe>()},
        {u"retInutNFe.xml", resposta<TRetInutNFe>()},
        {u"retConsCad.xml", resposta<TRetConsCad>()},
        {u"retAdmCscNFCe.xml", resposta<TRetAdmCSCNFCe>()},
    };
    for (const auto& [arquivo, ler] : leitores) {
        SCOPED_TRACE(QString::fromUtf16(arquivo).toStdString());
        mutarEmLer(respostaFixture(QString::fromUtf16(arquivo)).toUtf8(), 2000, ler);
    }
    mutarEmLer(respostaDistribuicao(), 2000, resposta<TRetDistDFeInt>(u"NFe"_s));
}

TEST_F(MutationTest, BankReturnReaders) {
    const TLBanco000 b000;
    const TLBanco001 b001;
    const TLBanco033 b033;
    const TLBanco104 b104;
    const TLBanco237 b237;
    const std::pair<const char*, const LBBankRules*> retornos[] = {
        {"retorno000.ret", &b000},     {"retorno001.ret", &b001}, {"retorno001_240.ret", &b001},
        {"retorno033_240.ret", &b033}, {"retorno104.ret", &b104}, {"retorno104_240.ret", &b104},
        {"retorno237.ret", &b237}};
    for (const auto& [arquivo, banco] : retornos) {
        SCOPED_TRACE(arquivo);
        const QByteArray original =
            arquivoDeTeste(sourceTreePath(QStringLiteral(LB_TEST_DATA "/") + QString::fromLatin1(arquivo)));
        mutarEmLer(original, 3000, [banco](const QByteArray& bytes) {
            TLBRemessa remessa;
            // Latin-1 maps each byte to one character, so a changed byte does not shift the
            // columns after it. A damaged line break joins two lines into one.
            banco->LerRetorno(remessa, QString::fromLatin1(bytes).split(u"\r\n"_s));
        });
    }
}

TEST_F(MutationTest, SettingsFile) {
    // Gives the typed reads something to parse: a hexadecimal number, a decimal comma and a date
    // with slashes, besides a comment and plain text.
    const QByteArray original =
        "; terminal\r\n[BANCO]\r\nBAN=servidor:C:\\Dados\\juxdados.fdb\r\nTERMINAL=12\r\nDESCONTOMAX=15,5\r\n"
        "VIASBOBINA=0x1F\r\nTIPO_LOJA=COME\r\n[CONFIG]\r\nCOMPRAREF=S\r\nDATA=05/03/2024\r\n";
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"juxdados.ini"_s);
    mutarEmLer(original, 3000, [&caminho](const QByteArray& bytes) {
        QFile arquivo(caminho);
        // All copies share one path, so the old content has to go: a shorter copy would otherwise
        // keep the tail of a longer one.
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(bytes);
        arquivo.close();
        const IniFile ini(caminho);
        // Every key is read as all four kinds whatever its text, so each damaged value meets each
        // parser. Results are dropped; only exceptions matter.
        for (const QString& secao : ini.sections()) {
            for (const QString& chave : ini.keys(secao)) {
                ini.readString(secao, chave);
                ini.readInteger(secao, chave, 0);
                ini.readDecimal(secao, chave, Currency());
                ini.readDate(secao, chave, QDate());
            }
        }
    });
}

TEST_F(MutationTest, CertificateFiles) {
    const TestCertificate ca = makeTestCa();
    const TestCertificate empresa = makeTestCertificate(ca, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s));
    mutarEmLer(makeTestPfx(empresa, &ca, u"senha"_s), 2000, [](const QByteArray& bytes) {
        Pkcs12Bundle bundle;
        // The result is not looked at, since a refusal is fine. Whatever chain the bundle then
        // holds, filled or empty, may contain no null entry.
        Pkcs12Bundle::read(bytes, u"senha"_s, bundle);
        for (X509* certificado : bundle.chain()) EXPECT_NE(certificado, nullptr);
    });
}

}  // namespace
