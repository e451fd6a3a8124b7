#pragma once
// The receipt printer text of a closed counter sale: 40 columns, or 55 after
// the printer's initialisation lines (COMPACTA), the on-account instalments,
// and the exchange voucher of orders. Lines are plain text; printer control
// bytes stand on lines of their own.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

struct OrderPrintData;

struct ReceiptSettings {
    int compacta = 0;  // 0: 40 columns; else 55 with that initialisation
    QString tela = QStringLiteral("TELA");  // "PGM": two-line items with the shelf, no lone instalment
    int troca = 0;  // days of the exchange voucher; 0: none
};

// One receipt; `today` stands for old due dates and decides whether a lone
// instalment is listed.
QStringList receiptLines(const OrderPrintData& sale, const ReceiptSettings& settings, QDate today);

// Whether the receipt lists the instalments: not for a lone one that is due
// before today or with TELA "PGM", nor without any.
bool listsInstalments(const OrderPrintData& sale, const QString& tela, QDate today);

// The pieces the documents browser's receipt shares with this one.
// The initialisation lines of a 55-column receipt for COMPACTA.
QStringList receiptInitialisation(int compacta);
// The company heading in 40 or 55 columns: a name or message too long for
// the width is left out, a description prints as an empty line.
QStringList receiptCompanyLines(const OrderPrintData& company, int width);
// The exchange voucher printed with the receipt of an order.
QStringList orderVoucherLines(const OrderPrintData& sale, int troca);
// The on-account instalments between dash lines of `dashes` characters,
// when the receipt lists them.
void appendInstalmentLines(QStringList& out, const OrderPrintData& sale, const QString& tela, int dashes, QDate today);
// How a list of on-account instalments is laid out.
struct InstalmentColumns {
    int dashes = 40;
    bool twoColumns = true;  // two instalments a line, the second's date as stored
    QString twoColumnHeading = QStringLiteral("Vencimento    Valor  Vencimento    Valor");
    QString dateGap = QStringLiteral("  ");  // between a due date and its value
    QString valueMask = QStringLiteral("#,##0.00");
    int valueWidth = 7;
    QString pairGap = QStringLiteral("  ");  // before the second instalment of a line
};
// The on-account instalments, headed before the first one, and a closing
// dash line; `today` stands for due dates of before 2010 in the first column.
void appendOnAccountInstalments(QStringList& out, const OrderPrintData& sale, const InstalmentColumns& columns,
                                QDate today);

// The voucher of "&Troca" for the company of `company`, counted from today.
QStringList voucherLines(const OrderPrintData& company, int troca, QDate today);

// The lines as the printer takes them: Windows-1252, each ended by CR LF.
QByteArray receiptBytes(const QStringList& lines);

// The paper cut of the models that need one ("ELGIN", "BEMATECH"); empty
// for the others.
QByteArray paperCut(const QString& model);
