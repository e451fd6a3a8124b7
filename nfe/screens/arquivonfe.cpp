#include "nfe/screens/arquivonfe.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString comBarra(const QString& pasta) {
    return pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\') ? pasta : pasta + u'/';
}

}  // namespace

QString ChaveDoArquivo(const QString& nfeArquivo) {
    const QString arquivo = nfeArquivo.trimmed();
    return arquivo.startsWith(u"NFE"_s, Qt::CaseInsensitive) ? arquivo.mid(3) : arquivo;
}

QString PastaDaNota(const QString& pathSalvar, QDate data) {
    return comBarra(pathSalvar) + data.toString(u"yyyyMM"_s) + u"/NFe/"_s;
}

QString ArquivoDaNota(const QString& pathSalvar, QDate data, const QString& nfeArquivo) {
    return PastaDaNota(pathSalvar, data) + ChaveDoArquivo(nfeArquivo) + u"-nfe.xml"_s;
}

QString ArquivoDeContingencia(const QString& pathSalvar, const QString& nfeArquivo) {
    const QString arquivo = nfeArquivo.trimmed();
    const QString semPrefixo = comBarra(pathSalvar) + arquivo.mid(3) + u"-nfe.xml"_s;
    return QFileInfo::exists(semPrefixo) ? semPrefixo : comBarra(pathSalvar) + arquivo + u"-nfe.xml"_s;
}

QString PastaDosPdf(const QString& pastaEnvio) {
    const QString pasta = pastaEnvio.trimmed();
    return pasta.isEmpty() ? QString() : comBarra(pasta) + u"pdf/"_s;
}

bool EmailValido(const QString& email) {
    const QString endereco = email.trimmed().toUpper();
    const qsizetype arroba = endereco.indexOf(u'@');
    if (arroba < 1) return false;
    const QString dominio = endereco.mid(arroba + 1);
    return !dominio.isEmpty() && dominio.indexOf(u'.') >= 2;
}
