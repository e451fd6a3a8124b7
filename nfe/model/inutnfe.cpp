/*
 * Writes the XML request that voids a range of invoice numbers. The identifier is composed first,
 * then the fields go in order into Gerador, which also gathers the alerts, and a signature follows
 * when one is set. Alerts do not stop the writing, so the caller has to look at the result.
 */
#include "nfe/model/inutnfe.h"

#include "nfe/model/fiscalchecks.h"
#include "nfe/model/gerador.h"
#include "nfe/model/namespacenfe.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;

namespace {

// "ID" 2, state 2, year 2, CNPJ 14, model 2, series 3 and two numbers of 9 make 43.
constexpr int TamanhoIdInutilizacao = 43;

// Pads but never cuts: a number wider than largura keeps all its digits.
QString comZeros(int numero, int largura) { return QString::number(numero).rightJustified(largura, u'0'); }

}  // namespace

bool TinutNFe::GerarXml() {
    using T = TdfTipoCampo;
    const QString cnpj = digitsOnly(CNPJ);
    // Padding the year to four and taking the last two makes 2024 and 24 both give "24".
    ID = u"ID"_s + comZeros(cUF, 2) + comZeros(ano, 4).right(2) + cnpj + comZeros(mod, 2) + comZeros(serie, 3) +
         comZeros(nNFIni, 9) + comZeros(nNFFin, 9);

    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverGrupo(u"inutNFe "_s + NamespaceNFe.toString() + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverGrupo(u"infInut Id=\""_s + ID + u'"');
    // The other parts are padded, so only a CNPJ short of digits leads here.
    if (ID.size() < TamanhoIdInutilizacao)
        Gerador.RegistrarAlerta(u"DP04"_s, u"ID"_s, {}, u"ID de inutilização inválido"_s);

    Gerador.EscreverCampo(T::tcTexto, u"DP05"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(tpAmb),
                          u"Identificação do Ambiente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"DP06"_s, u"xServ"_s, 10, 10, 1, u"INUTILIZAR"_s, u"Descrição do serviço"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"DP07"_s, u"cUF"_s, 2, 2, 1, std::int64_t(cUF),
                          u"Código do UF (Unidade da Federação)"_s);
    if (!ValidarCodigoUF(cUF)) Gerador.RegistrarAlerta(u"DP07"_s, u"cUF"_s, {}, ConteudoInvalido);
    // This changes the member itself; a later call still composes the same ID.
    if (ano > 2000) ano -= 2000;
    Gerador.EscreverCampo(T::tcInteiro, u"DP08"_s, u"ano"_s, 2, 2, 1, std::int64_t(ano), u"Ano"_s);
    Gerador.EscreverCampo(T::tcTexto, u"DP09"_s, u"CNPJ"_s, 14, 14, 1, cnpj, u"CNPJ(MF)"_s);
    if (!ValidarCNPJ(cnpj)) Gerador.RegistrarAlerta(u"DP09"_s, u"CNPJ"_s, {}, ConteudoInvalido);
    Gerador.EscreverCampo(T::tcInteiro, u"DP10"_s, u"mod"_s, 2, 2, 1, std::int64_t(mod), u"Modelo"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"DP11"_s, u"serie"_s, 1, 3, 1, std::int64_t(serie),
                          u"Série do Documento Fiscal"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"DP12"_s, u"nNFIni"_s, 1, 9, 1, std::int64_t(nNFIni), u"Numero inicial"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"DP13"_s, u"nNFFin"_s, 1, 9, 1, std::int64_t(nNFFin), u"Numero final"_s);
    // Equal numbers are accepted and void a single one.
    if (nNFFin < nNFIni)
        Gerador.RegistrarAlerta(u"DP13"_s, u"nNFFin"_s, {}, u"O numero final não pode ser menor que o inicial"_s);
    Gerador.EscreverCampo(T::tcTexto, u"DP14"_s, u"xJust"_s, 15, 255, 1, xJust, u"Justificativa"_s);
    Gerador.EscreverGrupo(u"/infInut"_s);

    if (!Signature.URI.isEmpty()) {
        Signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        // This has to run before the signature's text is read below.
        Signature.GerarXML();
        Gerador.EscreverTexto(Signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.EscreverGrupo(u"/inutNFe"_s);
    return Gerador.ListaDeAlertas.isEmpty();
}
