/*
 * Prepares and tidies signed XML by plain text search, without an XML parser, and refuses to sign
 * or validate. One helper inserts the signature template before signing, another normalises the
 * text afterwards, and a third reads which digest a signature uses. The last two are static and
 * depend only on their arguments, while the template takes its digest from the facade. Because
 * tags are matched literally, a different spelling of the same XML is not found.
 */
#include "nfe/transmission/dfesslxmlsignclass.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/dfexception.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/dfessl.h"

using namespace Qt::StringLiterals;

namespace {

// Where the first "<?" of the text starts (-1: nowhere), found a "<" at a
// time: a search for the pair walks a whole note far more slowly.
qsizetype PrimeiraInstrucao(QStringView xml) {
    // The bound on menor + 1 avoids reading past a "<" that ends the text. In "a<b><?x?>" the "<"
    // at 1 is passed over and 4 is returned.
    for (qsizetype menor = xml.indexOf(u'<'); menor >= 0 && menor + 1 < xml.size();
         menor = xml.indexOf(u'<', menor + 1))
        if (xml[menor + 1] == u'?') return menor;
    return -1;
}

}  // namespace

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL& dfeSSL) : FpDFeSSL(dfeSSL) {}

TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

QString TDFeSSLXmlSignClass::Assinar(const QString&, const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&) {
    throw EZEDuDFeException(ClassName() + u".Assinar, não implementado"_s);
}

bool TDFeSSLXmlSignClass::Validar(const QString&, const QString&, QString& MsgErro) {
    // Cleared before the throw, so a caller that catches it does not see an old message.
    MsgErro.clear();
    throw EZEDuDFeException(u"\"Validar\" não suportado em: "_s + ClassName());
}

bool TDFeSSLXmlSignClass::ValidarAssinatura(const QString&, QString& MsgErro, const QString&, const QString&,
                                            const QString&, const QString&, const QString&) {
    MsgErro.clear();
    throw EZEDuDFeException(u"\"ValidarAssinatura\" não suportado em: "_s + ClassName());
}

QString TDFeSSLXmlSignClass::AdicionarSignatureElement(const QString& ConteudoXML, bool AddX509Data,
                                                       const QString& docElement, const QString& IdSignature,
                                                       const QString& IdAttribute) const {
    const QString URI = ExtraiURI(ConteudoXML, IdAttribute);
    const QString fechamento = u"</"_s + docElement + u">"_s;
    // The last closing tag puts the signature inside the element as its final child: for
    // "<a><b/></a>" the position is 7, right after "<b/>". A missing closing tag throws instead of
    // returning unsigned text.
    const qsizetype posicao = ConteudoXML.lastIndexOf(fechamento);
    if (posicao < 0) throw EZEDuDFeException(u"Não encontrei final do elemento: "_s + fechamento);
    QString resultado = ConteudoXML;
    return resultado.insert(posicao, MontarSignatureElement(URI, AddX509Data, IdSignature, FpDFeSSL.SSLDgst));
}

