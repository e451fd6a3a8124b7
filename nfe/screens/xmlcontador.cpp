/*
 * Decides from the status codes inside an XML file whether it is kept. One pass of the reader
 * remembers the cStat found within infProt and the one within retEvento, and the file qualifies
 * when either is on its own list; a cStat anywhere else is ignored.
 */
#include "nfe/screens/xmlcontador.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// Authorised (also out of time) and cancelled notes.
bool notaAutorizada(int cStat) {
    return cStat == 100 || cStat == 150 || cStat == 101 || cStat == 151 || cStat == 155;
}

// Events registered, linked to their note or not.
bool eventoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

}  // namespace

bool XmlParaOContador(const QByteArray& conteudo) {
    QXmlStreamReader xml(conteudo);
    int protocolo = 0, evento = 0;
    bool emProtocolo = false, emRetornoEvento = false;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        const QStringView nome = xml.name();
        if (xml.isStartElement()) {
            if (nome == u"infProt") emProtocolo = true;
            else if (nome == u"retEvento") emRetornoEvento = true;
            else if (nome == u"cStat" && (emProtocolo || emRetornoEvento)) {
                // Text that is no number becomes 0, which neither list accepts; a later cStat of
                // the same kind replaces an earlier one.
                const int cStat = xml.readElementText().trimmed().toInt();
                (emProtocolo ? protocolo : evento) = cStat;
            }
        } else if (xml.isEndElement()) {
            if (nome == u"infProt") emProtocolo = false;
            else if (nome == u"retEvento") emRetornoEvento = false;
        }
    }
    // A file cut short is refused even when an accepted status was already read.
    if (xml.hasError()) return false;
    return notaAutorizada(protocolo) || eventoRegistrado(evento);
}

QStringList ArquivosParaOContador(const QStringList& arquivos) {
    QStringList escolhidos;
    for (const QString& arquivo : arquivos) {
        QFile entrada(arquivo);
        if (entrada.open(QIODevice::ReadOnly) && XmlParaOContador(entrada.readAll())) escolhidos << arquivo;
    }
    return escolhidos;
}
