/*
 * Asks for a number of days and previews a print of the stocked products whose last sale is older
 * than that. The print button checks the typed number, has idleProducts select the products while
 * a callback moves the progress bar, then passes the list, the company name and the shop clock's
 * time to Tqrmdsemmov. The form keeps no list between runs, so each click selects afresh.
 */
#include "purchasing/frmsemmov.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/waitcursor.h"
#include "purchasing/idlestock.h"
#include "purchasing/qrmdsemmov.h"
#include "purchasing/stockreportfields.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmsemmov::Tfrmsemmov(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Produtos sem movimento"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setKeyPreview(true);
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    Edit1 = make<QLineEdit>(this, u"Edit1"_s, u"0"_s);
    Edit1->setMaximumWidth(80);
    fields->addRow(u"Dias"_s, Edit1);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(u"Progresso da Seleção"_s, this));
    pb = make<QProgressBar>(this, u"pb"_s);
    pb->setValue(0);
    layout->addWidget(pb);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"&Imprimir"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"&Sair"_s);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    resize(380, 160);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmsemmov::BitBtn1Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void Tfrmsemmov::BitBtn1Click() {
    bool whole = false;
    // Blank, non-numeric and out-of-range text all leave `whole` false; a negative number passes.
    const int days = Edit1->text().trimmed().toInt(&whole);
    if (!whole) {
        dialogs().error(u"'%1' não é um valor inteiro válido"_s.arg(Edit1->text()));
        Edit1->setFocus();
        return;
    }
    // Declared outside the block so that the list outlives `busy`, whose scope ends before the
    // preview opens.
    QList<IdleProduct> products;
    {
        WaitCursor busy;
        products = idleProducts(*dmvend->zcon, days, shopToday(), [this](int row, int rows) {
            // The row count comes only with the callback, so the range is set along with each
            // step.
            pb->setRange(0, rows);
            pb->setValue(row);
        });
    }
    dmvend->tblempresa->first();
    Tqrmdsemmov(products, dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString(), shopNow())
        .preview(this);
    pb->setValue(0);
    Edit1->setFocus();
}