QString TDFeSSLXmlSignClass::AjustarXMLAssinado(const QString& ConteudoXML, const QString& X509DER) {
    QString xml = ConteudoXML;
    const qsizetype inicioDeclaracao = PrimeiraInstrucao(xml);
    // The first instruction goes only when DeclaracaoUTF8 returns an empty text. The +2 below
    // takes in the "?>" itself, and an instruction that is never closed is left alone.
    if (inicioDeclaracao >= 0 && DeclaracaoUTF8(xml).isEmpty()) {
        const qsizetype fimDeclaracao = xml.indexOf(u"?>"_s, inicioDeclaracao);
        if (fimDeclaracao >= 0) xml.remove(inicioDeclaracao, fimDeclaracao + 2 - inicioDeclaracao);
    }
    xml.remove(u'\n').remove(u'\r');

    // Replaces what lies between the opening tag (at or after `desde`) and
    // the last closing tag; false when they are not found in that order.
    auto substituirConteudo = [&xml](const QString& abre, const QString& fecha, qsizetype desde,
                                     const QString& conteudo) {
        const qsizetype inicio = xml.indexOf(abre, desde);
        const qsizetype fim = xml.lastIndexOf(fecha);
        // A missing closing tag gives -1, which the second test also catches, so the text is left
        // untouched.
        if (inicio < 0 || fim <= inicio) return false;
        const qsizetype depoisAbre = inicio + abre.size();
        xml.replace(depoisAbre, fim - depoisAbre, conteudo);
        return true;
    };

    // Anchoring on the last SignatureValue keeps the certificate edits away from any earlier
    // signature.
    const qsizetype assinatura = xml.lastIndexOf(u"<SignatureValue>"_s);
    if (assinatura >= 0) {
        if (!X509DER.isEmpty()) {
            const QString certificado = u"<X509Certificate>"_s + X509DER + u"</X509Certificate>"_s;
            // Replacing everything up to the last closing tag reduces several certificates to the
            // given one. Without an X509Data pair, a whole X509Data becomes the content of
            // KeyInfo.
            if (!substituirConteudo(u"<X509Data>"_s, u"</X509Data>"_s, assinatura, certificado))
                substituirConteudo(u"<KeyInfo>"_s, u"</KeyInfo>"_s, assinatura,
                                   u"<X509Data>"_s + certificado + u"</X509Data>"_s);
        } else {
            const qsizetype primeiro = xml.indexOf(u"<X509Certificate>"_s, assinatura);
            // Cuts from the first opening tag to the last one, so certificates A, B and C leave
            // only C. With a single certificate both positions are equal and nothing is removed.
            if (primeiro >= 0) xml.remove(primeiro, xml.lastIndexOf(u"<X509Certificate>"_s) - primeiro);
        }
    }

    const qsizetype valor = xml.lastIndexOf(u"<SignatureValue>"_s);
    const qsizetype fimKeyInfo = valor < 0 ? -1 : xml.indexOf(u"</KeyInfo>"_s, valor);
    if (fimKeyInfo >= 0) {
        // The stretch stops just before the closing KeyInfo tag. Blanks mean nothing in base64, so
        // "QUJD REVG" becomes "QUJDREVG"; line breaks are already gone.
        QString trecho = xml.mid(valor, fimKeyInfo - valor);
        trecho.remove(u' ').remove(u'\t');
        xml.replace(valor, fimKeyInfo - valor, trecho);
    }
    return xml;
}

TSSLDgst TDFeSSLXmlSignClass::ObterDigestDoXML(const QString& ConteudoXML) {
    // Returns what follows the namespace up to the closing quote, such as "rsa-sha256", or an
    // empty text if the marker is absent. Algorithm must directly follow SignatureMethod, and the
    // first match wins.
    auto fragmento = [&ConteudoXML](const QString& espaco) {
        const QString marca = u"SignatureMethod Algorithm=\""_s + espaco;
        const qsizetype inicio = ConteudoXML.indexOf(marca);
        if (inicio < 0) return QString();
        const qsizetype depois = inicio + marca.size();
        const qsizetype fim = ConteudoXML.indexOf(u'"', depois);
        return fim < 0 ? QString() : ConteudoXML.mid(depois, fim - depois);
    };
    QString algoritmo = fragmento(u"http://www.w3.org/2000/09/xmldsig#"_s);
    // The standards split the names: rsa-sha1 belongs to the first namespace, rsa-sha256 and
    // rsa-sha512 to this one.
    if (algoritmo.isEmpty()) algoritmo = fragmento(u"http://www.w3.org/2001/04/xmldsig-more#"_s);
    if (algoritmo.isEmpty()) throw EZEDuDFeException(u"Não foi possível recuperar o \"Digest Algorithm\" do XML"_s);
    // Comparison ignores case, while the error below quotes the name as written in the XML.
    const QString nome = algoritmo.toLower();
    if (nome == u"rsa-sha1") return TSSLDgst::dgstSHA1;
    if (nome == u"rsa-sha256") return TSSLDgst::dgstSHA256;
    if (nome == u"rsa-sha512") return TSSLDgst::dgstSHA512;
    throw EZEDuDFeException(u"Digest Algorithm, \""_s + algoritmo + u"\" não suportado"_s);
}
