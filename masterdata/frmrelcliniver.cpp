/*
 * Asks for a range of birthdays and a range of registration dates, and prints the matching
 * customers as a text report. On a click the four boxes become one request, which goes both to the
 * query and to the report writer, so the printed criteria and the rows come from the same input.
 */
#include "masterdata/frmrelcliniver.h"

#include "app/datamodule.h"
#include "masterdata/birthdaylist.h"
#include "app/textreportoutput.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/dates.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Text that parseShortDate cannot read, such as an unfilled box, becomes a null QDate instead of
// stopping the report. Whoever uses the request must therefore allow for an invalid date.
QDate typedDate(const MaskEdit* box) { return parseShortDate(box->text()).value_or(QDate()); }

}  // namespace

Tfrmrelcliniver::Tfrmrelcliniver(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Relação de Clientes Aniversariantes"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    auto* layout = new QGridLayout(this);
    MaskEdit1 = make<MaskEdit>(this, u"MaskEdit1"_s, u"99/99;1;_"_s);
    MaskEdit2 = make<MaskEdit>(this, u"MaskEdit2"_s, u"99/99;1;_"_s);
    MaskEdit3 = make<MaskEdit>(this, u"MaskEdit3"_s, u"99/99/9999;1;_"_s);
    MaskEdit4 = make<MaskEdit>(this, u"MaskEdit4"_s, u"99/99/9999;1;_"_s);
    layout->addWidget(new QLabel(u"Dia/Mês de Nascimento entre"_s, this), 0, 0);
    layout->addWidget(MaskEdit1, 0, 1);
    layout->addWidget(new QLabel(u"e"_s, this), 0, 2);
    layout->addWidget(MaskEdit2, 0, 3);
    layout->addWidget(new QLabel(u"Data de Cadastro entre"_s, this), 1, 0);
    layout->addWidget(MaskEdit3, 1, 1);
    layout->addWidget(new QLabel(u"e"_s, this), 1, 2);
    layout->addWidget(MaskEdit4, 1, 3);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    layout->addWidget(btnimprimir, 2, 1);
    layout->addWidget(btnsair, 2, 3);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmrelcliniver::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
}

// The report takes the company name from the current record of tblempresa, so the table is put on
// its first record here.
void Tfrmrelcliniver::FormShow() { dmvend->tblempresa->first(); }

void Tfrmrelcliniver::btnimprimirClick() {
    // The birthday limits have no year and cannot be a QDate, so they go on as text: 05/03 stays
    // "05/03", while 05/03/2020 in a registration box is parsed to a date.
    const BirthdayListRequest request{MaskEdit1->text(), MaskEdit2->text(), typedDate(MaskEdit3), typedDate(MaskEdit4)};
    const ResultSet rows = birthdayListRows(*dmvend->zcon, request);
    TextReport report(birthdayListSettings());
    writeBirthdayList(report, rows, request, dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(),
                      shopToday());
    sendTextReport(report);
}
