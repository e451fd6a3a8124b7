/*
 * Works out a state's UTC offset from fixed rules. The date picks a summer-time season, the season
 * and the state's group give a text such as "-03:00", and that text becomes seconds for Qt. The
 * season's limits are counted in Sundays, and its end also depends on Easter, through Carnival.
 */
#include "platform/clock/stateclock.h"

using namespace Qt::StringLiterals;

namespace {

// Brazil's summer time ended with the season that closed in February 2019.
constexpr int UltimoAnoDeInicio = 2018;

// The dots match whole entries; the size test keeps out a text such as "MT.MS", which the list
// also contains.
bool ufNaLista(QStringView uf, QStringView lista) {
    return uf.size() == 2 && lista.contains(u'.' + uf.toString() + u'.');
}

}  // namespace

QDate GetPrimeiroDomingoDoMes(int ano, int mes) {
    for (int dia = 1; dia <= 7; ++dia) {
        const QDate data(ano, mes, dia);
        if (data.dayOfWeek() == Qt::Sunday) return data;
    }
    return {};
}

QDate GetTerceiroDomingoDoMes(int ano, int mes) { return GetPrimeiroDomingoDoMes(ano, mes).addDays(14); }

QDate GetDataDaPascoa(int ano) {
    const int a = ano % 19, b = ano % 4, c = ano % 7;
    const int k = ano / 100, p = (13 + 8 * k) / 25, q = k / 4;
    const int m = (15 - p + k - q) % 30, n = (4 + k - q) % 7;
    const int d = (19 * a + m) % 30;
    // For 2018, d = 10 and e = 0, so Easter is 22 March plus 10 days: 1 April.
    const int e = (2 * b + 4 * c + 6 * d + n) % 7;
    if (d == 29 && e == 6) return QDate(ano, 4, 19);
    if (d == 28 && e == 6 && (11 * m + 11) % 30 < 19) return QDate(ano, 4, 18);
    return QDate(ano, 3, 22).addDays(d + e);
}

QDate GetDataDoCarnaval(int ano) { return GetDataDaPascoa(ano).addDays(-47); }

QDate GetInicioDoHorarioDeVerao(int ano) {
    if (ano > UltimoAnoDeInicio) return {};
    return ano < 2018 ? GetTerceiroDomingoDoMes(ano, 10) : GetPrimeiroDomingoDoMes(ano, 11);
}

// In 2015 Easter on 5 April puts Carnival on Tuesday 17 February; its Sunday, the 15th, is also
// the month's third, so the end moves to the 22nd.
QDate GetFimDoHorarioDeVerao(int ano) {
    if (ano > UltimoAnoDeInicio + 1) return {};
    const QDate terceiroDomingo = GetTerceiroDomingoDoMes(ano, 2);
    // Never on Carnival Sunday: then one week later.
    return terceiroDomingo == GetDataDoCarnaval(ano).addDays(-2) ? terceiroDomingo.addDays(7) : terceiroDomingo;
}

bool IsHorarioDeVerao(QStringView UF, const QDateTime& dataHora) {
    if (!ufNaLista(UF, u".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.")) return false;
    const int ano = dataHora.date().year();
    // A season spans two years: from October on it is the one starting this year, before that the
    // one begun last year. January 2019 gets 4 November 2018 to 17 February 2019.
    const bool segundoSemestre = dataHora.date().month() >= 10;
    const QDate inicio = GetInicioDoHorarioDeVerao(segundoSemestre ? ano : ano - 1);
    const QDate fim = GetFimDoHorarioDeVerao(segundoSemestre ? ano + 1 : ano);
    if (inicio.isNull() || fim.isNull()) return false;
    // The first day counts whole; the last one only at 00:00.
    const QDateTime momento(dataHora.date(), dataHora.time());
    return QDateTime(inicio, QTime(0, 0)) <= momento && momento <= QDateTime(fim, QTime(0, 0));
}

QString GetUTCDoEstado(QStringView UF, const QDateTime& dataHora) {
    const QString uf = (UF.isEmpty() || UF == u"90" || UF == u"91") ? u"DF"_s : UF.toString();
    const bool verao = IsHorarioDeVerao(uf, dataHora);
    // AM, RR and RO stay at -04:00 all year: of this group, IsHorarioDeVerao accepts only MT and
    // MS.
    if (ufNaLista(uf, u".AM.RR.RO.MT.MS.")) return verao ? u"-03:00"_s : u"-04:00"_s;
    if (ufNaLista(uf, u".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF."))
        return verao ? u"-02:00"_s : u"-03:00"_s;
    if (uf == u"AC") return u"-05:00"_s;
    return u"-03:00"_s;
}

namespace {

int segundosDoFuso(const QString& fuso) {  // "-03:00"
    // The sign applies to hours and minutes together: "-03:00" gives -10800.
    return (fuso.mid(1, 2).toInt() * 3600 + fuso.mid(4, 2).toInt() * 60) * (fuso.startsWith(u'-') ? -1 : 1);
}

}  // namespace

QDateTime NoFusoDoEstado(const QDateTime& momento, const QString& uf) {
    return momento.toOffsetFromUtc(segundosDoFuso(GetUTCDoEstado(uf, momento.toUTC())));
}

QDateTime NoRelogioDoEstado(QDate dia, QTime hora, const QString& uf) {
    const QTime valida = hora.isValid() ? hora : QTime(0, 0);
    return QDateTime(dia, valida, Qt::OffsetFromUTC, segundosDoFuso(GetUTCDoEstado(uf, QDateTime(dia, valida))));
}
