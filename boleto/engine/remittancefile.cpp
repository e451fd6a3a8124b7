#include "boleto/engine/remittancefile.h"

#include "platform/text/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

QStringList remittanceLines(const QStringList& items) {
    QString text;
    for (const QString& item : items) text += item + u"\r\n"_s;
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != u'\r' && ch != u'\n') continue;
        lines << text.mid(start, i - start);
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return lines;
}

RemittanceFileTaken::RemittanceFileTaken(const QString& path)
    : BoletoError(u"O arquivo de remessa %1 já existe e não será substituído."_s.arg(path)) {}

void writeRemittanceFile(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toWindows1252(line);
        bytes += "\r\n";
    }
    const auto cannotWrite = [&path](const QString& error) {
        return BoletoError(u"Não foi possível gravar o arquivo de remessa:\r\n%1\r\n%2"_s.arg(path, error));
    };
    // The name is claimed first, in one step: a file already there, even one
    // another terminal wrote a moment ago, is left alone.
    QFile claimed(path);
    if (!claimed.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path)) throw RemittanceFileTaken(path);
        throw cannotWrite(claimed.errorString());
    }
    claimed.close();
    // The whole file then takes the place of that empty one at once.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString error = file.errorString();
        claimed.remove();
        throw cannotWrite(error);
    }
}
