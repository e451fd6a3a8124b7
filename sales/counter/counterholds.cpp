/*
 * Turns what happens to a document's hold into plain answers a counter can act on. Exceptions
 * thrown by the hold stop here: the operator is told and false comes back, or, in holdStands, the
 * counter's state is dropped without a message. Payment lines are remembered by their order, so
 * that taking them back leaves the sale's other lines alone.
 */
#include "sales/counter/counterholds.h"

#include "app/documenthold.h"
#include "platform/text/numberformat.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/recalledorder.h"
#include "sales/counter/saleclosing.h"

#include <utility>

using namespace Qt::StringLiterals;

bool holdOrTell(DocumentHold& hold, Connection& db, int company, int number, int terminal) {
    try {
        hold.take(db, company, number, terminal);
        return true;
    } catch (const DocumentInUse& inUse) {
        dialogs().warning(inUse.message(), u"Atenção"_s);
        return false;
    }
}

bool stillTheCountersOrTell(Connection& db, int number, const DocumentHold& hold,
                            const DocumentSnapshot* reopening) {
    try {
        refuseDocumentNotHeld(db, number, hold, reopening);
        return true;
    } catch (const DocumentTakenOver& gone) {
        dialogs().error(gone.message(), u"Atenção"_s);
        return false;
    }
}

bool holdStands(DocumentHold& hold, RecalledOrder& recalled, Connection& db) {
    try {
        hold.confirm(db);
        return true;
    } catch (const DocumentTakenOver&) {
        // The recalled order and the hold are both dropped, so that later steps of this counter do
        // not act on a document it has lost.
        recalled.closed();
        hold.forget();
        return false;
    }
}

void RecordedLines::add(int order) {
    if (order != NoPaymentLine) orders_ << order;
}

void RecordedLines::takeBack(Connection& db, int number) {
    // The list is emptied as it is read, so a second call deletes nothing.
    for (const int order : std::exchange(orders_, {})) deletePayment(db, number, order);
}

int cutOffSaleTakenUp(Connection& db, int terminal) {
    const std::optional<CutOffSale> sale = CounterDocuments(db).cutOffSale(terminal);
    if (!sale) return 0;
    const QString items = sale->items == 1 ? u"1 item"_s : u"%1 itens"_s.arg(sale->items);
    const Answer answer =
        dialogs().ask(u"A venda %1 deste terminal não foi concluída (%2, total R$ %3).\nDeseja retomá-la agora?"_s
                          .arg(sale->number)
                          .arg(items, formatFloat(u"###,##0.00", sale->total)),
                      u"Venda não concluída"_s, DialogButtons::YesNo, DialogIcon::Question);
    // Any answer but Yes gives 0, and the refusal is not recorded here.
    return answer == Answer::Yes ? sale->number : 0;
}
