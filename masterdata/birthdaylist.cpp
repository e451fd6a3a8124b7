/*
 * Selects customers from the database and prints them as pages of fixed columns. A valid first
 * registration date decides the query; without one, the two day boxes are turned into numbers that
 * sort like the calendar. The rows then go to the writer together with the same request, whose
 * boxes it puts in the heading. The writer's line and column positions depend on the page size in
 * the settings, and the columns it looks up must be among those selected.
 */
#include "masterdata/birthdaylist.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/textprint/textstyle.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int FirstBodyLine = 7;
constexpr int LastStartLine = 64;

// The day or the month of a "dd/mm" box; 0 when it is not a number.
int part(const QString& box, int index) {
    bool ok = false;
    // value(index) gives an empty string when the box has no such part, and that fails to convert
    // like any other text: "15" has day 15 and month 0.
    const int value = box.split(u'/').value(index).trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString shortDate(const QVariant& value) {
    const QDate date = valueconversion::toDate(value);
    return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString();
}

void header(TextReport& report, int page, const BirthdayListRequest& request, const QString& company,
            const QDate& today) {
    report.print(1, 1, company);
    report.print(1, 122, today.toString(u"dd/MM/yyyy"_s));
    report.print(2, 1, u"Clientes aniversariantes de "_s + request.firstDayMonth + u" a "_s + request.secondDayMonth);
    report.print(2, 125, u"Pag: "_s + QString::number(page).rightJustified(2, u'0'));
    report.rule(3, 1, 132);
    report.print(4, 1, u"Nascimento"_s);
    report.print(4, 13, u"Cliente"_s);
    report.print(4, 55, u"Endereço"_s);
    report.print(4, 97, u"Bairro"_s);
    report.print(5, 1, u"Cadastro  "_s);
    report.print(5, 13, u"Cidade"_s);
    report.print(5, 55, u"Telefone"_s);
    report.rule(6, 1, 132);
}

}  // namespace

ResultSet birthdayListRows(Connection& db, const BirthdayListRequest& request) {
    // The left join keeps customers whose city is not found; their city name is null and prints as
    // nothing before the hyphen and state.
    const QString columns =
        u"select c.cli_nascimento, c.cli_nome, c.cli_endereco, c.cli_bairro, c.cli_dtatualiza, c.cli_estado, "
        "c.cli_telefone, d.cid_nome from cliente c left join cidade d on d.cid_codigo = c.cid_codigo "_s;
    // With no second date :d2 is null, and a between against null matches no row.
    if (request.firstDate.isValid())
        return db.query(
            columns + u"where c.cli_dtatualiza between :d1 and :d2 order by c.cli_dtatualiza, c.cli_nome"_s,
            {{u"d1"_s, request.firstDate.startOfDay()},
             {u"d2"_s, request.secondDate.isValid() ? QVariant(request.secondDate.startOfDay()) : QVariant()}});
    // Birthdays as month * 100 + day, from the first box's day and month to
    // the second's; a range that passes the year's end goes on from January.
    const QString birthday =
        u"(extract(month from c.cli_nascimento) * 100 + extract(day from c.cli_nascimento))"_s;
    // "20/12" to "10/01" gives 1220 and 110. As from is the greater, the range wraps and the two
    // conditions are joined with or.
    const int from = part(request.firstDayMonth, 1) * 100 + part(request.firstDayMonth, 0);
    const int to = part(request.secondDayMonth, 1) * 100 + part(request.secondDayMonth, 0);
    const QString where = from <= to ? u"where %1 between :inicio and :fim "_s.arg(birthday)
                                     : u"where (%1 >= :inicio or %1 <= :fim) "_s.arg(birthday);
    // The case puts the part before the year's end first: with from 1220, 25 December (1225) gets
    // 0 and 5 January (105) gets 1. In a range that does not wrap it is 0 for every row.
    return db.query(columns + where +
                        u"order by case when %1 >= :inicio then 0 else 1 end, %1, c.cli_nome"_s.arg(birthday),
                    {{u"inicio"_s, from}, {u"fim"_s, to}});
}

TextReportSettings birthdayListSettings() {
    TextReportSettings settings;
    // 66 lines at 6 per inch are an 11-inch page; a change here must go with LastStartLine.
    settings.pageLines = 66;
    settings.columns = 132;
    settings.linesPerInch = 6;
    settings.defaultStyle = TextStyle::Cpi17;
    settings.printerKind = TextPrinterKind::Epson;
    settings.preview = true;
    settings.title = u"Aniversariantes"_s;
    return settings;
}

void writeBirthdayList(TextReport& report, const ResultSet& rows, const BirthdayListRequest& request,
                       const QString& company, const QDate& today) {
    int page = 1;
    // Printed before the loop, so an empty result still gives one page with its heading.
    header(report, page, request, company, today);
    int line = FirstBodyLine;
    const auto text = [&](const QVariantList& row, const char* column) {
        return row.at(rows.indexOf(QLatin1String(column))).toString();
    };
    for (const QVariantList& row : rows.rows) {
        // Checked before a customer is printed: the two lines are never split between pages, and
        // no empty page follows the last customer.
        if (line > LastStartLine) {
            report.newPage();
            header(report, ++page, request, company, today);
            line = FirstBodyLine;
        }
        report.print(line, 1, shortDate(row.at(rows.indexOf(u"CLI_NASCIMENTO"_s))));
        report.print(line, 13, text(row, "CLI_NOME"));
        report.print(line, 55, text(row, "CLI_ENDERECO"));
        report.print(line, 97, text(row, "CLI_BAIRRO"));
        report.print(line + 1, 1, shortDate(row.at(rows.indexOf(u"CLI_DTATUALIZA"_s))));
        report.print(line + 1, 13, text(row, "CID_NOME") + u'-' + text(row, "CLI_ESTADO"));
        report.print(line + 1, 55, text(row, "CLI_TELEFONE"));
        line += 2;
    }
}
