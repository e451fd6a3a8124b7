#include "boleto/screens/boletonumbering.h"

#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

QString zeros(qint64 value, int width) { return QString::number(value).rightJustified(width, u'0'); }

}  // namespace

BoletoEngine engineForBank(const QString& banco) {
    const QString code = banco.trimmed();
    return code == u"001"_s || code == u"756"_s ? BoletoEngine::ZEDu : BoletoEngine::LB;
}

QString nossoNumeroDoBoleto(const QString& banco, qint64 bolBoleto) {
    return zeros(bolBoleto, engineForBank(banco) == BoletoEngine::ZEDu ? 7 : 11);
}

QString nossoNumeroAvulso(const QString& banco, const QString& convenio, int cliente, int empresa) {
    const QString numero = zeros(cliente, 8) + zeros(empresa, 3);
    return banco.trimmed() == u"001"_s ? convenio.trimmed() + numero : numero;
}

QString seuNumeroAvulso(int cliente, int empresa) { return zeros(empresa, 2) + zeros(cliente, 7); }

ReceivableSequence::ReceivableSequence(int sequencia, const QString& banco)
    : value_(sequencia), step_(sequencia > 0 && banco == u"756"_s ? 7 : 1) {}

int ReceivableSequence::next() { return value_ += step_; }

QString remittanceFileName(const QDate& date, int numeroArquivo) {
    return u"CB"_s + date.toString(u"ddMM"_s) + zeros(numeroArquivo, 2) + u".TXT"_s;
}

QString remittanceFolder(const QString& baseFolder, int empresa) {
    QString base = baseFolder;
    while (base.endsWith(u'/') || base.endsWith(u'\\')) base.chop(1);
    return base + u"/remessa"_s + zeros(empresa, 2);
}

Currency interestPerDay(Currency valor, Currency percentPerDay) {
    return (valor / 100 * percentPerDay).rounded(4, Rounding::HalfUp);
}

QString interestInstruction(Currency perDay) {
    if (perDay <= Currency()) return {};
    return u"Apos o vencimento, mora diaria de R$ "_s + formatFloat(u"###0.00", perDay);
}

std::optional<int> wholeCode(const QString& text) {
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    if (!ok || code <= 0) return std::nullopt;
    return code;
}
