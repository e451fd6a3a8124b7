#pragma once
// What the two monthly exports to the accountant share: the month typed as
// "MM/YYYY", the company's mail columns, its NF-e settings row and the SMTP
// account that row names.

#include "nfe/screens/documentrow.h"

#include <QString>
#include <optional>

class Connection;
class Dataset;
struct SmtpAccount;
enum class SmtpSecurity;

struct ExportMonth {
    int year = 0;
    int month = 0;
    QString typed;  // "03/2024", as the operator typed it

    // Month from characters 1 and 2, year from 4 to 7; nothing when they do
    // not make a month.
    static std::optional<ExportMonth> parse(const QString& typed);
    // "202403"
    QString tag() const;
};

struct ExportCompany {
    QString fantasia;  // EMP_FANTASIA as stored
    QString descricao;
    QString email;  // the company's own address
    QString hp;  // the accountant's address
    QString lotes;  // "O": the workstation's mail client

    // The current row of the company dataset.
    static ExportCompany current(const Dataset& empresa);
    bool viaMailClient() const { return lotes == QStringLiteral("O"); }
};

// The company's confnfe row; not found() when it has none.
DocumentRow confNFeRow(Connection& sqlite, const QVariant& company);

// The sender a message for the mail client names (the client sends from its
// own account): the company's address, else the SMTP login.
QString mailClientSender(const ExportCompany& company, const DocumentRow& conf);

// Whether the row names an SMTP server.
bool hasSmtpAccount(const DocumentRow& conf);
// What is missing to mail the accountant through the SMTP account, said for
// the operator: the server of the NF-e settings or the accountant's address
// of the company; empty when nothing is.
QString missingSmtpSetting(const ExportCompany& company, const DocumentRow& conf);

// The account of CFG_SMTP, CFG_PORTA, CFG_USUARIO and CFG_SENHA (revealed
// with the key of `programFolder`); CFG_SSL "S" is implicit TLS, "T"
// STARTTLS and any other letter `otherwise`.
SmtpAccount smtpAccountOf(const DocumentRow& conf, SmtpSecurity otherwise, const QString& programFolder);

// The folder `path` names, made absolute from `base` when relative, with "/"
// as separator.
QString absoluteFolder(const QString& path, const QString& base);
