/*
 * Holds a bank number and derives its check digit, name and logo index. SetCodigo stores the
 * number the other methods read; Nome looks up the bank's rules and stores the logo index on the
 * way. ImagemBanco therefore stays 0 until Nome first succeeds, and after a new SetCodigo it keeps
 * the former bank's index until Nome runs again.
 */
#include "boleto/lb/banco.h"

#include "boleto/lb/bankregistry.h"
#include "boleto/lb/bankrules.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"

using namespace Qt::StringLiterals;

void TLBanco::SetCodigo(const QString& Value) {
    const QString code = FormatarCampo(Value, 3, false, u'0');
    Codigo_ = code == u"000" ? QString() : code;
}

QString TLBanco::codigoCompleto() const { return FormatarCampo(Codigo_, 3, false, u'0'); }

QString TLBanco::Digito() const {
    if (Codigo_.isEmpty()) return {};
    if (Codigo_ == u"748") return u"X"_s;
    return Modulo11(Codigo_, 9, false);
}

QString TLBanco::Nome() {
    const QString code = codigoCompleto();
    const LBBankRules* rules = findBankRules(code);
    if (!rules) throw LBError(u"O banco %1 não está disponível"_s.arg(code));
    const QString name = rules->GetNomeBanco();
    // Reached only when the lookup succeeded, so a refused number leaves the former index in
    // place.
    ImagemBanco_ = rules->GetImagem();
    return name;
}
