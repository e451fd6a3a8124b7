/*
 * Builds and checks the numbers and XML fragments of a fiscal note, as free functions that keep no
 * state of their own. The check digits of the access key, the DI/DSI, drawback and RECOPI numbers
 * come from Modulo11, with weights 2 to 9 except for RECOPI. GerarChaveAcesso joins fixed-width
 * fields, draws a code through GerarCodigoDFe when none is given, and closes the key with that
 * digit. The year tests compare with the shop's clock, so a number accepted today can fail in a
 * later year. The municipality look-ups read their file again on each call.
 */
#include "nfe/model/dfeutil.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/textutils.h"
#include "nfe/model/xmldsig.h"
#include "platform/clock/shopclock.h"
#include "platform/text/accents.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Decimal text zero-padded to `largura`; a longer text keeps its leftmost characters.
QString campo(const QString& texto, int largura) { return texto.rightJustified(largura, u'0', true); }

int anoCorrente() { return shopToday().year() % 100; }

// Both years have two digits: in 2025 a slack of 1 takes 24, 25 and 26.
bool anoPerto(QStringView texto, int folga) {
    const int ano = texto.toInt();
    return qAbs(ano - anoCorrente()) <= folga;
}

int digito(QChar c) { return c.unicode() - u'0'; }

// Lines of the state's file, whose name carries the state's numeric code. A file that cannot be
// opened gives nullopt, which the look-ups turn into an empty name or code 0 instead of an error.
std::optional<QStringList> linhasDoArquivo(const QString& uf, const QString& pasta) {
    QString dir = pasta.isEmpty() ? QCoreApplication::applicationDirPath() + u"/MunIBGE"_s : pasta;
    if (!dir.endsWith(u'/') && !dir.endsWith(u'\\')) dir += u'/';
    QFile arquivo(dir + u"MunIBGE-UF"_s + QString::number(UFtoCUF(uf)) + u".txt"_s);
    if (!arquivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = arquivo.readAll();
    // The files come in UTF-8 or in the Windows code page.
    QString texto = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 decode to the replacement character, so finding one means the
    // file has to be read again as Latin-1.
    if (texto.contains(QChar::ReplacementCharacter)) texto = QString::fromLatin1(bytes);
    texto.replace(u"\r\n"_s, u"\n"_s);
    return texto.split(u'\n');
}

}  // namespace

