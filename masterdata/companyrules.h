#pragma once
// Rules of the company register: the code typed in its code edit, the lists
// of the NF-e component's libraries stored by position, and the certificate
// password, which the database holds only in protected form.

#include <QString>
#include <QStringList>
#include <QVariant>

class Connection;

// The code edit's text as a whole number; 0 when it is not one.
int typedCompanyCode(const QString& text);
// The code a company typed as 0 gets: the highest code + 1, or 1.
int nextCompanyCode(Connection& db);

// One library list of the certificate group: the EMPRESA column holding the
// chosen position and the names listed, in the component's order.
struct LibraryList {
    QString column;
    QString caption;
    QStringList names;
};
// SSLLIB, CRYPTLIB, HTTPLIB, XMLSIGNLIB and SSLTYPE, in that order.
const QList<LibraryList>& libraryLists();

// SENHASSL as stored: the typed password protected with the key of the
// program folder; an empty password stays empty.
QString storedCertificatePassword(const QString& programFolder, const QString& typed);
// The password of a stored SENHASSL; a value an older installation left in
// clear comes back as it is.
QString certificatePassword(const QString& programFolder, const QVariant& stored);
