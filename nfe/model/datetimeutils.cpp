/*
 * Formats dates and UTC offsets as fixed-width text. GetUTC picks the source of the offset from
 * the process-wide setting, and PoemZeros does the padding for the rest.
 */
#include "nfe/model/datetimeutils.h"

#include "nfe/model/timezoneconf.h"

using namespace Qt::StringLiterals;

namespace {

// The sign is split off first so that the divisions work on a positive number: -10800 seconds are
// 180 minutes, giving "-03:00".
QString formatarDeslocamento(int segundos) {
    const QChar sinal = segundos < 0 ? u'-' : u'+';
    const int minutos = qAbs(segundos) / 60;
    return sinal + PoemZeros(minutos / 60, 2) + u':' + PoemZeros(minutos % 60, 2);
}

}  // namespace

// Pads, then cuts from the left: 7 in two places goes through "007" to "07", while 123 loses its
// first digit and gives "23".
QString PoemZeros(qint64 numero, int tamanho) {
    const QString texto = QString(tamanho, u'0') + QString::number(numero);
    return texto.right(tamanho);
}

QString DateTimeTodh(const QDateTime& dataHora) {
    // An empty date is written as the zero date of the day count, never as
    // "0000-00-00T-1:-1:-1", which no reader takes back.
    const bool vazia = !dataHora.isValid();
    const QDate d = vazia ? QDate(1899, 12, 30) : dataHora.date();
    const QTime t = vazia ? QTime(0, 0) : dataHora.time();
    return PoemZeros(d.year(), 4) + u'-' + PoemZeros(d.month(), 2) + u'-' + PoemZeros(d.day(), 2) + u'T' +
           PoemZeros(t.hour(), 2) + u':' + PoemZeros(t.minute(), 2) + u':' + PoemZeros(t.second(), 2);
}

QString GetUTCSistema() { return formatarDeslocamento(QDateTime::currentDateTime().offsetFromUtc()); }

// The state and date count only in the last mode; the system and manual modes ignore both.
QString GetUTC(QStringView UF, const QDateTime& dataHora) {
    const TTimeZoneConf& conf = TimeZoneConf();
    switch (conf.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzSistema:
        return GetUTCSistema();
    case TTimeZoneModoDeteccao::tzManual:
        return conf.TimeZoneStr();
    case TTimeZoneModoDeteccao::tzPCN:
        break;
    }
    return GetUTCDoEstado(UF, dataHora);
}
