#include "sales/reports/productsworkbook.h"

#include "platform/mail/mailmessage.h"
#include "platform/report/workbookfile.h"
#include "sales/reports/resultrow.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

QString periodText(const WorkbookHeading& h) {
    return h.from.toString(u"dd/MM/yyyy"_s) + u" a "_s + h.to.toString(u"dd/MM/yyyy"_s);
}

void writeText(lxw_worksheet* sheet, int row, int column, const QString& text) {
    worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), nullptr);
}

void writeNumber(lxw_worksheet* sheet, int row, int column, double value) {
    worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
}

}  // namespace

QList<WorkbookRow> workbookRows(const ResultSet& tblextrato) {
    QList<WorkbookRow> rows;
    rows.reserve(tblextrato.rows.size());
    for (const ResultRow row : rowsOf(tblextrato))
        rows.append({row.integer(u"PRO_CODIGO"_s), row.text(u"PRO_DESCRICAO"_s).left(40), row.money(u"QUANTIDADE"_s),
                     row.money(u"UNITARIO"_s), row.money(u"TOTAL"_s)});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WorkbookRow& a, const WorkbookRow& b) { return a.quantity > b.quantity; });
    return rows;
}

QString workbookFileName(const QString& folder, const QDateTime& now) {
    return QDir(folder).filePath(u"PROD"_s + now.toString(u"dd-MM-yyyy-hh-mm"_s) + u".XLS"_s);
}

void writeProductsWorkbook(const QString& path, const WorkbookHeading& heading, const QList<WorkbookRow>& rows,
                           const std::function<void(int row)>& step) {
    WorkbookFile file(path);
    lxw_workbook* book = file.book();
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    writeText(sheet, 0, 0, heading.company);
    writeText(sheet, 0, 1, heading.address);
    writeText(sheet, 0, 2, u"Período de: "_s + periodText(heading));
    const QStringList names{u"CODIGO"_s, u"DESCRICAO"_s, u"QUANTIDADE"_s, u"UNITARIO"_s, u"TOTAL"_s};
    for (int c = 0; c < names.size(); ++c) writeText(sheet, 4, c, names[c]);
    int line = 5;
    for (const WorkbookRow& row : rows) {
        writeNumber(sheet, line, 0, row.code);
        writeText(sheet, line, 1, row.description);
        writeNumber(sheet, line, 2, row.quantity.toDouble());
        writeNumber(sheet, line, 3, row.unit.toDouble());
        writeNumber(sheet, line, 4, row.total.toDouble());
        if (step) step(line - 5);
        ++line;
    }
    file.close();
}

std::optional<MailMessage> productsMail(const QString& empLotes, const QString& sender, const QString& programFolder,
                                        const WorkbookHeading& heading, const QString& workbook) {
    if (empLotes != u"O") return std::nullopt;
    MailMessage mail;
    mail.from = sender.trimmed();
    QFile recipients(QDir(programFolder).filePath(u"destvendas.txt"_s));
    if (recipients.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString first = QTextStream(&recipients).readLine().trimmed();
        if (!first.isEmpty()) mail.to << first;
    }
    mail.subject = u"Produtos vendidos"_s;
    mail.body =
        QStringList{u"Em anexo produtos vendidos de "_s + periodText(heading), u" "_s, heading.company, heading.address}
            .join(u'\n');
    mail.attachments << workbook;
    return mail;
}
