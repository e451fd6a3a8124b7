/*
 * Writes a receipt query whose root tag and namespace come from the constructor, so one class
 * serves several document kinds.
 */
#include "nfe/model/consrecidfe.h"

using namespace Qt::StringLiterals;

TConsReciDFe::TConsReciDFe(const QString& Versao, const QString& TagGrupo, const QString& Namespace)
    : Versao(Versao), Namespace(Namespace), TagGrupo(TagGrupo) {}

bool TConsReciDFe::GerarXml() {
    using T = TdfTipoCampo;
    // Used for both the opening and the closing tag, so they match: "NFe" gives consReciNFe.
    const QString raiz = u"consReci"_s + TagGrupo;
    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(raiz + u' ' + Namespace + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverCampo(T::tcTexto, u"BP03"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(tpAmb),
                          u"Identificação do Ambiente"_s);
    Gerador.EscreverCampo(T::tcDigitos, u"BP04"_s, u"nRec"_s, 15, 15, 1, nRec, u"Numero do recibo"_s);
    Gerador.EscreverGrupo(u'/' + raiz);
    return Gerador.ListaDeAlertas.isEmpty();
}
