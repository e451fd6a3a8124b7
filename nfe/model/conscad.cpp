/*
 * Writes the ConsCad query into the generator's text: the fixed service name, the state and one
 * identification of the taxpayer.
 */
#include "nfe/model/conscad.h"

#include "nfe/model/namespacenfe.h"

using namespace Qt::StringLiterals;

bool TConsCad::GerarXml() {
    using T = TdfTipoCampo;
    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(u"ConsCad "_s + NamespaceNFe.toString() + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverGrupo(u"infCons"_s);
    Gerador.EscreverCampo(T::tcTexto, u"GP04"_s, u"xServ"_s, 8, 8, 1, u"CONS-CAD"_s, u"Descrição do serviço"_s);
    Gerador.EscreverCampo(T::tcTexto, u"GP05"_s, u"UF"_s, 2, 2, 1, UF, u"Sigla da UF"_s);
    // A filled IE wins even when the others are set. With all three empty, the empty CPF is what
    // goes to the generator.
    if (!IE.isEmpty()) Gerador.EscreverCampo(T::tcTexto, u"GP06"_s, u"IE"_s, 2, 14, 1, IE, u"Inscrição Estadual"_s);
    else Gerador.EscreverCampoCNPJCPF(u"GP07"_s, u"GP08"_s, CNPJ.isEmpty() ? CPF : CNPJ);
    Gerador.EscreverGrupo(u"/infCons"_s);
    Gerador.EscreverGrupo(u"/ConsCad"_s);
    return Gerador.ListaDeAlertas.isEmpty();
}
