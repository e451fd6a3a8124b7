// The standard instruction sentences printed on every boleto.

#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/text/currency.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QString dinheiro(Currency valor) { return u"R$ "_s + valor.format(2); }

QString dataBr(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// A missing date counts as the day dates are counted from, as in the records.
qint64 diasEntre(const QDate& a, const QDate& b) {
    // QDate::daysTo returns 0 when either date is invalid, hence the substitute day. The result is
    // absolute, so the order of the two dates does not matter.
    static const QDate zero(1899, 12, 30);
    return std::abs((a.isValid() ? a : zero).daysTo(b.isValid() ? b : zero));
}

// Shortest decimal form with a comma: 2,5 and 1 rather than 2,50 and 1,00.
QString taxa(Currency valor) {
    QString texto = valor.toPlain(Currency::Decimals);
    while (texto.endsWith(u'0')) texto.chop(1);
    // The dot stops the loop above, so 10.0000 shrinks to "10." and then "10", keeping the zero
    // that belongs to the number.
    if (texto.endsWith(u'.')) texto.chop(1);
    return texto.replace(u'.', u',');
}

// The fine as an amount: a fixed value, or the percentage of the document
// amount cut (not rounded) to centavos.
Currency multa(const TZEDuTitulo& t) {
    // With MultaValorFixo set, PercentualMulta itself holds the amount of money.
    if (t.MultaValorFixo) return t.PercentualMulta;
    // Both factors are scaled units, so the product is taken in 128 bits to keep it from
    // overflowing. For 100.99 at 2%, 1009900 × 20000 divided by 100000000 gives 201 centavos, that
    // is 2.01, where the exact fine is 2.0198.
    const __int128 produto = __int128(t.ValorDocumento().units()) * t.PercentualMulta.units();
    // units × units / 100 (percent) / Scale gives units; cut to centavos (100 units).
    const __int128 centavos = produto / (__int128(100) * Currency::Scale * 100);
    return Currency::fromUnits(std::int64_t(centavos * 100));
}

}  // namespace

// Appends to the lines the caller already has, in the fixed order protest, abatement, discounts,
// interest, fine and payment limit. Each sentence appears only when its date or amount is set, and
// with ImprimirMensagemPadrao off the list stays as it was.
void TZEDuBoleto::AdicionarMensagensPadrao(const TZEDuTitulo& t, QStringList& linhas) const {
    if (!ImprimirMensagemPadrao) return;
    const QDate& vencimento = t.Vencimento();

    if (t.DataProtesto.isValid()) {
        // Calendar days are worked out from the two dates, so a protest on the 15th for a title
        // due on the 10th prints 5. Otherwise the stored count is used, raised to at least 1.
        if (t.TipoDiasProtesto == TZEDuTipoDiasProtesto::diCorridos)
            linhas << u"Protestar em %1 dias corridos após o vencimento"_s.arg(diasEntre(t.DataProtesto, vencimento));
        else linhas << u"Protestar no %1º dia útil após o vencimento"_s.arg(std::max(t.DiasDeProtesto, 1));
    }

    if (!t.ValorAbatimento.isZero()) {
        if (t.DataAbatimento.isValid())
            linhas << u"Conceder abatimento de "_s + dinheiro(t.ValorAbatimento) + u" para pagamento até "_s +
                          dataBr(t.DataAbatimento);
        else linhas << u"Conceder abatimento de "_s + dinheiro(t.ValorAbatimento);
    }

    // Shared by both discounts. One without a date is worded as an amount per day of early
    // payment.
    auto desconto = [&](Currency valor, const QDate& ate) {
        if (valor.isZero()) return;
        if (ate.isValid())
            linhas << u"Conceder desconto de "_s + dinheiro(valor) + u" para pagamento até "_s + dataBr(ate);
        else linhas << u"Conceder desconto de "_s + dinheiro(valor) + u" por dia de antecipação"_s;
    };
    desconto(t.ValorDesconto, t.DataDesconto);
    desconto(t.ValorDesconto2, t.DataDesconto2);

    if (!t.ValorMoraJuros.isZero()) {
        // These two codes make the value a monthly percentage; with any other code it is money per
        // day. A value of 3 prints "3% ao mês" or "R$ 3,00 por dia".
        const bool mensal = t.CodigoMora() == u"2"_s || t.CodigoMora() == u"B"_s;
        const QString juros =
            mensal ? taxa(t.ValorMoraJuros) + u"% ao mês"_s : dinheiro(t.ValorMoraJuros) + u" por dia"_s;
        // The start date is known to be valid here, so it can only equal a due date that is valid
        // too.
        if (t.DataMoraJuros.isValid())
            linhas << u"Cobrar juros de "_s + juros + u" de atraso para pagamento "_s +
                          (t.DataMoraJuros == vencimento ? u"após o vencimento."_s
                                                         : u"a partir de "_s + dataBr(t.DataMoraJuros));
        else linhas << u"Cobrar juros de "_s + juros + u" de atraso"_s;
    }

    if (!t.PercentualMulta.isZero()) {
        // The sentence shows the fine as money even when the title stores a percentage.
        const QString valor = dinheiro(multa(t));
        if (t.DataMulta.isValid())
            linhas << u"Cobrar multa de "_s + valor + u" para pagamento"_s +
                          (t.DataMulta == vencimento ? u" após o vencimento."_s
                                                     : u" a partir de "_s + dataBr(t.DataMulta));
        else linhas << u"Multa de "_s + valor + u" após o vencimento."_s;
    }

    if (t.DataLimitePagto.isValid()) {
        // An invalid QDate sorts before every valid one, so without the isValid test a title with
        // no due date would print the days counted from 1899. A limit on or before the due date
        // also takes the plain sentence.
        if (vencimento.isValid() && t.DataLimitePagto > vencimento)
            linhas << u"Não Receber após %1 dias"_s.arg(diasEntre(t.DataLimitePagto, vencimento));
        else linhas << u"Não Receber após o Vencimento"_s;
    }
}
