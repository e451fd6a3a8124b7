#include "nfe/model/xmlentrada.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <memory>
#include <new>

using namespace Qt::StringLiterals;

namespace {

// Called for a document type declaration: the parse stops there, before
// the declaration could name a file or an address.
void recusarTipoDeDocumento(void* contexto, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* parser = static_cast<xmlParserCtxtPtr>(contexto);
    *static_cast<bool*>(parser->_private) = true;
    xmlStopParser(parser);
}

// The reason the text is not a single well-formed document without a
// document type; empty when it is one. The parser only checks: it builds no
// tree, reads no encoding from the text (it is handed UTF-8) and, in the
// absence of namespace handlers, leaves prefixes alone, since a fragment cut
// from a larger answer may use prefixes declared outside it.
QString motivoDeRecusa(const QString& texto) {
    static const bool iniciado = (xmlInitParser(), true);
    Q_UNUSED(iniciado);
    const QByteArray utf8 = texto.toUtf8();
    if (utf8.isEmpty()) return u"documento vazio"_s;
    if (utf8.size() > INT_MAX) return u"documento grande demais"_s;
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(
        xmlCreateMemoryParserCtxt(utf8.constData(), int(utf8.size())), xmlFreeParserCtxt);
    if (!parser) throw std::bad_alloc();
    xmlSAXHandler eventos{};
    eventos.internalSubset = recusarTipoDeDocumento;
    *parser->sax = eventos;
    bool temTipoDeDocumento = false;
    parser->_private = &temTipoDeDocumento;
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    xmlParseDocument(parser.get());
    if (temTipoDeDocumento) return u"declaração de tipo de documento (DOCTYPE) não é aceita"_s;
    if (parser->wellFormed) return {};
    const xmlError* erro = xmlCtxtGetLastError(parser.get());
    if (!erro || !erro->message) return u"XML malformado"_s;
    return u"%1 (linha %2, coluna %3)"_s.arg(QString::fromUtf8(erro->message).trimmed())
        .arg(erro->line)
        .arg(erro->int2);
}

void escaparTexto(QStringView texto, QString& saida) {
    for (QChar c : texto) {
        if (c == u'&') saida += u"&amp;"_s;
        else if (c == u'<') saida += u"&lt;"_s;
        else if (c == u'>') saida += u"&gt;"_s;
        else saida += c;
    }
}

// Position just past `fim`, searched from `de`; the text's end when missing.
qsizetype depoisDe(QStringView texto, qsizetype de, QStringView fim) {
    const qsizetype posicao = texto.indexOf(fim, de);
    return posicao < 0 ? texto.size() : posicao + fim.size();
}

// Position just past the ">" that closes the tag opened at `de`; a ">"
// inside a quoted attribute value does not close it.
qsizetype depoisDaTag(QStringView texto, qsizetype de) {
    QChar aspas;
    for (qsizetype i = de + 1; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (!aspas.isNull()) {
            if (c == aspas) aspas = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return texto.size();
}

// The markup of a well-formed document without a document type: in it every
// "<" opens a tag, a comment, a processing instruction or a CDATA section.
QString soElementos(QStringView texto) {
    static constexpr QStringView comentario = u"<!--", cdata = u"<![CDATA[", instrucao = u"<?";
    QString saida;
    saida.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype menor = texto.indexOf(u'<', i);
        if (menor < 0) {
            saida += texto.mid(i);
            break;
        }
        saida += texto.mid(i, menor - i);
        const QStringView resto = texto.mid(menor);
        if (resto.startsWith(comentario)) {
            i = depoisDe(texto, menor + comentario.size(), u"-->");
        } else if (resto.startsWith(cdata)) {
            const qsizetype inicio = menor + cdata.size();
            const qsizetype fim = depoisDe(texto, inicio, u"]]>");
            escaparTexto(texto.mid(inicio, fim - 3 - inicio), saida);
            i = fim;
        } else if (resto.startsWith(instrucao)) {
            i = depoisDe(texto, menor + instrucao.size(), u"?>");
            // The declaration stays: it is not an instruction.
            if (menor == 0 && resto.startsWith(u"<?xml") && resto.size() > 5 && resto[5].isSpace())
                saida += texto.mid(0, i);
        } else {
            i = depoisDaTag(texto, menor);
            saida += texto.mid(menor, i - menor);
        }
    }
    return saida;
}

}  // namespace

XmlDeEntrada PrepararXmlDeEntrada(const QString& xml) {
    QString texto = xml.trimmed();
    if (texto.startsWith(QChar::ByteOrderMark)) texto.remove(0, 1);
    const QString erro = motivoDeRecusa(texto);
    if (!erro.isEmpty()) return {{}, erro};
    return {soElementos(texto), {}};
}
