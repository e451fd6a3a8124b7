/*
 * Runs a query on a temporary SQLite file through DatasetData into a laid-out report and checks
 * the texts on its page.
 */
#include "platform/report/datasetdata.h"

#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DatasetData, ReportPrintsTheRowsOfADataset) {
    QTemporaryDir dir;
    auto db = SqlConnection::sqlite(dir.filePath(u"dados.sq3"_s));
    db->open();
    db->executeDirect(u"create table CLIENTES (CODIGO integer, NOME varchar(40))"_s);
    db->execute(u"insert into CLIENTES values (1, 'Ana'), (2, 'Bruno'), (3, 'Célia')"_s);
    Dataset clients(db.get());
    clients.setSql(u"select CODIGO, NOME from CLIENTES where CODIGO >= :de order by CODIGO"_s);
    // Leaves out Ana, so the test also shows that the parameter reaches the query.
    clients.setParam(u"de"_s, 2);
    clients.open();

    DatasetData data(clients);
    Report report;
    // The report keeps only the address, so data and clients must live until the layout is done.
    report.detail.data = &data;
    report.detail.detail.add(ReportElement::data(u"nome"_s, {0, 0, 50, 5}, u"NOME"_s))
        .add(ReportElement::data(u"falta"_s, {60, 0, 50, 5}, u"NAO_EXISTE"_s));
    const PageModel model = layoutReport(report);
    // Two rows of two elements, in row order; the column the query lacks gives an empty text and
    // does not stop the layout.
    EXPECT_EQ(model.pages.at(0).texts(), (QStringList{u"Bruno"_s, QString(), u"Célia"_s, QString()}));
}
