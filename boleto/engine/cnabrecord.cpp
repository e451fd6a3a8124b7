/*
 * Appends the fields of a record to one growing text, so calls must follow the field order of the
 * layout. The appending methods return the record itself, which lets them be chained. An amount
 * goes through both numero overloads to numeroNoCampo, and a value too long for its field throws
 * BoletoError on the way. Call registro() last: it compares the total length with the declared
 * width.
 */
#include "boleto/engine/cnabrecord.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "platform/text/currency.h"

#include <QDate>

namespace {

[[noreturn]] void recusar(QStringView valor, int n, const QString& campo) {
    throw BoletoError(QStringLiteral("O valor \"%1\" não cabe no campo %2 (%3 posições) do arquivo de remessa.")
                          .arg(valor.toString(), campo)
                          .arg(n));
}

} // namespace

QString numeroNoCampo(QStringView valor, int n, const QString& campo, QChar fill) {
    if (valor.size() <= n) return CompletarEsquerda(valor, n, fill);
    const QStringView excesso = valor.left(valor.size() - n);
    if (excesso.count(u'0') != excesso.size()) recusar(valor, n, campo);
    return valor.right(n).toString();
}

QString maiusculasAscii(QStringView texto) {
    QString out = texto.toString();
    // Accented letters stay as they are: "ação" becomes "AçãO".
    for (QChar& ch : out)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - u'a' + u'A');
    return out;
}

CnabRecord& CnabRecord::fixo(QStringView texto) {
    // Takes no width, so a text of the wrong length only shows up in registro().
    texto_ += texto;
    return *this;
}

CnabRecord& CnabRecord::brancos(int n) {
    texto_ += QString(n, u' ');
    return *this;
}

CnabRecord& CnabRecord::zeros(int n) {
    texto_ += QString(n, u'0');
    return *this;
}

CnabRecord& CnabRecord::texto(QStringView valor, int n, const QString& campo, QChar fill) {
    // Must come before the fill, because CompletarDireita silently cuts a longer text.
    if (valor.size() > n) recusar(valor, n, campo);
    texto_ += CompletarDireita(valor, n, fill);
    return *this;
}

CnabRecord& CnabRecord::numero(QStringView valor, int n, const QString& campo, QChar fill) {
    texto_ += numeroNoCampo(valor, n, campo, fill);
    return *this;
}

CnabRecord& CnabRecord::numero(std::int64_t valor, int n, const QString& campo) {
    // Without this test the minus sign would be filled like a digit: -5 in four positions would
    // read "00-5".
    if (valor < 0) recusar(QString::number(valor), n, campo);
    return numero(QString::number(valor), n, campo);
}

CnabRecord& CnabRecord::centavos(Currency valor, int n, const QString& campo) {
    // Units are ten-thousandths: 0.125 is 1250 units, rounds to 1200 and gives 12 centavos.
    return numero(valor.rounded(2, Rounding::HalfEven).units() / 100, n, campo);
}

CnabRecord& CnabRecord::data(const QDate& data, int n) {
    if (!data.isValid()) return zeros(n);
    return fixo(data.toString(n == 8 ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy")));
}

QString CnabRecord::registro() const {
    if (texto_.size() != largura_)
        throw BoletoError(QStringLiteral("Registro de remessa com %1 posições em vez de %2.")
                              .arg(texto_.size())
                              .arg(largura_));
    return texto_;
}
