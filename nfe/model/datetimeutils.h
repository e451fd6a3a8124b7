#pragma once
// Date-time texts of the NF-e and the UTC offset that follows them: by the
// computer's zone, by the Brazilian states' fixed rules with their former
// summer time, or by a manual setting (see TTimeZoneConf).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

// "-03:00" for the state and date, as the process-wide TimeZoneConf says.
QString GetUTC(QStringView UF, const QDateTime& dataHora);
// The state's own offset at that date, by its fixed rules, whatever that setting.
QString GetUTCDoEstado(QStringView UF, const QDateTime& dataHora);
// The computer's offset in force now.
QString GetUTCSistema();
bool IsHorarioDeVerao(QStringView UF, const QDateTime& dataHora);
// First day of the summer time that begins in the year; a null date from
// 2019 on, when Brazil stopped the summer time.
QDate GetInicioDoHorarioDeVerao(int ano);
// Last day of the summer time that ends in the year; null from 2020 on.
QDate GetFimDoHorarioDeVerao(int ano);
QDate GetPrimeiroDomingoDoMes(int ano, int mes);
QDate GetTerceiroDomingoDoMes(int ano, int mes);
QDate GetDataDoCarnaval(int ano);
// Gauss's computus, valid from 1900 to 2099.
QDate GetDataDaPascoa(int ano);

// "2019-03-05T08:07:09": no milliseconds, no offset.
QString DateTimeTodh(const QDateTime& dataHora);
// The number's rightmost `tamanho` digits, zero-filled.
QString PoemZeros(qint64 numero, int tamanho);
