/*
 * Turns a stored note name into file paths under a save folder, and holds a plain format check for
 * e-mail addresses. ArquivoDaNota joins the folder, the month from MesDaNota and the key from
 * ChaveDoArquivo, while ArquivoDeContingencia uses the folder alone. Both look at the disk to
 * choose between two candidate paths, and neither promises that the returned file exists.
 */
#include "nfe/screens/arquivonfe.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// An empty folder stays empty, so the joined path is relative instead of starting at the root.
QString comBarra(const QString& pasta) {
    return pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\') ? pasta : pasta + u'/';
}

}  // namespace

QString ChaveDoArquivo(const QString& nfeArquivo) {
    const QString arquivo = nfeArquivo.trimmed();
    return arquivo.startsWith(u"NFE"_s, Qt::CaseInsensitive) ? arquivo.mid(3) : arquivo;
}

QString MesDaNota(const QString& nfeArquivo, QDate dataDoDocumento) {
    // Matches exactly 44 digits with a month of 01 to 12 in the fifth and sixth; a key starting
    // 352403 gives "202403".
    static const QRegularExpression chaveValida(u"^\\d{2}(\\d{2})(0[1-9]|1[0-2])\\d{38}$"_s);
    const QRegularExpressionMatch chave = chaveValida.match(ChaveDoArquivo(nfeArquivo));
    if (chave.hasMatch()) return u"20"_s + chave.captured(1) + chave.captured(2);
    return dataDoDocumento.toString(u"yyyyMM"_s);
}

QString ArquivoDaNota(const QString& pathSalvar, const QString& nfeArquivo, QDate dataDoDocumento) {
    const QString nome = u"/NFe/"_s + ChaveDoArquivo(nfeArquivo) + u"-nfe.xml"_s;
    const QString arquivo = comBarra(pathSalvar) + MesDaNota(nfeArquivo, dataDoDocumento) + nome;
    // Without a valid date there is no second folder to try. When neither file exists the path
    // under the note's own month is returned.
    if (QFileInfo::exists(arquivo) || !dataDoDocumento.isValid()) return arquivo;
    const QString anterior = comBarra(pathSalvar) + dataDoDocumento.toString(u"yyyyMM"_s) + nome;
    return QFileInfo::exists(anterior) ? anterior : arquivo;
}

QString ArquivoDeContingencia(const QString& pathSalvar, const QString& nfeArquivo) {
    const QString arquivo = nfeArquivo.trimmed();
    // The first three characters are cut whatever they are; the existence check decides whether
    // the cut name is used.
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
    // A domain without a dot gives -1 and fails the same test.
    return !dominio.isEmpty() && dominio.indexOf(u'.') >= 2;
}
