/*
 * Supplies the behaviour a bank falls back on and the bar code arithmetic the banks share.
 * MontarCodigoBarrasComCampoLivre joins a bank's 25-digit free field with the bank number, due
 * date factor and amount, then inserts the check digit to reach 44 digits; MontarLinhaDigitavel
 * rearranges such a code into the typed line. Both use the one CalcDigito object, whose settings
 * last from call to call, so each calculation has to set it up first. The hooks for nosso número,
 * free field and remittance records return nothing or do nothing unless a bank overrides them.
 */
#include "boleto/engine/zedubancoclass.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zedubanco.h"
#include "boleto/engine/zeduboleto.h"
#include "boleto/engine/zedutitulo.h"
#include "platform/text/currency.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TZEDuBancoClass::TZEDuBancoClass(TZEDuBanco& owner) : owner_(owner) {}

TZEDuBancoClass::~TZEDuBancoClass() = default;

TZEDuBoleto& TZEDuBancoClass::Boleto() const { return owner_.ZEDuBoleto(); }

TZEDuCedente& TZEDuBancoClass::Cedente() const { return owner_.ZEDuBoleto().Cedente(); }

QString TZEDuBancoClass::LocalPagamentoPadrao() const {
    return u"Pagar preferencialmente nas agências do %1"_s.arg(Nome);
}

QString TZEDuBancoClass::CalcularFatorVencimento(const QDate& data) const {
    if (!data.isValid()) return u"0000"_s;
    // The base date gives 1000, and 21 February 2025, 8999 days later, gives 9999; the next day is
    // 1000 again.
    static const qint64 base = QDate(2000, 7, 3).toJulianDay();
    // The factor restarts at 1000 every 9000 days; C++ % keeps the dividend's sign.
    const qint64 n = (data.toJulianDay() - base) % 9000;
    // A remainder below -1000, from a date well before the base, would turn the factor negative;
    // it becomes "0000", the same as a missing date.
    return ZerosAEsquerda(std::max<qint64>(n + 1000, 0), 4);
}

QString TZEDuBancoClass::CalcularDigitoCodigoBarras(const QString& codigo43) {
    // Needed because MontarLinhaDigitavel leaves its modulo 10 formula and weights in the shared
    // calculator.
    CalcDigito.Reiniciar();
    CalcDigito.Documento = codigo43;
    CalcDigito.CalcularDigito();
    // A calculated 0 is written as "1", so the bar code does not carry 0 as its check digit.
    return CalcDigito.DigitoCalculado == 0 ? u"1"_s : QString::number(CalcDigito.DigitoCalculado);
}

QString TZEDuBancoClass::CalcularDigitoNossoNumero(const TZEDuTitulo&) { return {}; }

int TZEDuBancoClass::CalcularTamanhoMaximoNossoNum(const QString&, const QString&, const QString&) {
    return TamanhoMaximoNossoNum;
}

QString TZEDuBancoClass::TipoDescontoToCodigo(int tipoDesconto) const {
    return (tipoDesconto >= 0 && tipoDesconto <= 7) ? QString::number(tipoDesconto) : u"0"_s;
}

QString TZEDuBancoClass::MontarCodigoBarras(const TZEDuTitulo&) { return {}; }

QString TZEDuBancoClass::MontarCampoNossoNumero(const TZEDuTitulo&) { return {}; }

// Expects the 44-digit bar code. The free field, from index 19, is split 5 + 10 + 10 over the
// first three fields, each with its own digit; the bar code's check digit and the 14 digits of
// factor and amount follow unchanged.
QString TZEDuBancoClass::MontarLinhaDigitavel(const QString& codigoBarras, const TZEDuTitulo&) {
    // Weights 2, 1, 2... from the right of each field, modulo 10.
    CalcDigito.Formula = TZEDuFormulaDigito::Modulo10;
    CalcDigito.PesoInicial = 1;
    CalcDigito.PesoFinal = 2;
    CalcDigito.PesoAtual = 2;
    auto campo = [this](const QString& digitos) {
        CalcDigito.Documento = digitos;
        CalcDigito.CalcularDigito();
        return digitos.left(5) + u'.' + digitos.mid(5) + QString::number(CalcDigito.DigitoCalculado);
    };
    // The currency code of field 1 is always 9 (real).
    const QString campo1 = campo(codigoBarras.mid(0, 3) + u'9' + codigoBarras.mid(19, 5));
    const QString campo2 = campo(codigoBarras.mid(24, 10));
    const QString campo3 = campo(codigoBarras.mid(34, 10));
    return QStringList{campo1, campo2, campo3, codigoBarras.mid(4, 1), codigoBarras.mid(5, 14)}.join(u' ');
}

QString TZEDuBancoClass::MontarCampoCodigoCedente(const TZEDuTitulo&) { return {}; }

QString TZEDuBancoClass::MontarCampoCarteira(const TZEDuTitulo& titulo) { return titulo.Carteira(); }

void TZEDuBancoClass::GerarRegistroHeader400(int, QStringList&) {}

QString TZEDuBancoClass::GerarRegistroHeader240(int) { return {}; }

void TZEDuBancoClass::GerarRegistroTransacao400(const TZEDuTitulo&, QStringList&) {}

QString TZEDuBancoClass::GerarRegistroTransacao240(TZEDuTitulo&) { return {}; }

void TZEDuBancoClass::GerarRegistroTrailer400(QStringList&) {}

QString TZEDuBancoClass::GerarRegistroTrailer240(QStringList&) { return {}; }

QString TZEDuBancoClass::ValorCodigoBarras(Currency valor) {
    // After rounding to two decimals, units are ten-thousandths, so 1234.565 becomes 1234.56, then
    // 123456 centavos and "0000123456". More than ten digits would lengthen the code and are
    // refused.
    const qint64 centavos = valor.rounded(2, Rounding::HalfEven).units() / 100;
    if (centavos < 0 || centavos > 9'999'999'999LL)
        throw BoletoError(
            u"Valor do documento fora do limite do código de barras "
            "(até R$ 99.999.999,99)."_s);
    return ZerosAEsquerda(centavos, 10);
}

QString TZEDuBancoClass::MontarCodigoBarrasComCampoLivre(const TZEDuTitulo& titulo, const QString& campoLivre) {
    if (campoLivre.size() != 25)
        throw BoletoError(u"Campo livre do código de barras deve ter 25 dígitos: %1"_s.arg(campoLivre));
    const QString codigo43 = ZerosAEsquerda(owner_.Numero(), 3) + u'9' + CalcularFatorVencimento(titulo.Vencimento()) +
                             ValorCodigoBarras(titulo.ValorDocumento()) + campoLivre;
    // The digit is calculated over the other 43 digits, 3 + 1 + 4 + 10 + 25, and only then placed
    // fifth.
    return codigo43.left(4) + CalcularDigitoCodigoBarras(codigo43) + codigo43.mid(4);
}
