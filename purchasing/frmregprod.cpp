/*
 * Prints the register of one product's changes between two moments. FormShow reopens the data
 * module's product table, Edit2Exit looks the typed code up there and puts the description in
 * Label14, and btnimprimirClick turns the date and time boxes into moments and copies that label
 * into the heading.
 */
#include "purchasing/frmregprod.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "purchasing/changeregister.h"
#include "purchasing/stockreportfields.h"
#include "purchasing/stockreportpage.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

MaskEdit* timeEdit(QWidget* parent, const QString& name, const QString& proposed) {
    // The 1 in the mask keeps the colons in the stored text, which is why the proposed times are
    // written with them and typedMoment parses with HH:mm:ss.
    auto* edit = make<MaskEdit>(parent, name, u"99:99:99;1;_"_s);
    edit->setStoredText(proposed);
    edit->setMaximumWidth(90);
    return edit;
}

// The moment of a date box and a time field; empty, with the operator told
// and the field focused, when they make none.
std::optional<QDateTime> typedMoment(QDateEdit* date, MaskEdit* time) {
    const std::optional<QDate> day = typedDate(date);
    if (!day) return std::nullopt;
    // The mask lets through digits that make no time, such as 24:00:00 or 12:60:00; fromString
    // returns an invalid QTime for these and for unfilled places.
    const QTime clock = QTime::fromString(time->text(), u"HH:mm:ss"_s);
    if (!clock.isValid()) {
        dialogs().error(u"'%1' não é uma hora válida"_s.arg(time->text()));
        time->setFocus();
        return std::nullopt;
    }
    return QDateTime(*day, clock);
}

}  // namespace

Tfrmregprod::Tfrmregprod(QWidget* parent)
    : ProductReportForm(u"Registro das Alterações nos Produtos"_s, &ProdutoSelecionado, parent) {
    JvDateEdit1 = stockDateEdit(this, u"JvDateEdit1"_s);
    MaskEdit1 = timeEdit(this, u"MaskEdit1"_s, u"00:00:00"_s);
    JvDateEdit2 = stockDateEdit(this, u"JvDateEdit2"_s);
    // The end day whole: its changes are listed unless the operator cuts it short.
    MaskEdit2 = timeEdit(this, u"MaskEdit2"_s, u"23:59:59"_s);
    QGridLayout* grid = dateRows();
    grid->addWidget(new QLabel(u"Data inicial"_s, this), 0, 0);
    grid->addWidget(JvDateEdit1, 0, 1);
    grid->addWidget(new QLabel(u"Hora Inicial"_s, this), 0, 2);
    grid->addWidget(MaskEdit1, 0, 3);
    grid->addWidget(new QLabel(u"Data Final"_s, this), 1, 0);
    grid->addWidget(JvDateEdit2, 1, 1);
    grid->addWidget(new QLabel(u"Hora Final"_s, this), 1, 2);
    grid->addWidget(MaskEdit2, 1, 3);
    placeProduct(2);
    // Each call puts its second widget right after its first, so the calls must run in visiting
    // order, from the start date to the exit button.
    setTabOrder(JvDateEdit1, MaskEdit1);
    setTabOrder(MaskEdit1, JvDateEdit2);
    setTabOrder(JvDateEdit2, MaskEdit2);
    setTabOrder(MaskEdit2, Edit2);
    setTabOrder(Edit2, btnimprimir);
    setTabOrder(btnimprimir, btnsair);
    resize(640, 150);
}

void Tfrmregprod::FormShow() {
    // The heading takes the company name from the current row, so the table is put on its first
    // one.
    dmvend->tblempresa->first();
    Dataset& products = *dmvend->tblproduto;
    products.close();
    products.setSql(u"select * from produtos"_s);
    products.open();
    JvDateEdit1->setFocus();
}

bool Tfrmregprod::Edit2Exit() {
    bool whole = false;
    const int code = Edit2->text().trimmed().toInt(&whole);
    Dataset& products = *dmvend->tblproduto;
    products.setOrder({u"PRO_CODIGO"_s});
    // findNearest may stop on a neighbour, so the code is compared as well: with products 10 and
    // 20, typing 15 counts as not found. Blank or non-numeric text leaves whole false and skips
    // the search.
    if (whole && products.findNearest(code) && products.fieldByName(u"PRO_CODIGO"_s).asInteger() == code) {
        Label14->setText(products.fieldByName(u"DESCRICAO"_s).asString());
        return true;
    }
    // The old description is cleared so that it cannot stand beside a code that was not found.
    Label14->clear();
    dialogs().error(u"Produto não encontrado!"_s, u"Atenção!"_s);
    Edit2->setFocus();
    return false;
}

// Both moments must be valid before a report is built; on a failure the operator has already been
// told. The heading shows the dates reformatted from the parsed moments but the times as typed.
void Tfrmregprod::btnimprimirClick() {
    const std::optional<QDateTime> from = typedMoment(JvDateEdit1, MaskEdit1);
    if (!from) return;
    const std::optional<QDateTime> to = typedMoment(JvDateEdit2, MaskEdit2);
    if (!to) return;
    const ChangeRegisterHeading heading{dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(),
                                        Edit2->text(),
                                        Label14->text(),
                                        shortDate(from->date()),
                                        MaskEdit1->text(),
                                        shortDate(to->date()),
                                        MaskEdit2->text(),
                                        shopToday()};
    TextReport report = changeRegisterReport();
    printChangeRegister(report, *dmvend->juxdados, Edit2->text().trimmed().toInt(), *from, *to, heading);
    sendStockReport(report, u"Setup do Relatório"_s);
    JvDateEdit1->setFocus();
}
