/*
 * Takes a period and a product from the operator and sends that product's movement extract to the
 * text printer dialog. The product check runs a query on the shared dmvend->tblproduto, and the
 * print handler then reads the code from the row it left there, so the check has to pass before
 * printing. The company name comes from tblempresa, which is put on its first row when the form is
 * shown.
 */
#include "purchasing/frmexpro.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "purchasing/movementextract.h"
#include "purchasing/stockreportfields.h"
#include "purchasing/stockreportpage.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

Tfrmexpro::Tfrmexpro(QWidget* parent)
    : ProductReportForm(u"Extrato da Movimentação dos Produtos"_s, &TextoSelecionado, parent) {
    JvDateEdit1 = stockDateEdit(this, u"JvDateEdit1"_s);
    JvDateEdit2 = stockDateEdit(this, u"JvDateEdit2"_s);
    QGridLayout* grid = dateRows();
    grid->addWidget(new QLabel(u"Data inicial"_s, this), 0, 0);
    grid->addWidget(JvDateEdit1, 0, 1);
    grid->addWidget(new QLabel(u"Data Final"_s, this), 0, 2);
    grid->addWidget(JvDateEdit2, 0, 3);
    placeProduct(1);
    resize(640, 120);
}

void Tfrmexpro::FormShow() {
    dmvend->tblempresa->first();
    JvDateEdit1->setFocus();
}

bool Tfrmexpro::Edit2Exit() {
    const QString typed = Edit2->text().trimmed();
    Dataset& products = *dmvend->tblproduto;
    if (!typed.isEmpty()) {
        products.close();
        // The reference is matched as text, the code as a number: "12" looks up 12, while "12A"
        // converts to 0 and looks up code 0.
        if (gCompraRef == u"S") {
            products.setSql(u"select * from produtos where referencia = :ref"_s);
            products.setParam(u"ref"_s, typed);
        } else {
            products.setSql(u"select * from produtos where pro_codigo = :pro"_s);
            products.setParam(u"pro"_s, typed.toInt());
        }
        products.open();
    }
    // The empty text is tested first because no query ran for it, and tblproduto may still hold
    // the product of an earlier check.
    if (typed.isEmpty() || products.isEmpty()) {
        Label14->clear();
        dialogs().error(u"Produto não encontrado!"_s, u"Atenção!"_s);
        Edit2->setFocus();
        return false;
    }
    Label14->setText(products.fieldByName(u"DESCRICAO"_s).asString());
    return true;
}

void Tfrmexpro::btnimprimirClick() {
    const std::optional<QDate> from = typedDate(JvDateEdit1);
    if (!from) return;
    const std::optional<QDate> to = typedDate(JvDateEdit2);
    // The product comes last, so a bad date stops the print before tblproduto is queried again.
    if (!to || !Edit2Exit()) return;
    const int product = int(dmvend->tblproduto->fieldByName(u"PRO_CODIGO"_s).asInteger());
    TextReport report = extractReport();
    printExtract(report, *dmvend->juxdados, product,
                 {dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(), Label14->text(), *from, *to,
                  shopToday()});
    sendStockReport(report, u"Setup do Relatório"_s);
    JvDateEdit1->setFocus();
}
