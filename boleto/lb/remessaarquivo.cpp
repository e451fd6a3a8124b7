#include "boleto/lb/remessaarquivo.h"

#include "boleto/lb/lberror.h"
#include "platform/text/windows1252.h"

#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

// Records are plain ASCII once their fields are formatted, and ASCII is the
// same in Windows-1252: such a line is copied byte for byte.
QByteArray conteudoRemessa(const QStringList& linhas) {
    // Each character takes at most one byte.
    qsizetype size = 0;
    for (const QString& linha : linhas) size += linha.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QString& linha : linhas) {
        const bool ascii = std::all_of(linha.cbegin(), linha.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            out = std::transform(linha.cbegin(), linha.cend(), out, [](QChar c) { return char(c.unicode()); });
        } else {
            const QByteArray encoded = toWindows1252(linha);
            out = std::copy(encoded.cbegin(), encoded.cend(), out);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

void gravarRemessa(const QString& caminho, const QStringList& linhas) {
    QSaveFile file(caminho);
    if (!file.open(QIODevice::WriteOnly) || file.write(conteudoRemessa(linhas)) < 0 || !file.commit())
        throw LBError(u"Não foi possível gravar o arquivo de remessa %1: %2"_s.arg(caminho, file.errorString()));
}
