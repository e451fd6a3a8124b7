#include "boleto/engine/remittancefile.h"

#include "boleto/engine/boletoerror.h"
#include "platform/text/windows1252.h"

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

void writeRemittanceFile(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toWindows1252(line);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw BoletoError(u"Não foi possível gravar o arquivo de remessa:\r\n%1\r\n%2"_s.arg(path, file.errorString()));
}
