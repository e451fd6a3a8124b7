/*
 * Builds each print as a list of text lines and sends nothing itself. Columns are kept by padding
 * with blanks, so they line up only in a fixed-width font. The payment receipts and the roll
 * statement end through addEnd(), while the balance receipt has a fixed tail. Stored balances are
 * negative while owed; narrowReceipt() and rollStatement() flip the sign for the total to pay,
 * whereas wideReceipt() and balanceReceipt() print it as it stands.
 */
#include "finance/receipts/receiptlayouts.h"

#include "platform/text/dates.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

// Pads on the left but doesn't cut: a value longer than `width` is printed whole and pushes the
// rest of its line to the right.
QString receiptMoney(QStringView mask, Currency value, int width) {
    return formatFloat(mask, value).rightJustified(width);
}

QString shortDate(QDate date) { return formatShortDate(date); }

// The cuts keep each line within the roll: 22 characters of address, 3 for the dash and 15 of
// bairro make exactly 40.
QStringList narrowHeader(const ReceiptCompany& company) {
    return {centredIn40(company.descricao.left(40)),
            centredIn40(company.endereco.left(22) + u" - "_s + company.bairro.left(15)),
            centredIn40(u"Telefone:"_s + company.telefone.trimmed())};
}

// An `advance` of 0 or less adds no blank line, but the closing dot is still written.
void addEnd(QStringList& lines, int advance) {
    for (int i = 0; i < advance; ++i) lines << u" "_s;
    lines << u"."_s;
}

// The first entry has nothing before it, so its previous balance is 0.
Currency balanceAbove(const QList<AccountLine>& lines, int current) {
    return current > 0 ? lines[current - 1].balance : Currency();
}

}  // namespace

// A text of 10 characters gets 20 - 5 = 15 blanks on each side, 40 in all. qMax stops the count
// going negative for texts above 41 characters, which come back trimmed but not shortened.
QString centredIn40(const QString& text) {
    const QString trimmed = text.trimmed();
    const QString blanks(qMax(0, 20 - int(trimmed.size()) / 2), u' ');
    return blanks + trimmed + blanks;
}

QStringList wideReceipt(const ReceiptCompany& company, const QString& caption, const QList<AccountLine>& lines,
                        int current, const QString& model, bool withStatement, int advance) {
    // Compared in upper case, so the setting may be typed either way; a model not listed gets the
    // last sequence.
    const QString upper = model.toUpper();
    QString setUp;
    if (upper == u"ELGIN"_s) setUp = u"\x1b\x0f"_s;
    else if (upper == u"EPSONX"_s) setUp = u"\x1b!1"_s;
    else if (upper == u"BEMA"_s || upper == u"B_EMA"_s) setUp = u"\x1b!\t"_s;
    else setUp = u"\x12\x1bM\x0f"_s;
    // `current` is not checked here: it must be a valid index, and `lines` must not be empty.
    const AccountLine& entry = lines[current];
    QStringList out{
        setUp,
        company.descricao.leftJustified(48) + u"  "_s + shortDate(entry.payment),
        company.endereco + u" - "_s + company.bairro.left(20),
        u"Telefone:"_s + company.telefone.trimmed().leftJustified(20) + u" - COMPROVANTE DE PAGAMENTO"_s,
        QString(60, u'-'),
        u"Cliente :"_s + caption,
        u" "_s,
        u"Parcela: "_s + entry.titular.trimmed().rightJustified(3),
        u"Recebemos o valor de R$ "_s + formatFloat(u"###,##0.00", entry.credit) + u" em "_s + shortDate(entry.payment),
        u" "_s};
    if (withStatement) {
        out << u"                  Demonstrativo da Conta "_s << u" "_s
            << u"Parcela  Pagamento   Valor Devido   Valor Pago        Saldo"_s << QString(59, u'-')
            << u"                                 Saldo Anterior"_s +
                   receiptMoney(u"##,##0.00", balanceAbove(lines, current), 12)
            << u" "_s;
        // The fields of a row add up to 2+3+4+10+2+12+1+12+1+12 = 59 characters, the length of the
        // dashed rule above. Changing one width means changing the rule and the headings too.
        for (int i = current; i < lines.size(); ++i) {
            const AccountLine& l = lines[i];
            out << u"  "_s + l.titular.trimmed().rightJustified(3) + u"    "_s +
                       shortDate(l.payment).rightJustified(10) + u"  "_s + receiptMoney(u"##,##0.00", l.debit, 12) +
                       u" "_s + receiptMoney(u"##,##0.00", l.credit, 12) + u" "_s +
                       receiptMoney(u"##,##0.00", l.balance, 12);
        }
    }
    addEnd(out, advance);
    // Comes after the feed lines, so the printer receives it once the text has been moved on.
    out << u"\x1bM"_s;
    return out;
}

