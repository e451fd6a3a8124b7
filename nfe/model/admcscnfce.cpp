/*
 * Writes the admCscNFCe request into the generator's text from the public fields, which the caller
 * fills in first. The elements go out in a fixed order between the opening and closing group.
 */
#include "nfe/model/admcscnfce.h"

#include "nfe/model/namespacenfe.h"

using namespace Qt::StringLiterals;

bool TAdmCSCNFCe::GerarXml() {
    using T = TdfTipoCampo;
    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(u"admCscNFCe "_s + NamespaceNFe.toString() + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverCampo(T::tcTexto, u"AP03"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(tpAmb),
                          u"Identificação do Ambiente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"AP04"_s, u"indOp"_s, 1, 1, 1, IndOperacaoToStr(indOp),
                          u"Indicador de Operação"_s);
    Gerador.EscreverCampo(T::tcTexto, u"AP05"_s, u"raizCNPJ"_s, 8, 8, 1, raizCNPJ, u"Raiz do CNPJ"_s);
    // Only a revocation names a code; for the other operations the request ends after raizCNPJ.
    if (indOp == TdfIndOperacao::ioRevogaCSC) {
        Gerador.EscreverGrupo(u"dadosCsc"_s);
        // Zero-filled to the six characters the field asks for: 1 becomes "000001".
        Gerador.EscreverCampo(T::tcTexto, u"AP07"_s, u"idCsc"_s, 6, 6, 1,
                              QString::number(idCsc).rightJustified(6, u'0'), u"Identificador do CSC"_s);
        Gerador.EscreverCampo(T::tcTexto, u"AP08"_s, u"codigoCsc"_s, 16, 16, 1, codigoCsc, u"Código do CSC"_s);
        Gerador.EscreverGrupo(u"/dadosCsc"_s);
    }
    Gerador.EscreverGrupo(u"/admCscNFCe"_s);
    return Gerador.ListaDeAlertas.isEmpty();
}
