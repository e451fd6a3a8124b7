#include "boleto/lb/remessaarquivo.h"

#include "boleto/lb/lberror.h"
#include "platform/text/windows1252.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

QByteArray conteudoRemessa(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& linha : linhas) {
        bytes += toWindows1252(linha);
        bytes += "\r\n";
    }
    return bytes;
}

void gravarRemessa(const QString& caminho, const QStringList& linhas) {
    QSaveFile file(caminho);
    if (!file.open(QIODevice::WriteOnly) || file.write(conteudoRemessa(linhas)) < 0 || !file.commit())
        throw LBError(u"Não foi possível gravar o arquivo de remessa %1: %2"_s.arg(caminho, file.errorString()));
}
