#pragma once
// The fields of an X.509 certificate as the crypto back-ends report them.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <openssl/types.h>

QByteArray X509Der(X509* certificado);
// Every byte of the serial number's content, most significant first, upper-case hex.
QString X509NumeroSerie(X509* certificado);
// SHA-1 of the DER form, upper-case hex.
QString X509ThumbPrint(X509* certificado);
// "C=BR, O=ICP-Brasil, CN=NOME:CNPJ": short names, ", " between entries,
// " + " inside a multi-valued one, in the certificate's order.
QString X509NomeTexto(const X509_NAME* nome);
// The end of validity as written in the certificate (UTC), digits read as
// they are; a two-digit year takes the current century.
QDateTime X509FimValidadeEscrito(X509* certificado);
// The end of validity as a point in time, in local time.
QDateTime X509FimValidadeLocal(X509* certificado);
// A certificate from Base64 DER; null when it is not one.
X509* X509DeDERBase64(const QString& derBase64);

// ICP-Brasil CNPJ (OID 2.16.76.1.3.3) or else CPF (holder data, OID
// 2.16.76.1.3.1, characters 9 to 19) from the certificate's extensions,
// found by a search of the raw extension bytes; empty when there is none.
QString CNPJDasExtensoesBrutas(X509* certificado);
// The same taken from the decoded other-name entries of the subject
// alternative name.
QString CNPJDoNomeAlternativo(X509* certificado);
