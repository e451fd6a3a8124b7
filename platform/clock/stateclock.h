#pragma once
// The Brazilian states' clocks by their fixed rules (standard offsets and the
// former summer time), as the NF-e dates its documents.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

// The state's own offset at that date, "-03:00"; an empty state, "90" or
// "91" are the Federal District's.
QString GetUTCDoEstado(QStringView UF, const QDateTime& dataHora);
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

// `momento` shown at the state's offset of that day, as the authority reads it.
QDateTime NoFusoDoEstado(const QDateTime& momento, const QString& uf);
// The day and hour of the state's own clock, at that day's offset; an
// unknown hour is midnight.
QDateTime NoRelogioDoEstado(QDate dia, QTime hora, const QString& uf);
