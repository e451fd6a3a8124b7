#pragma once
// The NF-e file of a confirmed transfer or loss: model 55, layout 4.00,
// built from the document and written unsigned as transfer/tr<number>.xml
// in the program folder. Nothing is sent or recorded.

#include <QDateTime>
#include <QString>

class Connection;
class TZEDuNFe;

struct TransferXmlRequest {
    int company = 0;
    int number = 0;
    QString programFolder;  // with its trailing separator
    QString ambiente;  // CFG_AMBIENTE: "P" production, else homologation
};

// The file written; throws the model's, the generator's or the file's error.
QString GeraXMLTransferencia(Connection& db, TZEDuNFe& component, const TransferXmlRequest& request);

// The file of transfer `number`: "transfer/tr" + six digits + ".xml" in the program folder.
QString transferFilePath(const QString& programFolder, int number);
// A transfer taken back is no transfer: its file, when written, is renamed
// "...xml.desfeita-<yyyyMMdd-hhmmss>", which no one takes for a note. Answers
// the new name; empty when there was no file. Throws when it cannot rename.
QString markTransferFileTakenBack(const QString& programFolder, int number, const QDateTime& when);