// `lastBalance` comes in as stored, negative while owed: -80,00 is printed as 80,00 to pay, and a
// balance in the client's favour shows a minus.
QStringList narrowReceipt(const ReceiptCompany& company, const QString& caption, Currency amount, QDate date,
                          Currency lastBalance, int advance) {
    QStringList out = narrowHeader(company);
    out << u"        COMPROVANTE DE PAGAMENTO        "_s << QString(40, u'-') << u"Cliente :"_s + caption.left(30)
        << u" "_s << centredIn40(u"Recebemos o valor de R$ "_s + formatFloat(u"###,##0.00", amount))
        << centredIn40(u"em "_s + shortDate(date)) << u" "_s << u" "_s
        << u"Saldo Total A Pagar R$"_s + receiptMoney(u"####0.00", -lastBalance, 8);
    addEnd(out, advance);
    return out;
}

QStringList balanceReceipt(const ReceiptCompany& company, const QString& caption, Currency receiptBalance,
                           Currency amount, QDate today) {
    // Debts are negative here, so adding the payment reduces them: a balance of -120,00 and 50,00
    // paid leave -70,00. With a balance of 0 and 50,00 paid, owed becomes -50,00 and the rest 0.
    const Currency owed = receiptBalance.isZero() ? -amount : receiptBalance;
    const Currency rest = owed + amount;
    QStringList out{centredIn40(company.descricao.left(40).leftJustified(40)),
                    centredIn40(company.endereco.left(40)),
                    centredIn40(company.bairro),
                    centredIn40(u"Telefone:"_s + company.telefone.trimmed()),
                    centredIn40(u"COMPROVANTE DE PAGAMENTO"_s),
                    QString(40, u'-'),
                    caption.left(40),
                    u" "_s,
                    u"Valor devido: R$"_s + receiptMoney(u"##,##0.00", owed, 12),
                    u"Valor pago  : R$"_s + receiptMoney(u"##,##0.00", amount, 12),
                    u"Saldo       : R$"_s + receiptMoney(u"##,##0.00", rest, 12),
                    u" "_s,
                    u"Recebemos o valor pago em "_s + shortDate(today),
                    QString(40, u'-')};
    for (int i = 0; i < 7; ++i) out << u" "_s;
    out << company.mensagem1 << u" "_s;
    return out;
}

QStringList rollStatement(const ReceiptCompany& company, const QString& caption, const QList<AccountLine>& lines,
                          int current, int advance) {
    QStringList out = narrowHeader(company);
    out << u"           EXTRATO DA CONTA             "_s << QString(40, u'-') << u"Cliente :"_s + caption.left(30)
        << u" "_s << u"         Demonstrativo da Conta "_s << u" "_s << u"Pagto/Vencto  Vr.Devido Vr Pago    Saldo"_s
        << QString(40, u'-')
        << u"                 Saldo Anterior "_s + receiptMoney(u"####0.00", balanceAbove(lines, current), 8) << u" "_s;
    Currency last;
    for (int i = current; i < lines.size(); ++i) {
        const AccountLine& l = lines[i];
        // Only a credit above zero marks the row PG with its payment date; otherwise it is VC with
        // the due date.
        const bool paid = l.credit > Currency();
        // Kept after the loop for the total line, which therefore repeats the last row's balance,
        // or shows 0 when no row was printed.
        last = -l.balance;
        out << (paid ? u"PG"_s : u"VC"_s) + u" "_s + shortDate(paid ? l.payment : l.dueDate).rightJustified(10) +
                   u" "_s + receiptMoney(u"####0.00", l.debit, 8) + u" "_s + receiptMoney(u"####0.00", l.credit, 8) +
                   u" "_s + receiptMoney(u"####0.00", last, 8);
    }
    out << u" "_s << u"Saldo Total A Pagar R$"_s + receiptMoney(u"####0.00", last, 8);
    addEnd(out, advance);
    return out;
}
