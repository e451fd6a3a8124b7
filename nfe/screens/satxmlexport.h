#pragma once
// The month's SAT CF-e XML files to the accountant: up to five ZIP archives
// from the coupon folders below the program folder, mailed through the SMTP
// account of the NF-e settings or the workstation's mail client, or uploaded
// to the FTP server of the PARAMETROS row with their download addresses
// mailed. Paths are absolute; the current folder is never changed.

#include "nfe/screens/accountantexport.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>

class Connection;
struct MailMessage;

// One of the five archives: where its files are, which, and its name.
struct SatArchive {
    QString folder;  // below the program folder, "/"-separated
    QString pattern;  // "cfe*.xml"
    bool byFileTime = false;  // only files last changed in the month
    bool required = false;  // a missing folder stops the export
    QString suffix;  // "-canc.zip"
    QString description;  // "Cancelados"
};

// The five archives of `month`, in sending order.
QList<SatArchive> satArchives(const ExportMonth& month);

// The trade name without blanks and with the counters' accented letters plain.
QString satBaseName(const QString& fantasia);

// The transfer parameters: row CODIGO 1 of PARAMETROS, the password kept
// protected. Nothing when there is no row or it cannot be read.
struct FtpParameters {
    QString host, user, password, folder1, folder2, link;
    static std::optional<FtpParameters> read(Connection& db, const QString& programFolder);
};

// The progress lines under the route choice.
QString satTransferredText(qint64 sent, qint64 total);
QString satRateText(qint64 sent, double seconds);

class SatXmlExport {
public:
    enum class Route { Mail, Ftp };

    SatXmlExport(ExportCompany company, DocumentRow conf, QString programFolder, Connection& db);

    QString caFile;  // extra trusted certificates of the SMTP server (PEM)
    int ftpPort = 21;
    std::function<void(const QString&)> OnStatus;
    std::function<void(qint64 sent, qint64 total, double seconds)> OnProgress;

    QString baseName() const { return satBaseName(company_.fantasia); }
    QString archivePath(const SatArchive& archive, const ExportMonth& month) const;
    // Writes each archive anew from the files it has now (one with no files
    // is not left from an earlier run). Throws std::runtime_error when a
    // required folder is missing or an archive cannot be written.
    void writeArchives(const ExportMonth& month) const;
    // The archives written by writeArchives, in order.
    QList<SatArchive> readyArchives(const ExportMonth& month) const;

    MailMessage smtpMessage(const QStringList& text, const QStringList& attachments) const;
    MailMessage mailClientMessage(const QStringList& text, const QStringList& attachments) const;
    QStringList mailText(const ExportMonth& month, bool forMailClient) const;

    // Packs and sends; true when it ran to its end, the final message naming
    // the archives shown (the program is to end then). Each failure is told
    // (and logged) and gives false: the program goes on.
    bool run(const QString& typedMonth, Route route);

private:
    void status(const QString& text) const;
    // False when nothing could be sent.
    bool sendMessage(const QStringList& text, const QStringList& attachments) const;
    // The upload server cannot be reached, and why.
    void noCommunication(const QString& reason) const;
    // Uploads `files` while a window shows it is working; the program goes on
    // drawing, OnProgress is told on this thread. False when the operator
    // gave up; throws the first failure.
    bool upload(const FtpParameters& parameters, const QStringList& files) const;

    ExportCompany company_;
    DocumentRow conf_;
    QString programFolder_;
    Connection& db_;
};
