#pragma once
// Where the remittance layouts the issue screen writes keep the payer, and
// a whole file read back as its bank checks it on upload.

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

// What the bank reads of a whole file, as it checks one on upload.
struct BankReading {
    QString fileNumber;  // the file's sequence number (NSA), as written
    int titles = 0;
    qint64 cents = 0;  // the titles' values together
    QStringList refusals;  // why the bank would refuse the file; none: taken
};

// The record of a layout that holds the payer, and its fields; the record
// that names a title to the bank, with the movement asked for it ("01"
// register, "02" write off) and the fields by which the bank knows it.
struct RemittanceLayout {
    const char* configuration;  // the "Carteira" box entry
    std::function<bool(const QString&)> isPayerRecord;
    Columns name, cep, city, state;
    std::function<BankReading(const QStringList&)> read;
    std::function<bool(const QString&)> isTitleRecord;
    Columns movement;
    QList<Columns> identity;  // account, nosso número, seu número, due date, value
    // The records of each title, from its title record to the next one.
    QList<QStringList> titlesOf(const QStringList& records) const {
        QList<QStringList> titles;
        for (qsizetype i = 1; i < records.size(); ++i) {
            if (isTitleRecord(records[i])) titles.append(QStringList{});
            else if (titles.isEmpty() || !records[i].startsWith(records[i - 1].left(8))) continue;
            titles.last() << records[i];
        }
        return titles;
    }
    QString payerOf(const QStringList& records) const {
        QStringList payers;
        for (const QString& r : records)
            if (isPayerRecord(r)) payers << r;
        EXPECT_EQ(payers.size(), 1);
        return payers.value(0);
    }
};

inline QString sixDigits(qsizetype n) { return QString::number(n).rightJustified(6, u'0'); }
// Every record of the layout's length; the refusal otherwise.
inline void checkLengths(const QStringList& records, int length, BankReading& reading) {
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records[i].size() != length)
            reading.refusals << QStringLiteral("record %1 of %2 characters").arg(i + 1).arg(records[i].size());
}

// SICOOB CNAB 400: header "01REMESSA01" with the number at 101-107, one
// detail "1" per title with its value at 127-139, trailer "9"; every record
// numbered at 395-400 in file order.
inline bool isCnab400Detail(const QString& r) { return r.startsWith(u'1'); }
inline BankReading readCnab400(const QStringList& records) {
    BankReading reading;
    if (records.size() < 3) return {{}, 0, 0, {QStringLiteral("no header, title and trailer")}};
    checkLengths(records, 400, reading);
    if (!records.first().startsWith(QStringLiteral("01REMESSA01"))) reading.refusals << QStringLiteral("header");
    if (!records.last().startsWith(u'9')) reading.refusals << QStringLiteral("trailer");
    reading.fileNumber = Columns{101, 107}.of(records.first());
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (Columns{395, 400}.of(records[i]) != sixDigits(i + 1))
            reading.refusals
                << QStringLiteral("record %1 numbered %2").arg(i + 1).arg(Columns{395, 400}.of(records[i]));
        if (i == 0 || i == records.size() - 1) continue;
        if (!isCnab400Detail(records[i])) reading.refusals << QStringLiteral("record %1 is no detail").arg(i + 1);
        ++reading.titles;
        reading.cents += Columns{127, 139}.of(records[i]).toLongLong();
    }
    return reading;
}
// The detail's command at 109-110; the bank knows the title by the
// payee's agency and account (18-31), the nosso número with its digit
// (63-74), and checks seu número (38-62), due date (121-126) and value
// (127-139) against it.
inline const RemittanceLayout SicoobCnab400{
    "756 - 1",  isCnab400Detail, {235, 274},      {327, 334}, {335, 349},
    {350, 351}, readCnab400,     isCnab400Detail, {109, 110}, {{18, 31}, {63, 74}, {38, 62}, {121, 126}, {127, 139}}};

// Banco do Brasil CNAB 240: file header "0" with the number at 158-163,
// one batch (header "1" with the same number at 184-191, segments "3"
// numbered from 1 at 9-13, a P with the value at 86-100 per title, trailer
// "5" counting the batch's records), file trailer "9" counting one batch and
// every record. Segment Q holds the payer.
inline bool isSegmentQ(const QString& r) { return r.mid(7, 1) == u"3" && r.mid(13, 1) == u"Q"; }
inline BankReading readCnab240(const QStringList& records) {
    BankReading reading;
    if (records.size() < 5) return {{}, 0, 0, {QStringLiteral("no file and batch headers, title and trailers")}};
    checkLengths(records, 240, reading);
    const auto type = [](const QString& r) { return r.mid(7, 1); };
    const QString batchTrailer = records[records.size() - 2];
    const QString fileTrailer = records.last();
    if (type(records[0]) != u"0" || type(records[1]) != u"1" || type(batchTrailer) != u"5" || type(fileTrailer) != u"9")
        reading.refusals << QStringLiteral("headers and trailers");
    reading.fileNumber = Columns{158, 163}.of(records[0]);
    if (Columns{184, 191}.of(records[1]).toInt() != reading.fileNumber.toInt())
        reading.refusals << QStringLiteral("batch number %1").arg(Columns{184, 191}.of(records[1]));
    for (qsizetype i = 2; i < records.size() - 2; ++i) {
        if (type(records[i]) != u"3" || Columns{9, 13}.of(records[i]).toInt() != i - 1)
            reading.refusals << QStringLiteral("segment %1").arg(i - 1);
        if (Columns{14, 14}.of(records[i]) != u"P") continue;
        ++reading.titles;
        reading.cents += Columns{86, 100}.of(records[i]).toLongLong();
    }
    if (Columns{18, 23}.of(batchTrailer) != sixDigits(records.size() - 2))
        reading.refusals << QStringLiteral("batch count %1").arg(Columns{18, 23}.of(batchTrailer));
    if (Columns{18, 29}.of(fileTrailer) != QStringLiteral("000001") + sixDigits(records.size()))
        reading.refusals << QStringLiteral("file counts %1").arg(Columns{18, 29}.of(fileTrailer));
    return reading;
}
// Every segment's movement at 16-17; segment P names the title by agency and
// account (18-36) and nosso número (38-57), with its due date (78-85), value
// (86-100) and seu número (196-220).
inline bool isSegmentP(const QString& r) { return r.mid(7, 1) == u"3" && r.mid(13, 1) == u"P"; }
inline const RemittanceLayout BancoDoBrasilCnab240{
    "001 - 17-19", isSegmentQ,  {34, 73},   {129, 136}, {137, 151},
    {152, 153},    readCnab240, isSegmentP, {16, 17},   {{18, 36}, {38, 57}, {196, 220}, {78, 85}, {86, 100}}};

// The file the issue screen said it wrote; empty when it said none.
inline QString writtenFile(const QStringList& said) {
    const QString written = QStringLiteral("O arquivo foi gerado com sucesso.\r");
    for (const QString& text : said)
        if (text.startsWith(written)) return QDir::fromNativeSeparators(text.mid(written.size()).section(u'\n', 0, 0));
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