// Sums digit times weight from the right, going back to the first weight after the last. For
// "1234" the sum is 4*2 + 3*3 + 2*4 + 1*5 = 30, the remainder 8 and the digit 3.
int Modulo11(QStringView texto, int pesoInicial, int pesoFinal) {
    int soma = 0, peso = pesoInicial;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        const QChar c = texto[i];
        if (c >= u'0' && c <= u'9') soma += digito(c) * peso;
        // The weight advances on other characters too, so a separator left in the text shifts the
        // weights of the digits before it.
        peso = peso == pesoFinal ? pesoInicial : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The fields take 43 characters when ATpEmi has one digit, and the check digit makes 44. A CPF of
// 11 digits gets three zeros in front to fill the 14 places.
QString GerarChaveAcesso(int AUF, const QDateTime& ADataEmissao, const QString& ACNPJ, int ASerie, int ANumero,
                         int ATpEmi, int ACodigo, int AModelo) {
    // Both -1 and 0 ask for a random code. The test for lower values comes after the draw, so -2
    // ends as eight zeros and not as a random code.
    int codigo = ACodigo == -1 ? 0 : ACodigo;
    if (codigo == 0) codigo = GerarCodigoDFe(ANumero);
    if (codigo < -1) codigo = 0;
    const QDate emissao = ADataEmissao.date();
    const QString chave = campo(QString::number(AUF), 2) + campo(QString::number(emissao.year() % 100), 2) +
                          campo(QString::number(emissao.month()), 2) + campo(digitsOnly(ACNPJ), 14) +
                          campo(QString::number(AModelo), 2) + campo(QString::number(ASerie), 3) +
                          campo(QString::number(ANumero), 9) + QString::number(ATpEmi) +
                          campo(QString::number(codigo), 8);
    return chave + QString::number(Modulo11(chave));
}

int GerarCodigoDFe(int AnDF) {
    int codigo;
    do {
        // The upper bound is exclusive: draws go from 0 to 99999998, which fits the key's eight
        // places. Refused codes are drawn again.
        codigo = int(QRandomGenerator::global()->bounded(99'999'999));
    } while (!ValidarCodigoDFe(codigo, AnDF));
    return codigo;
}

QString FormatarChaveAcesso(QStringView AChave) {
    const QString digitos = digitsOnly(AChave);
    QString formatada;
    // Each group adds a space, and the last one is trimmed: "1234567" gives "1234 567".
    for (qsizetype i = 0; i < digitos.size(); i += 4) formatada += digitos.mid(i, 4) + u' ';
    return formatada.trimmed();
}

bool ValidaDIDSI(const QString& AValue) {
    const QString d = digitsOnly(AValue);
    // The length is tested first, so d[0] is not read from an empty text. Digits 2 and 3 then hold
    // the year, and the last digit checks all those before it.
    if ((d.size() != 11 && d.size() != 12) || (d[0] != u'2' && d[0] != u'4')) return false;
    if (!anoPerto(QStringView(d).mid(1, 2), 1)) return false;
    return digito(d.back()) == Modulo11(QStringView(d).left(d.size() - 1));
}

bool ValidaNumeroDI(const QString& AValue) {
    return EhNumero(AValue) && AValue.size() == 12 && anoPerto(QStringView(AValue).left(2), 1);
}

bool ValidaRE(const QString& AValue) {
    if (!EhNumero(AValue) || AValue.size() != 12 || !anoPerto(QStringView(AValue).left(2), 1)) return false;
    const int sequencia = QStringView(AValue).mid(9, 3).toInt();
    // Three digits cannot exceed 999, so in effect this refuses 000.
    return sequencia >= 1 && sequencia <= 999;
}

bool ValidaDrawback(const QString& AValue) {
    QString d = digitsOnly(AValue);
    // The longer form has two more digits in front, which are dropped: "20251234567" is checked as
    // "251234567".
    if (d.size() == 11) d = d.right(9);
    if (d.size() != 9 || !anoPerto(QStringView(d).left(2), 2)) return false;
    return digito(d[8]) == Modulo11(QStringView(d).left(8));
}

bool ValidaRECOPI(const QString& AValue) {
    const QString d = digitsOnly(AValue);
    // The weights start at 1 and run as far as the text is long, so they do not wrap. The second
    // digit is computed over 19 digits, the first check digit included.
    return d.size() == 20 && digito(d[18]) == Modulo11(QStringView(d).left(18), 1, 18) &&
           digito(d[19]) == Modulo11(QStringView(d).left(19), 1, 19);
}

bool ValidaNVE(const QString& AValue) {
    auto letra = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    return AValue.size() == 6 && letra(AValue[0]) && letra(AValue[1]) && EhNumero(QStringView(AValue).mid(2));
}

QString ObterNomeMunicipio(const QString& xUF, int cMun, const QString& PathArquivoMunicipios) {
    const auto linhas = linhasDoArquivo(xUF, PathArquivoMunicipios);
    if (!linhas) return {};
    const QString codigo = QString::number(cMun);
    // Each line is copied because remove() edits it in place. The code may stand anywhere in the
    // line, and what is left after taking it out is the name; a line holding just the code is
    // passed over.
    for (QString linha : *linhas) {
        const qsizetype pos = linha.indexOf(codigo);
        if (pos < 0) continue;
        const QString nome = linha.remove(pos, codigo.size()).trimmed();
        if (!nome.isEmpty()) return nome;
    }
    return {};
}

int ObterCodigoMunicipio(const QString& xMun, const QString& xUF, const QString& PathArquivoMunicipios) {
    const auto linhas = linhasDoArquivo(xUF, PathArquivoMunicipios);
    if (!linhas) return 0;
    const QString procurado = foldAccents(xMun, AccentFolding::Decomposition).toUpper();
    for (const QString& linha : *linhas) {
        // The name has to begin at position 8, after a seven-character code and one separator, as
        // in "3550308 São Paulo". Case and accents do not count, and the first line whose name
        // starts with the text wins. An empty name is found at 0, so it matches no line.
        if (foldAccents(linha, AccentFolding::Decomposition).toUpper().indexOf(procurado) != 8) continue;
        bool ok = false;
        const int codigo = linha.left(7).trimmed().toInt(&ok);
        if (!ok) throw ConversionError(u"'%1' não é um código de município válido"_s.arg(linha.left(7).trimmed()));
        return codigo;
    }
    return 0;
}

// The token comes before the key, and Base64 is taken of the 20 raw digest bytes, not of their
// hexadecimal text.
QString CalcularHashCSRT(const QString& ACSRT, const QString& AChave) {
    return QString::fromLatin1(
        QCryptographicHash::hash((ACSRT + AChave).toUtf8(), QCryptographicHash::Sha1).toBase64());
}

// A plain text search that tells whether a signature element is present, not whether it is valid.
// An element with a namespace prefix is not found.
bool XmlEstaAssinado(const QString& AXML) { return AXML.contains(u"<signature"_s, Qt::CaseInsensitive); }

// Template for the signer: the digest, the signature value and the certificate are left empty.
// AtributosSignature goes right after the quote that closes xmlns, so it must begin with a space.
// An empty URI stays empty, which refers to the whole document; any other gets a "#" in front.
QString MontarSignatureElement(const QString& URI, bool IncluirX509, const QString& AtributosSignature,
                               TSSLDgst Digest) {
    // SHA-1 stays in force for every Digest value other than the two tested below.
    QStringView metodo = XmlDsig::RsaSha1, digest = XmlDsig::Sha1;
    if (Digest == TSSLDgst::dgstSHA256) {
        metodo = XmlDsig::RsaSha256;
        digest = XmlDsig::Sha256;
    } else if (Digest == TSSLDgst::dgstSHA512) {
        metodo = XmlDsig::RsaSha512;
        digest = XmlDsig::Sha512;
    }
    auto algoritmo = [](QStringView elemento, QStringView id) {
        return u'<' + elemento.toString() + u" Algorithm=\""_s + id.toString() + u"\" />"_s;
    };
    return u"<Signature xmlns=\""_s + XmlDsig::Namespace.toString() + u'"' + AtributosSignature + u'>' +
           u"<SignedInfo>"_s + algoritmo(u"CanonicalizationMethod", XmlDsig::C14N) +
           algoritmo(u"SignatureMethod", metodo) + u"<Reference URI=\""_s + (URI.isEmpty() ? QString() : u'#' + URI) +
           u"\">"_s + u"<Transforms>"_s + algoritmo(u"Transform", XmlDsig::Enveloped) +
           algoritmo(u"Transform", XmlDsig::C14N) + u"</Transforms>"_s + algoritmo(u"DigestMethod", digest) +
           u"<DigestValue></DigestValue>"_s + u"</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo>"_s +
           (IncluirX509 ? u"<X509Data><X509Certificate></X509Certificate></X509Data>"_s : QString()) +
           u"</KeyInfo></Signature>"_s;
}

QString ExtraiURI(const QString& AXML, const QString& IdAttr) {
    const QString nome = (IdAttr.isEmpty() ? u"Id"_s : IdAttr) + u'=';
    const qsizetype pos = AXML.indexOf(nome);
    if (pos < 0) return {};
    // For "Id=" the search starts at the equals sign. With a longer name it starts inside the
    // name, which does no harm as a name holds no quotes.
    const qsizetype inicio = AXML.indexOf(u'"', pos + 2);
    if (inicio < 0) throw EZEDuDFeException(u"Não encontrei inicio do URI: aspas inicial"_s);
    const qsizetype fim = AXML.indexOf(u'"', inicio + 1);
    if (fim < 0) throw EZEDuDFeException(u"Não encontrei inicio do URI: aspas final"_s);
    return AXML.mid(inicio + 1, fim - inicio - 1);
}
