/*
 * Gathers a customer's block, release, limit, balance and overdue receivables into a standing, has
 * checkCredit or checkCustomer judge it, then acts on the verdict. The payment panel's checks
 * share currentStanding and applyCheck, and the narrower ones blank the fields they do not want
 * judged. The identification check builds its own standing and shows at most one refusal. The
 * customer is taken from dmvend->tblcliente, so the right row must be loaded before a call, and
 * tblsaldocli is reopened along the way.
 */
#include "sales/counter/countercredit.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/customercheck.h"

using namespace Qt::StringLiterals;

namespace {

// The standing of the data module's current customer; the overdue receivables
// only when `overdue` asks for them.
CreditStanding currentStanding(Connection& db, bool overdue) {
    Dataset& customer = *dmvend->tblcliente;
    CreditStanding standing;
    standing.code = customer.fieldByName(u"CLI_CODIGO"_s).asInteger();
    standing.blocked = customer.fieldByName(u"CLI_SITUACAO"_s).asString() == u"S";
    standing.libera = customer.fieldByName(u"CLI_LIBERA"_s).asInteger();
    standing.liberacao = customer.fieldByName(u"CLI_LIBERACAO"_s).asDate();
    standing.limite = customer.fieldByName(u"CLI_LIMITE"_s).asCurrency();
    // The balance is fetched only for a positive limit; without one, saldo keeps its initial
    // value.
    if (standing.limite > Currency()) {
        Dataset& balance = *dmvend->tblsaldocli;
        balance.reopen({{u"cli"_s, standing.code}});
        if (!balance.isEmpty()) standing.saldo = balance.fieldByName(u"SALDO"_s).asCurrency();
    }
    // With gVencidos at VencidosDesligado or above, the receivables are not queried even when the
    // caller asks for them.
    if (overdue && gVencidos < VencidosDesligado)
        standing.hasOverdue =
            CounterDocuments(db).hasOverdue(standing.code, overdueBefore(shopToday(), gVencidos));
    return standing;
}

// `code` must be the customer the check was made for, as the release is ended by that code. The
// warnings are separate tests, so one check can show several in a row.
CreditCheck applyCheck(Connection& db, const CreditCheck& check, int code) {
    if (check.endRelease) {
        db.execute(u"update cliente set cli_libera = 0 where cli_codigo = :cli"_s, {{u"cli"_s, code}});
        // Reads the row again so that later checks see the release already ended.
        dmvend->tblcliente->refresh();
    }
    if (check.blocked) dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
    if (check.overLimit) dialogs().warning(u"Saldo insuficiente, procurar a administração!"_s, u"Aviso"_s);
    if (check.overdue)
        dialogs().warning(
            u"Não será possível concluir esta venda, favor pedir ao cliente para que se dirija a administração!"_s,
            u"Atenção"_s);
    return check;
}

bool hasCurrentCustomer() { return dmvend->tblcliente->isActive() && !dmvend->tblcliente->isEmpty(); }

}  // namespace

CreditCheck checkCurrentCustomerCredit(Connection& db, Currency itemsTotal, Currency vproprio) {
    if (!hasCurrentCustomer()) return {};
    // Asks for the overdue receivables too, as this check judges the whole standing.
    const CreditStanding standing = currentStanding(db, true);
    return applyCheck(db, checkCredit(standing, itemsTotal, vproprio, gCaderno, gVencidos, shopToday()),
                      standing.code);
}

bool checkCurrentCustomerLimit(Connection& db, Currency itemsTotal, Currency vproprio, const QString& caderno) {
    if (!hasCurrentCustomer()) return false;
    CreditStanding standing = currentStanding(db, false);
    // With a limit of 0,00 the answer is false at once and applyCheck is not reached, so no
    // release is ended and nothing is told.
    if (standing.limite <= Currency()) return false;
    // Clearing the block and passing VencidosDesligado below leaves the limit as the ground to
    // judge, with the caller's `caderno` in place of gCaderno.
    standing.blocked = false;
    return applyCheck(db, checkCredit(standing, itemsTotal, vproprio, caderno, VencidosDesligado, shopToday()),
                      standing.code)
        .overLimit;
}

CustomerCheck checkIdentifiedCustomer(Connection& db, int selected) {
    Dataset& customer = *dmvend->tblcliente;
    CustomerStanding standing;
    // Without a customer row the code stays 0 and the standing keeps its initial values, yet
    // checkCustomer still runs and judges `selected`.
    int code = 0;
    if (customer.isActive() && !customer.isEmpty()) {
        code = customer.fieldByName(u"CLI_CODIGO"_s).asInteger();
        standing.limite = customer.fieldByName(u"CLI_LIMITE"_s).asCurrency();
        standing.blocked = customer.fieldByName(u"CLI_SITUACAO"_s).asString() == u"S";
        standing.libera = customer.fieldByName(u"CLI_LIBERA"_s).asInteger();
        standing.liberacao = customer.fieldByName(u"CLI_LIBERACAO"_s).asDate();
        Dataset& saldo = *dmvend->tblsaldocli;
        // Unlike currentStanding, this reads the balance whatever the limit is.
        saldo.reopen({{u"cli"_s, code}});
        if (!saldo.isEmpty()) standing.saldo = saldo.fieldByName(u"SALDO"_s).asCurrency();
        if (gVencidos < VencidosDesligado)
            standing.hasOverdue = CounterDocuments(db).hasOverdue(code, overdueBefore(shopToday(), gVencidos));
    }
    const CustomerCheck check = checkCustomer(standing, selected, gVencidos, shopToday());
    // Ending a release is independent of the refusal, so it is stored even when the customer is
    // accepted.
    if (check.endRelease)
        db.execute(u"update cliente set cli_libera = 0 where cli_codigo = :cli"_s, {{u"cli"_s, code}});
    switch (check.refusal) {
    case CustomerRefusal::OverLimit:
        dialogs().warning(u"Saldo insuficiente, procurar a administração!"_s, u"Aviso"_s);
        break;
    case CustomerRefusal::Blocked:
        dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
        break;
    case CustomerRefusal::Overdue:
        dialogs().warning(
            u"Não será possível concluir esta venda, favor pedir ao cliente para que se dirija a administração!"_s,
            u"Atenção"_s);
        break;
    case CustomerRefusal::None:
        break;
    }
    return check;
}

bool checkCurrentCustomerOverdue(Connection& db) {
    if (!hasCurrentCustomer() || gVencidos >= VencidosDesligado) return false;
    CreditStanding standing = currentStanding(db, true);
    standing.blocked = false;
    // With the block cleared, no limit and zero amounts, only the overdue receivables are left to
    // judge.
    standing.limite = Currency();
    return applyCheck(db, checkCredit(standing, {}, {}, gCaderno, gVencidos, shopToday()), standing.code)
        .overdue;
}
