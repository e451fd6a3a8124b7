#include "boleto/lb/bankregistry.h"

#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/banks/banco275.h"
#include "boleto/lb/banks/banco341.h"
#include "boleto/lb/banks/banco356.h"
#include "boleto/lb/banks/banco399.h"
#include "boleto/lb/banks/banco409.h"
#include "boleto/lb/banks/banco748.h"
#include "boleto/lb/banks/banco756.h"

#include <QHash>
#include <QString>

namespace {

// One stateless instance per bank, built on first use and kept for the run.
const QHash<QString, const LBBankRules*>& registry() {
    static const TLBanco000 b000;
    static const TLBanco001 b001;
    static const TLBanco033 b033;
    static const TLBanco104 b104;
    static const TLBanco237 b237;
    static const TLBanco275 b275;
    static const TLBanco341 b341;
    static const TLBanco356 b356;
    static const TLBanco399 b399;
    static const TLBanco409 b409;
    static const TLBanco748 b748;
    static const TLBanco756 b756;
    static const QHash<QString, const LBBankRules*> banks{
        {QStringLiteral("000"), &b000}, {QStringLiteral("001"), &b001}, {QStringLiteral("033"), &b033}, {QStringLiteral("104"), &b104},
        {QStringLiteral("237"), &b237}, {QStringLiteral("275"), &b275}, {QStringLiteral("341"), &b341}, {QStringLiteral("356"), &b356},
        {QStringLiteral("399"), &b399}, {QStringLiteral("409"), &b409}, {QStringLiteral("748"), &b748}, {QStringLiteral("756"), &b756},
    };
    return banks;
}

} // namespace

const LBBankRules* findBankRules(QStringView codigo) { return registry().value(codigo.toString(), nullptr); }
