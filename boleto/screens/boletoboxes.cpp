/*
 * Fills the company and configuration boxes of the boleto screens and reads the choices back. A
 * company is identified by the code stored with its row, a configuration by its position in the
 * list given to fillConfigurations, so callers must pass that same list, in the same order, to
 * chosenConfiguration.
 */
#include "boleto/screens/boletoboxes.h"

#include "platform/db/connection.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

void fillCompanies(QComboBox* box, Connection& db) {
    box->clear();
    // The blank first row carries no code, which is how chosenCompany reports "none chosen".
    box->addItem(QString());
    for (const QVariantList& r :
         db.query(u"select emp_empresa, emp_descricao from empresa order by emp_empresa"_s).rows)
        box->addItem(r[1].toString(), r[0].toInt());
}

std::optional<int> chosenCompany(const QComboBox* box) {
    const QVariant code = box->currentData();
    if (!code.isValid()) return std::nullopt;
    return code.toInt();
}

void fillConfigurations(QComboBox* box, const QList<ConfBoleto>& rows) {
    box->clear();
    for (qsizetype i = 0; i < rows.size(); ++i) box->addItem(rows[i].chave(), int(i));
    box->setCurrentIndex(rows.isEmpty() ? -1 : 0);
}

std::optional<ConfBoleto> chosenConfiguration(const QComboBox* box, const QList<ConfBoleto>& rows) {
    if (rows.isEmpty()) return std::nullopt;
    const int index = box->currentIndex();
    // With nothing selected the first configuration is used; only an empty list gives no result.
    return rows.value(index >= 0 ? index : 0);
}

std::optional<QString> customerName(Connection& db, int code) {
    const ResultSet r = db.query(u"select cli_nome from cliente where cli_codigo = :cli"_s, {{u"cli"_s, code}});
    if (r.rows.isEmpty()) return std::nullopt;
    return r.rows.front().front().toString();
}

QList<ConfBoleto> showCompanyBoletoSettings(Connection& db, int company, QLineEdit* message1, QLineEdit* message2,
                                            QComboBox* configurations) {
    // An unknown company yields an empty row, so both messages are cleared instead of keeping the
    // previous company's.
    const QVariantList messages =
        db.query(u"select emp_mensbol1, emp_mensbol2 from empresa where emp_empresa = :emp"_s, {{u"emp"_s, company}})
            .rows.value(0);
    message1->setText(messages.value(0).toString());
    message2->setText(messages.value(1).toString());
    QList<ConfBoleto> rows = confBoletosOf(db, company);
    fillConfigurations(configurations, rows);
    return rows;
}
