/*
 * Copies, saves and loads the two settings, the secret one through the GravarSegredo and
 * LerSegredo pair. Without a section name nothing is read or written.
 */
#include "nfe/transmission/resptecconf.h"

#include "nfe/transmission/confini.h"
#include "platform/settings/inifile.h"

using namespace Qt::StringLiterals;

TRespTecConf::TRespTecConf(TConfiguracoes& raiz) : TRamoConf(raiz) {}

void TRespTecConf::Copiar(const TRespTecConf& origem) {
    IdCSRT = origem.IdCSRT;
    CSRT = origem.CSRT;
}

void TRespTecConf::GravarIni(IniFile& ini) const {
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    ini.writeInteger(secao, u"IdCSRT", IdCSRT);
    GravarSegredo(ini, secao, u"CSRT"_s, CSRT, PastaSegredos());
}

void TRespTecConf::LerIni(IniFile& ini) {
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    // The current value is the default, so a missing key leaves it unchanged.
    IdCSRT = ini.readInteger(secao, u"IdCSRT", IdCSRT);
    // Checked first so that a missing key keeps the CSRT already held.
    if (ini.valueExists(secao, u"CSRT"))
        CSRT = LerSegredo(ini, secao, u"CSRT"_s, PastaSegredos(), [](const QString& plano) { return plano; });
}
