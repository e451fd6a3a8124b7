/*
 * Builds the fixed texts of a boleto run from plain values, with no database or disk access. The
 * bank code picks the engine, and the engine decides whether the nosso número is padded. A
 * remittance name is made first, then the suffix that keeps it waiting; the reader of waiting
 * names relies on the same date format and ending, so a change to either constant strands files
 * already waiting.
 */
#include "boleto/screens/boletonumbering.h"

#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

// Pads but does not cut: zeros(7, 2) is "07", while zeros(123, 2) stays "123" and makes the name
// longer.
QString zeros(qint64 value, int width) { return QString::number(value).rightJustified(width, u'0'); }

// Has no dot in it, which is what lets the last dot before the ending mark where the run mark
// starts.
const QString RunMarkFormat = u"yyyyMMddHHmmsszzz"_s;
const QString Pending = u".pendente"_s;

}  // namespace

BoletoEngine engineForBank(const QString& banco) {
    // Compared as text: " 756 " matches after the trim, but "1" is not "001" and goes to LB.
    const QString code = banco.trimmed();
    return code == u"001"_s || code == u"756"_s ? BoletoEngine::ZEDu : BoletoEngine::LB;
}

QString nossoNumeroDoBoleto(const QString& banco, qint64 bolBoleto) {
    // LB fills the number to each bank's own field (8 digits at Itaú, 11 at
    // Bradesco...): zeros in front would overflow the shorter ones.
    return engineForBank(banco) == BoletoEngine::ZEDu ? zeros(bolBoleto, 7) : QString::number(bolBoleto);
}

QString seuNumeroAvulso(int cliente, int empresa) { return zeros(empresa, 2) + zeros(cliente, 7); }

QString remittanceFileName(const QDate& date, int numeroArquivo) {
    return u"CB"_s + date.toString(u"ddMM"_s) + zeros(numeroArquivo, 2) + u".TXT"_s;
}

QString remittanceFolder(const QString& baseFolder, int empresa) {
    QString base = baseFolder;
    while (base.endsWith(u'/') || base.endsWith(u'\\')) base.chop(1);
    return base + u"/remessa"_s + zeros(empresa, 2);
}

QString pendingRemittanceSuffix(const QDateTime& runMark) {
    return u"."_s + runMark.toString(RunMarkFormat) + Pending;
}

std::optional<PendingRemittance> pendingRemittanceOf(const QString& waitingName) {
    if (!waitingName.endsWith(Pending)) return std::nullopt;
    const QString name = waitingName.chopped(Pending.size());
    const qsizetype dot = name.lastIndexOf(u'.');
    const QDateTime runMark = QDateTime::fromString(name.mid(dot + 1), RunMarkFormat);
    // Without a dot, lastIndexOf gives -1 and the entire name was parsed as a mark, so the
    // position is tested too; 0 would leave an empty file name.
    if (dot <= 0 || !runMark.isValid()) return std::nullopt;
    // The suffix keeps its leading dot and its ending, so fileName + suffix is the waiting name
    // again.
    return PendingRemittance{name.left(dot), waitingName.mid(dot), runMark};
}

Currency interestPerDay(Currency valor, Currency percentPerDay) {
    // A value of 150.00 at 0.033 percent gives 1.50 * 0.033 = 0.0495 per day.
    return (valor / 100 * percentPerDay).rounded(4, Rounding::HalfUp);
}

QString interestInstruction(Currency perDay) {
    if (perDay <= Currency()) return {};
    return u"Apos o vencimento, mora diaria de R$ "_s + formatFloat(u"###0.00", perDay);
}

std::optional<int> wholeCode(const QString& text) {
    bool ok = false;
    // toInt also fails on empty text, on "12a" and on a number too large for an int, so those
    // answer nothing, as 0 and negatives do.
    const int code = text.trimmed().toInt(&ok);
    if (!ok || code <= 0) return std::nullopt;
    return code;
}
