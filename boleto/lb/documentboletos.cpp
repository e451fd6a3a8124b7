#include "boleto/lb/documentboletos.h"

using namespace Qt::StringLiterals;

namespace {

QString zeros(qint64 valor, int digitos) { return u"%1"_s.arg(valor, digitos, 10, QLatin1Char('0')); }

}  // namespace

QString NossoNumero(const QString& banco, const QString& convenio, int orcamento, int ordem) {
    if (banco.trimmed() == u"001") return convenio.trimmed() + zeros(orcamento, 8) + zeros(ordem, 3);
    return zeros(orcamento, 6) + zeros(ordem, 3);
}

TBoletoLayout LayoutDosBoletos(int quantidade) { return quantidade >= 2 ? blCarne : blPadrao; }
