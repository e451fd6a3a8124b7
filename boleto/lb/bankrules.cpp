#include "boleto/lb/bankrules.h"

#include "boleto/lb/lberror.h"

bool LBBankRules::LerRetorno(TLBRemessa&, const QStringList&) const {
    throw LBError(QStringLiteral("A leitura de arquivo de retorno não está disponível para o banco %1")
                      .arg(GetNomeBanco()));
}

bool LBBankRules::GerarRemessa(TLBRemessa&, QStringList&) const { return false; }
