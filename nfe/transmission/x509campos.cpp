/*
 * Turns the fields of an OpenSSL certificate into Qt bytes, strings and dates. The functions keep
 * no state and borrow the certificate they are given; X509DeDERBase64 is the one that creates one.
 * The holder's number can be reached by two routes, a byte search in the raw extensions or a walk
 * over the decoded alternative names. Both try the CNPJ entry first, fall back to the holder data,
 * and pass the value found through numeroDoValor.
 */
#include "nfe/transmission/x509campos.h"

#include "nfe/model/textutils.h"

#include <QCryptographicHash>
#include <memory>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char OidCNPJ[] = "2.16.76.1.3.3";
constexpr char OidDadosTitular[] = "2.16.76.1.3.1";

// A value that starts as a DER octet string gives the string's content.
QByteArray semCabecalhoOctetString(const QByteArray& valor) {
    // The second byte is the length: 04 0E and 14 digits give the 14 digits. mid() stops at the
    // end of the array if the length promises more.
    if (valor.size() >= 2 && valor[0] == 4) return valor.mid(2, quint8(valor[1]));
    return valor;
}

// Trimmed of blanks and control characters, which also drops the header of
// a string type other than an octet string.
QString aparado(const QByteArray& valor) {
    // A header such as 13 0E consists of bytes not above 0x20, so the trimming takes it off along
    // with real blanks.
    qsizetype de = 0, ate = valor.size();
    while (de < ate && quint8(valor[de]) <= 0x20) ++de;
    while (ate > de && quint8(valor[ate - 1]) <= 0x20) --ate;
    return QString::fromLatin1(valor.mid(de, ate - de));
}

// CNPJ from the first characters, CPF from characters 9 to 19 of the holder data.
QString numeroDoValor(const QByteArray& valor, bool cnpj) {
    const QString texto = aparado(semCabecalhoOctetString(valor));
    // mid(8, 11) counts from zero, so it starts at the ninth character; a text of eight characters
    // or fewer gives an empty string.
    return cnpj ? texto.left(14) : texto.mid(8, 11);
}

// The byte after the marker is taken as a length and that many bytes after it are returned. With a
// length of 0x10 followed by 04 0E and 14 digits, the result is those 16 bytes, which
// numeroDoValor then strips to the digits.
QByteArray valorBrutoApos(X509* certificado, QByteArrayView marca) {
    for (int i = 0; i < X509_get_ext_count(certificado); ++i) {
        const ASN1_OCTET_STRING* dados = X509_EXTENSION_get_data(X509_get_ext(certificado, i));
        const QByteArray bruto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dados)), ASN1_STRING_length(dados));
        const qsizetype p = bruto.indexOf(marca);
        // A marker that ends the extension has no length byte after it, so the search moves on to
        // the next extension.
        if (p < 0 || p + marca.size() >= bruto.size()) continue;
        const qsizetype inicio = p + marca.size();
        return bruto.mid(inicio + 1, quint8(bruto[inicio]));
    }
    return {};
}

QByteArray valorOutroNome(GENERAL_NAMES* nomes, const char* oid) {
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes); ++i) {
        const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes, i);
        if (nome->type != GEN_OTHERNAME) continue;
        char texto[80];
        // The last argument asks for the dotted numbers even where OpenSSL has a name for the OID;
        // the comparison needs that form.
        OBJ_obj2txt(texto, sizeof texto, nome->d.otherName->type_id, 1);
        if (qstrcmp(texto, oid) != 0) continue;
        const ASN1_TYPE* valor = nome->d.otherName->value;
        // A boolean, null or object is not held as an ASN1_STRING in this union, so asn1_string
        // must not be read for them.
        if (valor->type == V_ASN1_SEQUENCE || valor->type == V_ASN1_BOOLEAN || valor->type == V_ASN1_NULL ||
            valor->type == V_ASN1_OBJECT)
            return {};
        const ASN1_STRING* s = valor->value.asn1_string;
        return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
    }
    return {};
}

}  // namespace

