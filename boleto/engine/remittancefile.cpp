#include "boleto/engine/remittancefile.h"

#include "platform/text/windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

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

namespace {

BoletoError cannotWrite(const QString& path, const QString& error) {
    return BoletoError(u"Não foi possível gravar o arquivo de remessa:\r\n%1\r\n%2"_s.arg(path, error));
}

// Claims the name in one step: a file already there, even one another
// terminal wrote a moment ago, is left alone.
void claim(const QString& path) {
    QFile claimed(path);
    if (claimed.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
    if (QFileInfo::exists(path)) throw RemittanceFileTaken(path);
    throw cannotWrite(path, claimed.errorString());
}

}  // namespace

void writeRemittanceFile(const QString& path, const QStringList& lines, const QString& pendingSuffix) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toWindows1252(line);
        bytes += "\r\n";
    }
    const QString records = path + pendingSuffix;
    QStringList claimed;  // given up again when the file cannot be written
    const auto release = [&claimed] {
        for (const QString& name : claimed) QFile::remove(name);
    };
    try {
        for (const QString& name : {path, records})
            if (!claimed.contains(name)) {
                claim(name);
                claimed << name;
            }
    } catch (...) {
        release();
        throw;
    }
    // The whole file then takes the place of its empty claim at once.
    QSaveFile file(records);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString error = file.errorString();
        release();
        throw cannotWrite(path, error);
    }
}

void putRemittanceInPlace(const QString& path, const QString& pendingSuffix) {
    const QString records = path + pendingSuffix;
    std::error_code error;
    // Over the empty hold, which a rename in two steps would let another run take.
    std::filesystem::rename(QFile(records).filesystemFileName(), QFile(path).filesystemFileName(), error);
    if (!error || (!QFileInfo::exists(records) && QFileInfo(path).size() > 0)) return;
    throw cannotWrite(path, QString::fromStdString(error.message()));
}
