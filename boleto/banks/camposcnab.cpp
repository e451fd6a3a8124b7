/*
 * Turns single values into the text of one field, which the record code then appends. Codes,
 * numbers and dates come back at their full width, or a BoletoError is thrown through lancar;
 * TextoDeCampo only cleans a text and leaves padding and cutting to its caller.
 */
#include "boleto/banks/camposcnab.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// A plain function, so that it can also be handed to FixedWidthRecord as the handler for a code
// that is too long.
[[noreturn]] void lancar(const QString& mensagem) { throw BoletoError(mensagem); }

}  // namespace

QString TextoDeCampo(QStringView texto) {
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        if (ch.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            saida += u'?';
            ++i;
        } else if (ch.isSurrogate()) {
            // Half of a pair standing alone also becomes one "?".
            saida += u'?';
        } else if (ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F)) {
            saida += u' ';
        } else {
            saida += ch;
        }
    }
    return saida;
}

QString CodigoNoCampo(QStringView texto, int largura, const QString& campo) {
    // The message takes the value as %1, the field's name as %2 and the width as %3.
    return FixedWidthRecord(largura, FixedWidthRecord::Overflow::Refuse,
                            {u"%2 não cabe no campo de %3 caracteres: %1"_s, lancar})
        .rightText(TextoDeCampo(texto), largura, campo, u'0')
        .finished();
}

QString DigitosNoCampo(std::int64_t valor, int largura, const QString& campo, const QString& exibido) {
    const QString digitos = QString::number(valor);
    // The sign needs its own test: "-1" has two characters and would fit a field of 2.
    if (valor < 0 || digitos.size() > largura)
        lancar(u"%1 fora do limite do campo de %2 dígitos: %3"_s.arg(campo).arg(largura).arg(
            exibido.isEmpty() ? digitos : exibido));
    return CompletarEsquerda(digitos, largura, u'0');
}

QString DataNoCampo(const QDate& data) { return data.isValid() ? data.toString(u"ddMMyy"_s) : u"000000"_s; }
