/*
 * Numbers the movements of a cash shift, works out what its drawer holds apart from one of them,
 * words the overdraw question and lays out the movement receipt. Amounts are signed throughout,
 * with money taken out below zero, and the sums, the question and the receipt heading all depend
 * on that sign.
 */
#include "finance/cashmovements.h"

#include "finance/cashclosing.h"
#include "finance/rolltext.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int SlipWidth = 40;

}  // namespace

// On a shift with no movements max() yields null, which toInt() turns into 0, so the first number
// is 1. With 1, 2 and 5 stored the next is 6.
int nextMovementSequence(Connection& db, const ShiftKey& shift) {
    return db.value(
                 u"select max(cax_seq) as seq from caixamov where cax_data = :dat and cax_terminal = :term "
                 "and cax_turno = :turno and cax_codigo = :cod"_s,
                 {{u"dat"_s, shift.date},
                  {u"term"_s, shift.terminal},
                  {u"turno"_s, shift.shift},
                  {u"cod"_s, shift.cashier}})
               .toInt() +
           1;
}

Currency drawerWithout(Connection& db, const ShiftKey& shift, Currency opening, int seq) {
    const Currency stored = valueconversion::toCurrency(
        db.value(u"select cax_valor from caixamov where cax_data = :dat and cax_terminal = :term "
                 "and cax_turno = :turno and cax_codigo = :cod and cax_seq = :seq"_s,
                 {{u"dat"_s, shift.date},
                  {u"term"_s, shift.terminal},
                  {u"turno"_s, shift.shift},
                  {u"cod"_s, shift.cashier},
                  {u"seq"_s, seq}}));
    // The closing total already includes the stored movement, so it is subtracted with its sign: a
    // total of 150 with a stored withdrawal of -50 gives 200. The closing is loaded without the
    // terminal, which only selects the stored row.
    return loadCashClosing(db, shift.date, shift.cashier, shift.shift).cashTotal(opening) - stored;
}

// The movement is added with its sign, and the negations make the text show positive amounts: a
// drawer of 100 and a movement of -130 ask about a withdrawal of 130 that leaves it negative by
// 30.
QString overdrawQuestion(Currency drawer, Currency movement) {
    const Currency left = drawer + movement;
    if (!left.isNegative()) return {};
    return u"O caixa tem R$ %1: a retirada de R$ %2 o deixará negativo em R$ %3.\nDeseja gravar a retirada mesmo "
           "assim?"_s.arg(formatFloat(u"###,##0.00", drawer), formatFloat(u"###,##0.00", -movement),
                         formatFloat(u"###,##0.00", -left));
}

QStringList movementReceiptLines(const MovementReceipt& receipt) {
    const QString rule(SlipWidth, u'-');
    QStringList lines{centredInRoll(receipt.company.trimmed(), SlipWidth),
                      centredInRoll(receipt.cnpj.trimmed(), SlipWidth),
                      centredInRoll(receipt.phone.trimmed(), SlipWidth),
                      rule,
                      centredInRoll(u"Em:"_s + receipt.now.toString(u"dd/MM/yyyy hh:mm:ss"_s), SlipWidth),
                      centredInRoll(receipt.value >= Currency(0) ? u"RECEBIMENTO"_s : u"PAGAMENTO"_s, SlipWidth),
                      rule,
                      u"Valor:"_s + formatFloat(u"###,##0.00", receipt.value),
                      u" "_s};
    // Trailing blanks alone don't cause a second line. A destination of 60 characters prints as 40
    // and 20, and whatever lies beyond the 80th is dropped.
    if (receipt.destination.trimmed().size() > SlipWidth)
        lines << receipt.destination.left(SlipWidth) << receipt.destination.mid(SlipWidth, SlipWidth);
    else lines << receipt.destination.left(SlipWidth);
    for (int i = 0; i < receipt.feedLines; ++i) lines << u" "_s;
    lines << u"."_s;
    return lines;
}
