/*
 * Composes a record by the order of calls: each field method brings its value to its width and
 * passes it to acrescentar, which adds it to texto_ and returns the object so that calls chain.
 * concluir comes last and compares the length reached with the width given at construction. A
 * number or code that does not fit is thus reported at its own field, while widths that do not add
 * up show only at the end.
 */
#include "boleto/banks/cnabregistro.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"

#include <QDate>
#include <stdexcept>

QString TextoDeCampo(QStringView texto) {
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        if (ch.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            saida += u'?';
            // Skips the second half of the pair, which would otherwise add a "?" of its own.
            ++i;
        } else if (ch.isSurrogate()) {
            saida += u'?';
        } else if (ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F)) {
            saida += u' ';
        } else {
            saida += ch;
        }
    }
    return saida;
}

RegistroCnab& RegistroCnab::acrescentar(const QString& campo) {
    // Nothing empties texto_, so an object serves for one record.
    texto_ += campo;
    return *this;
}

// Added without cleaning, padding or cutting: the length of the text passed is the field's width.
RegistroCnab& RegistroCnab::fixo(QStringView texto) { return acrescentar(texto.toString()); }

RegistroCnab& RegistroCnab::brancos(int largura) { return acrescentar(QString(largura, u' ')); }

RegistroCnab& RegistroCnab::zeros(int largura) { return acrescentar(QString(largura, u'0')); }

RegistroCnab& RegistroCnab::textoADireita(QStringView texto, int largura) {
    return acrescentar(CompletarDireita(TextoDeCampo(texto), largura, u' '));
}

RegistroCnab& RegistroCnab::textoAEsquerda(QStringView texto, int largura) {
    return acrescentar(CompletarEsquerda(TextoDeCampo(texto), largura, u' '));
}

RegistroCnab& RegistroCnab::codigo(QStringView texto, int largura, const QString& campo) {
    const QString valor = TextoDeCampo(texto);
    // Has to come before the padding, because CompletarEsquerda cuts a longer text, as
    // textoAEsquerda relies on.
    if (valor.size() > largura)
        throw BoletoError(QStringLiteral("%1 não cabe no campo de %2 caracteres: %3").arg(campo).arg(largura).arg(valor));
    return acrescentar(CompletarEsquerda(valor, largura, u'0'));
}

RegistroCnab& RegistroCnab::numero(std::int64_t valor, int largura, const QString& campo, const QString& exibido) {
    const QString digitos = QString::number(valor);
    // 12 in a field of 6 gives "000012"; -1 is refused although its two characters would fit.
    if (valor < 0 || digitos.size() > largura)
        throw BoletoError(QStringLiteral("%1 fora do limite do campo de %2 dígitos: %3")
                              .arg(campo)
                              .arg(largura)
                              .arg(exibido.isEmpty() ? digitos : exibido));
    return acrescentar(CompletarEsquerda(digitos, largura, u'0'));
}

RegistroCnab& RegistroCnab::data(const QDate& data) {
    return acrescentar(data.isValid() ? data.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"));
}

QString RegistroCnab::concluir() const {
    if (texto_.size() != largura_)
        throw std::logic_error("CNAB record of " + std::to_string(texto_.size()) + " characters, expected "
                               + std::to_string(largura_));
    // Upper-cases a copy, so texto_ is left as composed.
    QString registro = texto_;
    for (QChar& ch : registro)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - u'a' + u'A');
    return registro;
}
