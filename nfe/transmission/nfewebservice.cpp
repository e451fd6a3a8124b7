/*
 * Gives NF-e calls their common frame: looking up the service, setting up the transport and
 * cutting the result out of the SOAP answer. InicializarServico saves the TLS type and header
 * element that RestaurarTransporte later puts back, so the two must run in that order. A subclass
 * that overrides FinalizarServico still has to call RestaurarTransporte.
 */
#include "nfe/transmission/nfewebservice.h"

#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

TNFeWebService::TNFeWebService(TZEDuNFe& dono) : TDFeWebService(&dono), ZEDuNFe(dono), ConfigNFe(dono.Configuracoes()) {
    TNFeWebService::Clear();
}

void TNFeWebService::Clear() {
    TDFeWebService::Clear();
    StatusChamada = TStatusNFe::stOcioso;
    ZEDuNFe.SSL().UseCertificateHTTP = true;
}

void TNFeWebService::InicializarServico() {
    TDFeWebService::InicializarServico();
    TipoSSLSalvo = ZEDuNFe.SSL().SSLType;
    // Saved before the next line can empty it; afterwards there would be nothing left to put back.
    CabecalhoSalvo = ElementoCabecalho;
    if (ConfigNFe.Geral().VersaoDF > TdfVersaoDF::ve310) ElementoCabecalho.clear();
    ZEDuNFe.SetStatus(StatusChamada);
}

void TNFeWebService::DefinirURL() {
    // Emptied first, so nothing from an earlier call survives in a field that ResolverServico does
    // not fill.
    VersaoDados.clear();
    URLServico.clear();
    NamespaceServico.clear();
    AcaoSoap.clear();
    double versao = 0;
    ZEDuNFe.ResolverServico(LayoutServico, versao, URLServico, NamespaceServico, AcaoSoap);
    // Fixed at two decimals: 4 becomes "4.00" and 3.1 becomes "3.10".
    VersaoDados = QString::number(versao, 'f', 2);
}

void TNFeWebService::RestaurarTransporte() {
    ZEDuNFe.SSL().SSLType = TipoSSLSalvo;
    ElementoCabecalho = CabecalhoSalvo;
}

void TNFeWebService::FinalizarServico() {
    RestaurarTransporte();
    ZEDuNFe.SetStatus(TStatusNFe::stOcioso);
}

QString TNFeWebService::GerarVersaoDadosSoap() {
    if (VersaoDados.isEmpty()) VersaoDados = ZEDuNFe.VersaoDoServico(LayoutServico);
    return u"<versaoDados>"_s + VersaoDados + u"</versaoDados>"_s;
}

QString TNFeWebService::ExtrairResultado(const QStringList& tags) const {
    for (const QString& tag : tags) {
        // The content runs to the last closing tag of that name, across line breaks. Attributes
        // and a prefix are accepted, and the opening and closing prefixes are not compared.
        const QRegularExpression elemento(
            u"<(?:[\\w.-]+:)?"_s + QRegularExpression::escape(tag) + u"(?:\\s[^>]*)?>(.*)</(?:[\\w.-]+:)?"_s +
                QRegularExpression::escape(tag) + u"\\s*>"_s,
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch achado = elemento.match(RespostaSoap);
        if (!achado.hasMatch()) continue;
        QString conteudo = achado.captured(1).trimmed();
        // Only content that begins with an escaped bracket is unescaped, so plain XML keeps its
        // own entities. The ampersand goes last: &amp;lt; must end as &lt;, and replacing it first
        // would turn it into a real bracket.
        if (conteudo.startsWith(u"&lt;"_s))
            conteudo.replace(u"&lt;"_s, u"<"_s)
                .replace(u"&gt;"_s, u">"_s)
                .replace(u"&quot;"_s, u"\""_s)
                .replace(u"&apos;"_s, u"'"_s)
                .replace(u"&amp;"_s, u"&"_s);
        return conteudo;
    }
    return {};
}

QString TNFeWebService::FormatarDataHora(const QDateTime& dataHora) {
    return dataHora.isValid() ? dataHora.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString();
}
