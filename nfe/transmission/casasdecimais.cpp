/*
 * Limits the decimal counts and turns a count or a mask into Brazilian number text.
 */
#include "nfe/transmission/casasdecimais.h"

#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;

void TCasasDecimais::SetqCom(int valor) { qCom_ = std::clamp(valor, 0, 4); }

void TCasasDecimais::SetvUnCom(int valor) { vUnCom_ = std::clamp(valor, 0, 10); }

QString MascaraDeCasas(int casas) { return casas < 1 ? u"0"_s : u",0."_s + QString(casas, u'0'); }

QString FormatarComMascara(double valor, const QString& mascara) {
    const QString efetiva = mascara.isEmpty() ? u",0.00"_s : mascara;
    // With "#,##0.000" the three places after the dot give three decimals and the comma turns
    // grouping on, so 1234.5 becomes 1.234,500; a mask without a dot gives no decimals.
    const qsizetype ponto = efetiva.indexOf(u'.');
    int casas = 0;
    if (ponto >= 0)
        for (qsizetype i = ponto + 1; i < efetiva.size() && (efetiva[i] == u'0' || efetiva[i] == u'#'); ++i) ++casas;
    const bool agrupar = efetiva.contains(u',');
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(agrupar ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return brasil.toString(valor, 'f', casas);
}
