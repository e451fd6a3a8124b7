#include "sales/counter/countercredit.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/customercheck.h"

using namespace Qt::StringLiterals;

CreditCheck checkCurrentCustomerCredit(Connection& db, Currency itemsTotal, Currency vproprio) {
    Dataset& customer = *dmvend->tblcliente;
    if (!customer.isActive() || customer.isEmpty()) return {};
    CreditStanding standing;
    standing.code = customer.fieldByName(u"CLI_CODIGO"_s).asInteger();
    standing.blocked = customer.fieldByName(u"CLI_SITUACAO"_s).asString() == u"S";
    standing.libera = customer.fieldByName(u"CLI_LIBERA"_s).asInteger();
    standing.liberacao = customer.fieldByName(u"CLI_LIBERACAO"_s).asDate();
    standing.limite = customer.fieldByName(u"CLI_LIMITE"_s).asCurrency();
    const QDate today = QDate::currentDate();
    if (standing.limite > Currency()) {
        Dataset& balance = *dmvend->tblsaldocli;
        balance.close();
        balance.setParam(u"cli"_s, standing.code);
        balance.open();
        if (!balance.isEmpty()) standing.saldo = balance.fieldByName(u"SALDO"_s).asCurrency();
    }
    if (gVencidos < VencidosDesligado)
        standing.hasOverdue = CounterDocuments(db).hasOverdue(standing.code, overdueBefore(today, gVencidos));
    const CreditCheck check = checkCredit(standing, itemsTotal, vproprio, gCaderno, gVencidos, today);
    if (check.endRelease) {
        db.execute(u"update cliente set cli_libera = 0 where cli_codigo = :cli"_s, {{u"cli"_s, standing.code}});
        customer.refresh();
    }
    if (check.blocked) dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
    if (check.overLimit) dialogs().warning(u"Saldo insuficiente, procurar a administração!"_s, u"Aviso"_s);
    if (check.overdue)
        dialogs().warning(
            u"Não será possível concluir esta venda, favor pedir ao cliente para que se dirija a administração!"_s,
            u"Atenção"_s);
    return check;
}

CustomerCheck checkIdentifiedCustomer(Connection& db, int selected) {
    Dataset& customer = *dmvend->tblcliente;
    CustomerStanding standing;
    int code = 0;
    if (customer.isActive() && !customer.isEmpty()) {
        code = customer.fieldByName(u"CLI_CODIGO"_s).asInteger();
        standing.limite = customer.fieldByName(u"CLI_LIMITE"_s).asCurrency();
        standing.blocked = customer.fieldByName(u"CLI_SITUACAO"_s).asString() == u"S";
        standing.libera = customer.fieldByName(u"CLI_LIBERA"_s).asInteger();
        standing.liberacao = customer.fieldByName(u"CLI_LIBERACAO"_s).asDate();
        Dataset& saldo = *dmvend->tblsaldocli;
        saldo.close();
        saldo.setParam(u"cli"_s, code);
        saldo.open();
        if (!saldo.isEmpty()) standing.saldo = saldo.fieldByName(u"SALDO"_s).asCurrency();
        if (gVencidos < VencidosDesligado)
            standing.hasOverdue = CounterDocuments(db).hasOverdue(code, overdueBefore(QDate::currentDate(), gVencidos));
    }
    const CustomerCheck check = checkCustomer(standing, selected, gVencidos, QDate::currentDate());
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
