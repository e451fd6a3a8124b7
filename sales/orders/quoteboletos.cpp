/*
 * Gathers what the boletos of one order need and lays them out on pre-printed forms.
 * readQuoteBoletos does the database work and returns a plain struct; boletosRefusal and
 * boletosOnForms work from that struct alone. A caller asks for the refusal first, builds the
 * report with boletoFormSettings, and then has the pages written with the nosso número of each
 * receivable, looked up by its entry number.
 */
#include "sales/orders/quoteboletos.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/cep.h"
#include "platform/textprint/textreport.h"
#include "sales/orders/quoteprintdata.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// "Número do Documento": the receivable's holder or bank text when it has
// one, else the order (or its note) and the instalment, "123/01", which the
// customer finds on his order.
QString documentNumber(const QString& titular, const QString& banco, const QVariant& history, int ordem) {
    if (!titular.trimmed().isEmpty()) return titular.trimmed();
    if (!banco.trimmed().isEmpty()) return banco.trimmed();
    return u"%1/%2"_s.arg(history.toInt()).arg(ordem, 2, 10, QLatin1Char('0'));
}

}  // namespace

QuoteBoletos readQuoteBoletos(Connection& db, int empresa, int numero) {
    QuoteBoletos b;
    const Params key{{u"emp"_s, empresa}, {u"orca"_s, numero}};
    // The same key serves all three queries; this one uses only :emp.
    const ResultSet company = db.query(
        u"select emp_mensbol1, emp_mensbol2 from empresa where emp_empresa = :emp"_s, key);
    // Without a company row both messages stay empty and their form lines print blank.
    if (!company.rows.isEmpty()) {
        b.mensagem1 = company.rows[0][0].toString();
        b.mensagem2 = company.rows[0][1].toString();
    }
    // The inner join to the client means that an order without one leaves the payer empty. The
    // city is a left join, so a client with no billing city still comes back, only with an empty
    // city name.
    const ResultSet payer = db.query(
        u"select c.cli_nome, c.cli_cpf, c.cli_codend, c.cli_cobbairro, c.cli_cobcep, cid.cid_nome, "
        "c.cli_codestado from orcamento o join cliente c on c.cli_codigo = o.cli_codigo "
        "left join cidade cid on cid.cid_codigo = c.cli_cobcid where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        key);
    if (!payer.rows.isEmpty()) {
        const QVariantList& p = payer.rows[0];
        b.payer = {p[0].toString(), p[1].toString(), p[2].toString(), p[3].toString(),
                   p[4].toString(), p[5].toString(), p[6].toString()};
    }
    // A null credit counts as nothing paid. A debit of 100.00 with 30.00 credited is listed as
    // 70.00 owed, while one credited with 100.00 or more fails the strict comparison and gets no
    // boleto.
    for (const QVariantList& r :
         db.query(u"select ctr_lcto, ctr_vencto, ctr_debito - coalesce(ctr_credito, 0) from receber "
                  "where emp_codigo = :emp and orc_numero = :orca and coalesce(ctr_credito, 0) < ctr_debito "
                  "order by ctr_ordem, ctr_lcto"_s,
                  key)
             .rows)
        b.receivables << QuoteBoletos::Receivable{r[0].toInt(), r[1].toDateTime().date(), toCurrency(r[2])};
    return b;
}

QString boletosRefusal(const QuoteBoletos& boletos) {
    // With nothing owed there is no title to refuse, so a missing CEP matters only when at least
    // one receivable is listed.
    if (boletos.receivables.isEmpty() || !bankCep(boletos.payer.cep).isEmpty()) return {};
    return missingCepMessage({boletos.payer.nome});
}

TextReportSettings boletoFormSettings() {
    TextReportSettings settings;
    settings.pageLines = 32;
    settings.columns = 132;
    settings.linesPerInch = 8;
    settings.preview = true;
    settings.title = u"Boleto Bancário"_s;
    return settings;
}

void boletosOnForms(TextReport& report, const QuoteBoletos& boletos, const QHash<int, QString>& nossoNumeros,
                    const QDate& today) {
    const QuoteBoletos::Payer& p = boletos.payer;
    bool first = true;
    for (const QuoteBoletos::Receivable& r : boletos.receivables) {
        // The break comes before each page except the first, so no blank form is fed at the end;
        // with no receivables the report is left as it came.
        if (!first) report.newPage();
        first = false;
        report.print(2, 95, printDate(r.vencimento));
        report.print(5, 3, printDate(today));
        report.print(5, 64, printDate(today));
        report.printNumber(6, 95, u"####,##0.00"_s, r.owed);
        report.print(12, 1, boletos.mensagem1);
        report.print(13, 1, boletos.mensagem2);
        report.print(15, 14, p.nome);
        // A receivable that is not in the hash prints the asterisks with nothing between them.
        report.print(15, 59, u" ** "_s + nossoNumeros.value(r.lcto) + u" **"_s);
        report.print(16, 14, p.endereco.trimmed() + u"   "_s + p.bairro.trimmed());
        report.print(16, 59, u"CEP "_s + printedCep(p.cep) + u" "_s + p.cpf);
        report.print(17, 14, p.cidade.trimmed() + u"   "_s + p.estado);
    }
}
