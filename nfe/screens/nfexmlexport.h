#pragma once
// The month's NF-e XML files to the accountant: the authorised and
// cancelled notes of the month folder under CFG_ENVIO and the registered
// events of the month, packed into a new ZIP archive named by the trade
// name, then mailed through the SMTP account of the NF-e settings or handed
// to the workstation's mail client. Paths are absolute; the current folder
// is never changed.

#include "nfe/screens/accountantexport.h"

#include <QStringList>
#include <functional>

struct MailMessage;

class NFeXmlExport {
public:
    NFeXmlExport(ExportCompany company, DocumentRow conf, QString programFolder);

    QString caFile;  // extra trusted certificates of the SMTP server (PEM)
    std::function<void(const QString&)> OnStatus;

    // CFG_ENVIO/YYYYMM/NFe
    QString monthFolder(const ExportMonth& month) const;
    // The trimmed trade name, year, month and ".zip".
    QString archiveName(const ExportMonth& month) const;
    // The "*.xml" files of `folder` in any letter case, by name; no folders.
    static QStringList xmlFiles(const QString& folder);

    MailMessage smtpMessage(const ExportMonth& month, const QString& archive) const;
    MailMessage mailClientMessage(const QString& archive) const;

    // Packs and sends the month typed, telling the operator how it went.
    void run(const QString& typedMonth, bool viaMailClient);

private:
    void status(const QString& text) const;
    // The processed events of the month (CFG_ENVIO/YYYYMM/Evento and below).
    QStringList eventFiles(const ExportMonth& month) const;
    bool sendSmtp(const ExportMonth& month, const QString& archive) const;
    bool handToMailClient(const QString& archive) const;

    ExportCompany company_;
    DocumentRow conf_;
    QString programFolder_;
};
