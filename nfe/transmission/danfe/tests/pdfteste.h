#pragma once
// Running the PDF tools on what the prints wrote.

#include <QProcess>
#include <QString>
#include <QStringList>

inline QString Executar(const QString& programa, const QStringList& argumentos) {
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

inline QString TextoDoPDF(const QString& pdf) {
    return Executar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}
