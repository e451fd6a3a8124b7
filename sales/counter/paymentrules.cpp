/*
 * Works out the figures and yes/no answers behind taking a payment: what part of an amount counts,
 * whether the sale is covered, the change, discounts, observation lines, billing dates and credit
 * checks. The functions share no state and touch neither database nor screen, so an answer depends
 * on the arguments alone and it is up to the caller to apply it. Percentages worked out from two
 * totals are rounded to four decimals first, then half up to two.
 */
#include "sales/counter/paymentrules.h"

#include "finance/plans/instalmentplan.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/instalmentschedule.h"

using namespace Qt::StringLiterals;

Currency paymentReal(Currency typed, Currency restante) { return std::min(typed, restante); }

// With the default tolerance of 0.04, 9.96 received on 10.00 completes the payment and 9.95 does
// not.
bool paymentComplete(Currency received, Currency amountToPay, Currency tolerance) {
    return !(received + tolerance < amountToPay);
}

Currency changeFor(Currency received, Currency amountToPay) {
    const Currency change = received - amountToPay;
    return change.isNegative() ? Currency() : change;
}

Currency cashPriceDiscount(Currency total, Currency cashTotal) {
    if (total.isZero() || cashTotal.isZero()) return {};
    // A total of 110.00 against a cash total of 100.00 gives 9.0909, so 9.09. A cash total above
    // the total comes out negative and ends as no discount.
    const Currency percent = ((total - cashTotal) * 100 / total).rounded(4).rounded(2, Rounding::HalfUp);
    if (percent.isNegative() || percent > Currency(100)) return {};
    return percent;
}

Currency discountFromPercent(const PercentDiscount& d) {
    Currency discount = d.itemsTotal / 100 * d.percent;
    if (d.itemRows == 1 && d.firstItemQuantity == Currency(1)) return discount;
    // The cents of the net join the discount: 105.50 at 10% gives 10.55 and a net of 94.95, so
    // 0.95 is added and 94.00 is left to pay.
    if (d.arredonda && d.itemRows > 1) {
        const Currency net = d.itemsTotal - discount;
        discount += net - Currency(int(net.whole()));
    }
    return discount;
}

bool discountNeedsSupervisor(Currency percent, Currency discount, Currency itemsTotal, Currency fpgDescon,
                             Currency fpgMinimo) {
    if (fpgDescon > Currency() && percent > fpgDescon) return true;
    // The minimum is compared with the total before the discount.
    return fpgMinimo > Currency() && discount > Currency() && itemsTotal < fpgMinimo;
}

QStringList saleObservations(const QString& line1, const QString& line2, bool onAccount, const QString& mensagem1,
                             const QString& formObservations) {
    QStringList lines;
    if (!line1.trimmed().isEmpty()) lines << line1;
    if (!line2.trimmed().isEmpty()) lines << line2;
    if (onAccount) {
        // A message of 60 characters makes lines of 40 and 20; anything past 80 is dropped.
        if (mensagem1.size() <= 40) lines << mensagem1;
        else lines << mensagem1.left(40) << mensagem1.mid(40, 40);
    }
    if (!lines.isEmpty()) lines << u" "_s;
    if (!formObservations.isEmpty()) {
        QString text = formObservations;
        text.replace(u"\r\n"_s, u"\n"_s);
        // Without this, a final line break would split into an extra empty line.
        if (text.endsWith(u'\n')) text.chop(1);
        lines << text.split(u'\n');
    }
    return lines;
}

std::optional<QDate> billingDateAfterPayment(const QDate& billing, const QDate& today) {
    if (!(billing > QDate(2000, 1, 1))) return std::nullopt;
    if (billing.month() != today.month() && !(today > billing)) return std::nullopt;
    // Counted from today, not from the old date: 15 January paid on 10 April becomes 15 May, where
    // billingDateOnInstalments answers 15 February.
    return dayOfMonth(today.year(), today.month() + 1, billing.day());
}

std::optional<QDate> billingDateOnInstalments(const QDate& billing, const QDate& today) {
    if (!(billing > QDate(2000, 1, 1))) return std::nullopt;
    if (billing.month() != today.month() && !(today > billing)) return std::nullopt;
    return billing.addMonths(1);
}

CreditCheck checkCredit(const CreditStanding& c, Currency itemsTotal, Currency vproprio, const QString& caderno,
                        int vencidos, const QDate& today) {
    CreditCheck check;
    int libera = c.libera;
    // A release with no end date has ended.
    const bool releaseEnded = !c.liberacao.isValid() || today > c.liberacao;
    const auto endRelease = [&] {
        // The first call zeroes libera, so the flag is or-ed; a second call, from the overdue
        // check, would otherwise clear it.
        check.endRelease = check.endRelease || libera != 0;
        libera = 0;
    };
    if (c.blocked && libera == 0) {
        check.blocked = true;
    } else if (c.limite > Currency()) {
        if (releaseEnded) endRelease();
        // With a limit of 500, items of 200 and a balance of 350 make 550 and go over; a vproprio
        // of 100 brings that to 450, which passes.
        if (itemsTotal + c.saldo - vproprio > c.limite && libera == 0 && caderno == u"S") check.overLimit = true;
    }
    if (vencidos < VencidosDesligado && c.hasOverdue && c.code != 1) {
        if (releaseEnded) endRelease();
        if (libera == 0) check.overdue = true;
    }
    return check;
}

AutoDiscount autoDiscount(Currency autodesc, Currency total, Currency listTotal, Currency restante) {
    if (autodesc != ListPriceDiscount) return {autodesc, std::nullopt};
    const Currency percent =
        total.isZero() ? Currency() : ((total - listTotal) * 100 / total).rounded(4).rounded(2, Rounding::HalfUp);
    if (percent > Currency(100)) return {Currency(), Currency()};
    // A total of 200 against a list total of 180 gives 10%, so a restante of 50 yields 5.00.
    return {percent, (restante * percent / 100).rounded(2)};
}

QStringList pharmacyObservations(const QString& line1, const QString& line2, const QString& mensagem,
                                 const QString& telefone) {
    QStringList lines;
    if (!line1.trimmed().isEmpty()) lines << line1;
    if (!line2.trimmed().isEmpty()) lines << line2;
    lines << (mensagem.size() >= 4 && mensagem.size() <= 32 ? mensagem + u' ' + telefone : mensagem);
    lines << u" "_s;
    return lines;
}
