/*
 * Writes the distribution request into Gerador from the public fields, which the caller fills
 * before GerarXml. The message has a fixed head with environment, author and CNPJ/CPF, followed by
 * exactly one query group. Groups are opened and closed by hand, so each opening name needs its
 * "/" counterpart on the same path.
 */
#include "nfe/model/distdfeint.h"

#include "nfe/model/fiscalchecks.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int DigitosNSU = 15;

// A whole number written with fifteen digits; a text that is not one counts as 0.
QString nsuComZeros(const QString& texto) {
    // Negative numbers count as 0 too, and "123" becomes "000000000000123".
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    return QString::number(ok && numero > 0 ? numero : 0).rightJustified(DigitosNSU, u'0');
}

}  // namespace

TDistDFeInt::TDistDFeInt(const QString& Versao, const QString& Namespace, const QString& TagGrupoMsg,
                         const QString& TagConsChDFe, const QString& TagchDFe, bool GerarcUFAutor)
    : Versao(Versao), Namespace(Namespace), TagGrupoMsg(TagGrupoMsg), TagConsChDFe(TagConsChDFe), TagchDFe(TagchDFe),
      GerarcUFAutor(GerarcUFAutor) {}

bool TDistDFeInt::GerarXml() {
    using T = TdfTipoCampo;
    // Empties the text first, so that a repeated call does not carry the previous request along.
    Gerador.ArquivoFormatoXML.clear();
    if (!TagGrupoMsg.isEmpty()) Gerador.EscreverGrupo(TagGrupoMsg);
    Gerador.EscreverGrupo(u"distDFeInt "_s + Namespace + u" versao=\""_s + Versao + u'"');
    Gerador.EscreverCampo(T::tcTexto, u"A03"_s, u"tpAmb"_s, 1, 1, 1, TpAmbToStr(tpAmb), u"Identificação do Ambiente"_s);
    if (GerarcUFAutor)
        Gerador.EscreverCampo(T::tcInteiro, u"A04"_s, u"cUFAutor"_s, 2, 2, 0, std::int64_t(cUFAutor), u"Sigla da UF"_s);
    Gerador.EscreverCampoCNPJCPF(u"A05"_s, u"A06"_s, CNPJCPF);

    // Whether NSU is empty decides, not its value: a text that is not a number still gives
    // consNSU, with fifteen zeros.
    if (!NSU.isEmpty()) {
        Gerador.EscreverGrupo(u"consNSU"_s);
        Gerador.EscreverCampo(T::tcTexto, u"A10"_s, u"NSU"_s, 1, DigitosNSU, 1, nsuComZeros(NSU), u"NSU específico"_s);
        Gerador.EscreverGrupo(u"/consNSU"_s);
    } else if (!chDFe.isEmpty()) {
        Gerador.EscreverGrupo(TagConsChDFe);
        Gerador.EscreverCampo(T::tcTexto, u"A12"_s, TagchDFe, 44, 44, 1, chDFe, u"Chave do DFe"_s);
        // The key is already written at this point; an invalid one stays in the XML and is
        // reported as an alert.
        if (!ValidarChave(chDFe))
            Gerador.RegistrarAlerta(u"A12"_s, TagchDFe, u"Chave do DFe"_s, u"Chave do DFe inválida"_s);
        Gerador.EscreverGrupo(u'/' + TagConsChDFe);
    } else {
        Gerador.EscreverGrupo(u"distNSU"_s);
        Gerador.EscreverCampo(T::tcTexto, u"A08"_s, u"ultNSU"_s, 1, DigitosNSU, 1, nsuComZeros(ultNSU),
                              u"Último NSU recebido pela Empresa"_s);
        Gerador.EscreverGrupo(u"/distNSU"_s);
    }
    Gerador.EscreverGrupo(u"/distDFeInt"_s);
    if (!TagGrupoMsg.isEmpty()) Gerador.EscreverGrupo(u'/' + TagGrupoMsg);
    return Gerador.ListaDeAlertas.isEmpty();
}
