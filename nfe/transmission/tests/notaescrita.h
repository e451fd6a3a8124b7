#pragma once
// The complete note of the writer's fixture, written as the writer makes it
// under the fixed time zone of the tests: the document these tests sign.

#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/model/timezoneconf.h"

inline QString NotaEscrita(int itens) {
    TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, itens);
    TNFeW escritor(nfe);
    escritor.GerarXml();
    TimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
    return escritor.Gerador.ArquivoFormatoXML;
}
