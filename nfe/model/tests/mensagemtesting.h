#pragma once
// Helpers of the message tests: validation against an official schema of
// the Schemas folder the build puts beside the test program, the hand-made
// answer fixtures and alerts reduced to "ID|TAG|MSG".

#include "nfe/model/gerador.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

// Validates against Schemas/<arquivo>; the first error's reason, or empty.
inline QString validarContraEsquema(const QString& xml, const QString& arquivo) {
    const QByteArray esquema = (QCoreApplication::applicationDirPath() + QStringLiteral("/Schemas/") + arquivo).toUtf8();
    QString erros;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(esquema.constData());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema) return QStringLiteral("schema not loaded");
    const QByteArray bytes = xml.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "message.xml", nullptr, XML_PARSE_NONET);
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        valid,
        [](void* ctx, xmlError* e) {
            auto* texto = static_cast<QString*>(ctx);
            if (texto->isEmpty()) *texto = QString::fromUtf8(e->message).trimmed();
        },
        &erros);
    const int rc = doc ? xmlSchemaValidateDoc(valid, doc) : -1;
    xmlSchemaFreeValidCtxt(valid);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    if (rc != 0 && erros.isEmpty()) erros = QStringLiteral("invalid document");
    return erros;
}

// tests/answers/<nome>, as UTF-8.
inline QString respostaFixture(const QString& nome) {
    QFile arquivo(QString::fromLocal8Bit(qgetenv("PROJECT_SOURCE_DIR")) + QStringLiteral("/nfe/model/tests/answers/") +
                  nome);
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(arquivo.readAll());
}

inline void alertasCurtos(TGerador& g) { g.Opcoes.FormatoAlerta = QStringLiteral("%ID%|%TAG%|%MSG%"); }
