/*
 * Holds the values of an XML signature and writes them as a Signature element. GerarXML() computes
 * no digest and signs nothing: it places the four stored strings in a fixed skeleton, so they must
 * be filled beforehand.
 */
#include "nfe/model/signature.h"

#include "nfe/model/xmldsig.h"

using namespace Qt::StringLiterals;

void TSignature::Assign(const TSignature& origem) {
    URI = origem.URI;
    DigestValue = origem.DigestValue;
    SignatureValue = origem.SignatureValue;
    X509Certificate = origem.X509Certificate;
}

// Replaces the text of an earlier call. Groups are opened by name and closed by the same name with
// a leading slash, so each opening call needs its closing call in the right nesting.
bool TSignature::GerarXML() {
    using T = TdfTipoCampo;
    // Builds a self-closing element: for DigestMethod the text is DigestMethod Algorithm="id"/,
    // and the final slash means no closing call follows.
    auto algoritmo = [](QStringView elemento, QStringView id) {
        return elemento.toString() + u" Algorithm=\""_s + id.toString() + u"\"/"_s;
    };
    Gerador.ArquivoFormatoXML.clear();
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    // Indentation only: these entries keep the template's layout flat.
    Gerador.GruposSemIdentacao = u"|Reference URI|SignatureMethod|Transform Algorithm=\""_s +
                                 XmlDsig::C14N.left(21).toString() + u"|/Transforms|/Reference|"_s;

    Gerador.EscreverGrupo(u"Signature xmlns=\""_s + XmlDsig::Namespace.toString() + u'"', u"XS01"_s);
    Gerador.EscreverGrupo(u"SignedInfo"_s, u"XS02"_s);
    // The algorithms declared here must be the ones the signer used for the digest and the
    // signature value; a verifier follows these declarations, so a mismatch makes the signature
    // fail.
    Gerador.EscreverGrupo(algoritmo(u"CanonicalizationMethod", XmlDsig::C14N), u"XS03"_s);
    Gerador.EscreverGrupo(algoritmo(u"SignatureMethod", XmlDsig::RsaSha1), u"XS05"_s);
    Gerador.EscreverGrupo(u"Reference URI=\""_s + URI + u'"', u"XS07"_s);
    Gerador.EscreverGrupo(u"Transforms"_s, u"XS10"_s);
    // Transform order matters in XMLDSig: the enveloped transform first removes the Signature
    // element from the signed content, then canonicalization turns the remainder into the bytes to
    // be digested.
    Gerador.EscreverGrupo(algoritmo(u"Transform", XmlDsig::Enveloped), u"SX12"_s);
    Gerador.EscreverGrupo(algoritmo(u"Transform", XmlDsig::C14N), u"SX12"_s);
    Gerador.EscreverGrupo(u"/Transforms"_s);
    Gerador.EscreverGrupo(algoritmo(u"DigestMethod", XmlDsig::Sha1), u"XS15"_s);
    Gerador.EscreverCampo(T::tcTexto, u"XS17"_s, u"DigestValue"_s, 0, 999, 1, DigestValue, u"Digest Value"_s, false);
    Gerador.EscreverGrupo(u"/Reference"_s);
    Gerador.EscreverGrupo(u"/SignedInfo"_s);
    Gerador.EscreverCampo(T::tcTexto, u"XS18"_s, u"SignatureValue"_s, 0, 999, 1, SignatureValue, u"Signature Value"_s,
                          false);
    Gerador.EscreverGrupo(u"KeyInfo"_s, u"XS19"_s);
    Gerador.EscreverGrupo(u"X509Data"_s, u"XS20"_s);
    Gerador.EscreverCampo(T::tcTexto, u"XS21"_s, u"X509Certificate"_s, 0, 999, 1, X509Certificate,
                          u"X509 Certificate"_s, false);
    Gerador.EscreverGrupo(u"/X509Data"_s);
    Gerador.EscreverGrupo(u"/KeyInfo"_s);
    Gerador.EscreverGrupo(u"/Signature"_s);
    return Gerador.ListaDeAlertas.isEmpty();
}
