/*
 * Converts between what the company register shows and what EMPRESA stores: codes, library
 * positions and the certificate password.
 */
#include "masterdata/companyrules.h"

#include "platform/db/connection.h"
#include "platform/settings/protectedstore.h"

using namespace Qt::StringLiterals;

// " 12 " gives 12; "12a", an empty text and a number too large for int give 0, the same as a typed
// 0.
int typedCompanyCode(const QString& text) {
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    return ok ? code : 0;
}

// On an empty table max is null, which toInt reads as 0, so the first code is 1.
int nextCompanyCode(Connection& db) { return db.value(u"select max(emp_empresa) from empresa"_s).toInt() + 1; }

// The position is what gets stored, so reordering or inserting names changes the meaning of saved
// rows.
const QList<LibraryList>& libraryLists() {
    static const QList<LibraryList> lists{
        {u"SSLLIB"_s,
         u"SSLLib"_s,
         {u"libNone"_s, u"libOpenSSL"_s, u"libCapicom"_s, u"libCapicomDelphiSoap"_s, u"libWinCrypt"_s, u"libCustom"_s}},
        {u"CRYPTLIB"_s, u"CryptLib"_s, {u"cryNone"_s, u"cryOpenSSL"_s, u"cryCapicom"_s, u"cryWinCrypt"_s}},
        {u"HTTPLIB"_s,
         u"HttpLib"_s,
         {u"httpNone"_s, u"httpWinINet"_s, u"httpWinHttp"_s, u"httpOpenSSL"_s, u"httpIndy"_s}},
        {u"XMLSIGNLIB"_s,
         u"XMLSignLib"_s,
         {u"xsNone"_s, u"xsXmlSec"_s, u"xsMsXml"_s, u"xsMsXmlCapicom"_s, u"xsLibXml2"_s}},
        {u"SSLTYPE"_s,
         u"SSLType"_s,
         {u"LT_all"_s, u"LT_SSLv2"_s, u"LT_SSLv3"_s, u"LT_TLSv1"_s, u"LT_TLSv1_1"_s, u"LT_TLSv1_2"_s, u"LT_SSHv2"_s}},
    };
    return lists;
}

QString storedCertificatePassword(const QString& programFolder, const QString& typed) {
    return typed.isEmpty() ? QString() : ProtectedStore(programFolder).protect(typed);
}

// Needs the same programFolder the password was stored with.
QString certificatePassword(const QString& programFolder, const QVariant& stored) {
    return ProtectedStore(programFolder).reveal(stored.toString());
}