QByteArray X509Der(X509* certificado) {
    // With a null pointer i2d_X509 allocates the buffer itself, which is why it is copied and then
    // released with OPENSSL_free.
    unsigned char* der = nullptr;
    const int tamanho = i2d_X509(certificado, &der);
    if (tamanho <= 0) return {};
    QByteArray bytes(reinterpret_cast<const char*>(der), tamanho);
    OPENSSL_free(der);
    return bytes;
}

QString X509NumeroSerie(X509* certificado) {
    const ASN1_INTEGER* serie = X509_get0_serialNumber(certificado);
    const QByteArray bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serie)), ASN1_STRING_length(serie));
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString X509ThumbPrint(X509* certificado) {
    return QString::fromLatin1(
        QCryptographicHash::hash(X509Der(certificado), QCryptographicHash::Sha1).toHex().toUpper());
}

QString X509NomeTexto(const X509_NAME* nome) {
    std::unique_ptr<BIO, decltype(&BIO_free)> memoria(BIO_new(BIO_s_mem()), BIO_free);
    // Without ESC_MSB, accented letters come out as UTF-8 bytes instead of backslash escapes,
    // which is what fromUtf8 below needs.
    const unsigned long opcoes = (ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) | XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN;
    X509_NAME_print_ex(memoria.get(), nome, 0, opcoes);
    QByteArray texto;
    char pedaco[1024];
    int lidos;
    while ((lidos = BIO_read(memoria.get(), pedaco, sizeof pedaco)) > 0) texto.append(pedaco, lidos);
    return QString::fromUtf8(texto);
}

QDateTime X509FimValidadeEscrito(X509* certificado) {
    const ASN1_TIME* fim = X509_get0_notAfter(certificado);
    QString digitos = digitsOnly(
        QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(fim)), ASN1_STRING_length(fim)));
    // A UTCTime has two year digits: in a year that starts with 20, 260131235959 becomes
    // 20260131235959.
    if (ASN1_STRING_type(fim) == V_ASN1_UTCTIME) digitos.prepend(QString::number(QDate::currentDate().year()).left(2));
    const QDateTime lido = QDateTime::fromString(digitos.left(14), u"yyyyMMddHHmmss"_s);
    // The parsed value counts as local time; rebuilding it from its date and time labels the same
    // digits as UTC without shifting the hour.
    return lido.isValid() ? QDateTime(lido.date(), lido.time(), Qt::UTC) : QDateTime();
}

QDateTime X509FimValidadeLocal(X509* certificado) {
    struct tm partes {};
    if (!ASN1_TIME_to_tm(X509_get0_notAfter(certificado), &partes)) return {};
    // tm_year counts from 1900 and tm_mon from zero, so 126 and 0 mean January 2026.
    const QDateTime utc(QDate(partes.tm_year + 1900, partes.tm_mon + 1, partes.tm_mday),
                        QTime(partes.tm_hour, partes.tm_min, partes.tm_sec), Qt::UTC);
    return utc.toLocalTime();
}

// The caller owns the result and frees it with X509_free. d2i_X509 moves the pointer it is given,
// hence the separate variable.
X509* X509DeDERBase64(const QString& derBase64) {
    const QByteArray der = decodeBase64(derBase64);
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    return der.isEmpty() ? nullptr : d2i_X509(nullptr, &bytes, der.size());
}

QString CNPJDasExtensoesBrutas(X509* certificado) {
    // The marker is the end of the encoded OID (1.3.3) and the A0 tag that opens the value of an
    // other-name.
    const QString cnpj = numeroDoValor(valorBrutoApos(certificado, "\x01\x03\x03\xA0"), true);
    if (!cnpj.isEmpty()) return cnpj;
    return numeroDoValor(valorBrutoApos(certificado, "\x01\x03\x01\xA0"), false);
}

QString CNPJDoNomeAlternativo(X509* certificado) {
    std::unique_ptr<GENERAL_NAMES, decltype(&GENERAL_NAMES_free)> nomes(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificado, NID_subject_alt_name, nullptr, nullptr)),
        GENERAL_NAMES_free);
    // Null when the extension is absent or cannot be decoded.
    if (!nomes) return {};
    const QString cnpj = numeroDoValor(valorOutroNome(nomes.get(), OidCNPJ), true);
    if (!cnpj.isEmpty()) return cnpj;
    return numeroDoValor(valorOutroNome(nomes.get(), OidDadosTitular), false);
}
