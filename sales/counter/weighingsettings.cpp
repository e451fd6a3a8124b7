#include "sales/counter/weighingsettings.h"

#include "platform/settings/inifile.h"

#include <QDir>

using namespace Qt::StringLiterals;

WeighingSettings readWeighingSettings(const QString& programFolder) {
    const QDir folder(programFolder);
    WeighingSettings s;
    const IniFile banco(folder.filePath(u"juxdados.ini"_s));
    bool number = false;
    const int empresa = banco.readString(u"BANCO", u"EMPRESA", u"1"_s).toInt(&number);
    s.empresa = number ? empresa : 1;
    s.desistirDel = banco.readString(u"BANCO", u"DESISTIRDEL", s.desistirDel);
    s.compacta = banco.readInteger(u"BANCO", u"COMPACTA", s.compacta);
    s.tipoCarne = banco.readInteger(u"BANCO", u"TIPOCARNE", s.tipoCarne);

    const IniFile ecf(folder.filePath(u"parecf.ini"_s));
    const auto text = [&ecf](const char16_t* key, QString& value) { value = ecf.readString(u"PARAM", key, value); };
    text(u"SERIE", s.serie);
    text(u"CADASTRA", s.cadastra);
    text(u"UNITNAO", s.unitNao);
    text(u"GAVETA", s.gaveta);
    text(u"GAVLPT", s.gavLpt);
    text(u"GAVMOD", s.gavMod);
    text(u"PREVENDA", s.preVenda);
    text(u"NITEMX", s.nItemX);
    s.prDiversos = ecf.readInteger(u"PARAM", u"PRDIVERSOS", s.prDiversos);
    s.ped4 = ecf.readInteger(u"PARAM", u"PED4", s.ped4);
    s.simOuNao = ecf.readInteger(u"PARAM", u"SIMOUNAO", s.simOuNao);
    s.conveniencia = ecf.readInteger(u"PARAM", u"CONVENIENCIA", s.conveniencia);
    s.satReferen = ecf.readString(u"SAT", u"SATREFEREN", s.satReferen);
    return s;
}
