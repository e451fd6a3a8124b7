/*
 * Supplies the defaults for banks without file support: reading throws an error naming the bank,
 * while writing returns false and leaves the lines untouched.
 */
#include "boleto/lb/bankrules.h"

#include "boleto/lb/lberror.h"

using namespace Qt::StringLiterals;

bool LBBankRules::LerRetorno(TLBRemessa&, const QStringList&) const {
    throw LBError(u"A leitura de arquivo de retorno não está disponível para o banco %1"_s.arg(GetNomeBanco()));
}

bool LBBankRules::GerarRemessa(TLBRemessa&, QStringList&) const { return false; }
