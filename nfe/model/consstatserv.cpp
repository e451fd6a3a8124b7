/*
 * Writes the service status request, with root tag, namespace and the presence of the state code
 * all settled by the constructor.
 */
#include "nfe/model/consstatserv.h"

using namespace Qt::StringLiterals;

TConsStatServ::TConsStatServ(const QString& Versao, const QString& Namespace, const QString& TagGrupo, bool GerarcUF)
    : Versao(Versao), Namespace(Namespace), TagGrupo(TagGrupo), GerarcUF(GerarcUF) {}

bool TConsStatServ::GerarXml() {
    using T = TdfTipoCampo;
    // Shared by the opening and closing tags; an empty suffix gives plain consStatServ.
    const QString raiz = u"consStatServ"_s + TagGrupo;
    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(raiz + u' ' + Namespace + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverCampo(T::tcTexto, u"FP03"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(tpAmb),
                          u"Identificação do Ambiente"_s);
    // When the flag is off the element is left out altogether and cUF is ignored.
    if (GerarcUF)
        Gerador.EscreverCampo(T::tcInteiro, u"FP04"_s, u"cUF"_s, 2, 2, 1, std::int64_t(cUF),
                              u"Código do UF (Unidade da Federação)"_s);
    Gerador.EscreverCampo(T::tcTexto, u"FP05"_s, u"xServ"_s, 6, 6, 1, u"STATUS"_s, u"Descrição do serviço"_s);
    Gerador.EscreverGrupo(u'/' + raiz);
    return Gerador.ListaDeAlertas.isEmpty();
}
