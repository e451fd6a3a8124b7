#include "sales/counter/counterholds.h"

#include "app/documenthold.h"
#include "platform/text/numberformat.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/counterdocuments.h"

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

int cutOffSaleTakenUp(Connection& db, int terminal) {
    const std::optional<CutOffSale> sale = CounterDocuments(db).cutOffSale(terminal);
    if (!sale) return 0;
    const QString items = sale->items == 1 ? u"1 item"_s : u"%1 itens"_s.arg(sale->items);
    const Answer answer =
        dialogs().ask(u"A venda %1 deste terminal não foi concluída (%2, total R$ %3).\nDeseja retomá-la agora?"_s
                          .arg(sale->number)
                          .arg(items, formatFloat(u"###,##0.00", sale->total)),
                      u"Venda não concluída"_s, DialogButtons::YesNo, DialogIcon::Question);
    return answer == Answer::Yes ? sale->number : 0;
}
