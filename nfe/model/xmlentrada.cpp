#include "nfe/model/xmlentrada.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// The reason the text is not a single well-formed document without a
// document type; empty when it is one.
QString motivoDeRecusa(const QString& texto) {
    QXmlStreamReader leitor(texto);
    // Only the structure counts: a fragment cut from a larger answer may use
    // prefixes declared outside it.
    leitor.setNamespaceProcessing(false);
    bool temElemento = false;
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            temElemento = true;
            break;
        case QXmlStreamReader::DTD:
            return u"declaração de tipo de documento (DOCTYPE) não é aceita"_s;
        case QXmlStreamReader::EntityReference:
            return u"referência a entidade não declarada: %1"_s.arg(leitor.name());
        default:
            break;
        }
    }
    if (leitor.hasError())
        return u"%1 (linha %2, coluna %3)"_s.arg(leitor.errorString())
            .arg(leitor.lineNumber())
            .arg(leitor.columnNumber());
    return temElemento ? QString() : u"nenhum elemento"_s;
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
