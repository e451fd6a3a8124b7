#include "sales/counter/balcaosettings.h"

#include "platform/settings/inifile.h"

#include <QDir>

using namespace Qt::StringLiterals;

BalcaoSettings readBalcaoSettings(const QString& programFolder) {
    const QDir folder(programFolder);
    const IniFile ecf(folder.filePath(u"parecf.ini"_s));
    BalcaoSettings s;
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
    text(u"TPPRECO", s.tpPreco);
    number(u"CONVENIENCIA", s.conveniencia);
    s.satReferen = ecf.readString(u"SAT", u"SATREFEREN", s.satReferen);

    const IniFile jux(folder.filePath(u"juxdados.ini"_s));
    s.empresa = jux.readInteger(u"BANCO", u"EMPRESA", 1);
    s.desistirDel = jux.readString(u"BANCO", u"DESISTIRDEL", s.desistirDel);
    s.tipoCarne = jux.readInteger(u"BANCO", u"TIPOCARNE", 0);
    s.compacta = jux.readInteger(u"BANCO", u"COMPACTA", 0);
    return s;
}
