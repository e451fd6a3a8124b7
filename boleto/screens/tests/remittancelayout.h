#pragma once
// Where the remittance layouts the issue screen writes keep the payer: a
// bank file read back at its columns.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

// A column range of a record, 1-based as the layouts give it.
struct Columns {
    int first, last;
    QString of(const QString& record) const { return record.mid(first - 1, last - first + 1); }
};

// The record of a layout that holds the payer, and its fields.
struct RemittanceLayout {
    const char* configuration;  // the "Carteira" box entry
    int recordLength;
    std::function<bool(const QString&)> isPayerRecord;
    Columns name, cep, city, state;
    Columns fileNumber;  // in the header, the first record
    QString payerOf(const QStringList& records) const {
        QStringList payers;
        for (const QString& r : records)
            if (isPayerRecord(r)) payers << r;
        EXPECT_EQ(payers.size(), 1);
        return payers.value(0);
    }
};

// SICOOB CNAB 400: the detail record.
inline bool isCnab400Detail(const QString& r) { return r.startsWith(u'1'); }
inline const RemittanceLayout SicoobCnab400{"756 - 1",  400,        isCnab400Detail, {235, 274},
                                            {327, 334}, {335, 349}, {350, 351},      {101, 107}};
// Banco do Brasil CNAB 240: segment Q of the batch.
inline bool isSegmentQ(const QString& r) { return r.mid(7, 1) == u"3" && r.mid(13, 1) == u"Q"; }
inline const RemittanceLayout BancoDoBrasilCnab240{"001 - 17-19", 240,        isSegmentQ, {34, 73},
                                                   {129, 136},    {137, 151}, {152, 153}, {158, 163}};

// The file the issue screen said it wrote; empty when it said none.
inline QString writtenFile(const QStringList& said) {
    const QString written = QStringLiteral("O arquivo foi gerado com sucesso.\r");
    for (const QString& text : said)
        if (text.startsWith(written)) return QDir::fromNativeSeparators(text.mid(written.size()));
    return {};
}

// The records of a remittance file, each line without its CR LF.
inline QStringList remittanceRecords(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());
    return lines;
}
