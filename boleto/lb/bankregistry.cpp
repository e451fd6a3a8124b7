/*
 * Maps three-digit bank numbers to one shared rule object each. The objects and the map are
 * function-local statics, built together on the first lookup and only read afterwards. Callers get
 * a borrowed pointer that they must not delete.
 */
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

using namespace Qt::StringLiterals;

namespace {

// One stateless instance per bank, built on first use and kept for the run.
const QHash<QString, const LBBankRules*>& registry() {
    // The map below stores the addresses of these objects, so they must be static too; plain
    // locals would leave it with dangling pointers.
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
    // A new bank needs its include, its instance and an entry here. Without the entry the lookup
    // gives nullptr and TLBanco::Nome throws.
    static const QHash<QString, const LBBankRules*> banks{
        {u"000"_s, &b000}, {u"001"_s, &b001}, {u"033"_s, &b033}, {u"104"_s, &b104},
        {u"237"_s, &b237}, {u"275"_s, &b275}, {u"341"_s, &b341}, {u"356"_s, &b356},
        {u"399"_s, &b399}, {u"409"_s, &b409}, {u"748"_s, &b748}, {u"756"_s, &b756},
    };
    return banks;
}

}  // namespace

// The match is on the exact text: "1" does not find "001". Pass the filled form, as
// TLBanco::codigoCompleto returns it.
const LBBankRules* findBankRules(QStringView codigo) { return registry().value(codigo.toString(), nullptr); }
