/*
 * Overlays the values found in parecf.ini, then those in juxdados.ini, on the settings the caller
 * passes in.
 */
#include "sales/counter/countersettings.h"

#include "platform/settings/inifile.h"

#include <QDir>

using namespace Qt::StringLiterals;

void readCounterSettings(const QString& programFolder, CounterSettings& s) {
    const QDir folder(programFolder);
    const IniFile ecf(folder.filePath(u"parecf.ini"_s));
    // The field's present value serves as the default, so an absent key leaves it as it was on
    // entry. A struct that is read into a second time therefore keeps its earlier values, not the
    // initial ones.
    const auto text = [&](QStringView key, QString& value) { value = ecf.readString(u"PARAM", key, value); };
    const auto number = [&](QStringView key, int& value) { value = ecf.readInteger(u"PARAM", key, value); };
    text(u"SERIE", s.serie);
    text(u"CADASTRA", s.cadastra);
    text(u"UNITNAO", s.unitNao);
    text(u"GAVETA", s.gaveta);
    text(u"GAVLPT", s.gavLpt);
    text(u"GAVMOD", s.gavMod);
    text(u"PREVENDA", s.preVenda);
    text(u"NITEMX", s.nItemX);
    number(u"PRDIVERSOS", s.prDiversos);
    number(u"PED4", s.ped4);
    number(u"SIMOUNAO", s.simOuNao);
    number(u"CONVENIENCIA", s.conveniencia);
    // Read directly because the two helpers are tied to section PARAM.
    s.satReferen = ecf.readString(u"SAT", u"SATREFEREN", s.satReferen);

    const IniFile jux(folder.filePath(u"juxdados.ini"_s));
    s.desistirDel = jux.readString(u"BANCO", u"DESISTIRDEL", s.desistirDel);
    s.tipoCarne = jux.readInteger(u"BANCO", u"TIPOCARNE", s.tipoCarne);
    s.compacta = jux.readInteger(u"BANCO", u"COMPACTA", s.compacta);
}
