/*
 * Writes the consSitNFe query into the generator's text: environment, fixed service name and the
 * key of the note asked about.
 */
#include "nfe/model/conssitnfe.h"

#include "nfe/model/namespacenfe.h"

using namespace Qt::StringLiterals;

bool TConsSitNFe::GerarXml() {
    using T = TdfTipoCampo;
    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(u"consSitNFe "_s + NamespaceNFe.toString() + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverCampo(T::tcTexto, u"EP03"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(tpAmb),
                          u"Identificação do Ambiente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"EP04"_s, u"xServ"_s, 9, 9, 1, u"CONSULTAR"_s, u"Descrição do serviço"_s);
    // Written as a digits field with 44 as both its lower and upper length, unlike the text fields
    // above.
    Gerador.EscreverCampo(T::tcDigitos, u"EP05"_s, u"chNFe"_s, 44, 44, 1, chNFe, u"Chave da NFe"_s);
    Gerador.EscreverGrupo(u"/consSitNFe"_s);
    return Gerador.ListaDeAlertas.isEmpty();
}
