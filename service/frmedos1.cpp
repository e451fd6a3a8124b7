/*
 * Lists parts awaiting hand-over and lets Space set or take back the mark on the highlighted one.
 * The constructor binds the list, its update statement and the equipment text to one dataset,
 * FormShow opens it, and handOver edits and posts the current row through it.
 */
#include "service/frmedos1.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/make.h"
#include "service/ordergrids.h"
#include "service/orderitems.h"
#include "service/ordersearch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmedos1::Tfrmedos1(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Suprimento para O.S."_s);
    resize(900, 560);
    setKeyPreview(true);
    setEnterAsTab(true);
    tblitos = make<Dataset>(this, u"tblitos"_s, dmvend->zcon.get());
    tblitos->setSql(supplyListSql());
    // Only the one item changes, found by its key.
    tblitos->setModifySql(
        u"update itos set ite_entregue = :ITE_ENTREGUE where ord_numero = :OLD_ORD_NUMERO "
        "and pro_codigo = :OLD_PRO_CODIGO and ite_nitem = :OLD_ITE_NITEM"_s);
    tblitos->defineField(u"ITE_QUANTIDADE"_s).setDisplayFormat(u"#####0.000"_s);
    dtsitos = new DataSource(tblitos, this);

    auto* layout = new QVBoxLayout(this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, dtsitos);
    DBGrid1->setColumns({{u"ORD_NUMERO"_s, u"Ordem Núm."_s, 90},
                         {u"PRO_CODIGO"_s, u"Produto"_s, 80},
                         {u"PRO_DESCRICAO"_s, u"Descrição"_s, 380},
                         {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 100},
                         {u"LOCAL"_s, u"Localização"_s, 150}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    paintRows(DBGrid1, handOverPaint);
    layout->addWidget(DBGrid1, 1);
    DBText1 = new DBText(this);
    DBText1->setObjectName(u"DBText1"_s);
    // The text shares the grid's source, so it shows the equipment of the highlighted row's order.
    DBText1->setDataSource(dtsitos);
    DBText1->setDataField(u"ORD_EQUIPAMENTO"_s);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    layout->addWidget(DBText1);
    layout->addWidget(new QLabel(u"Pressione ESPAÇO para baixar ou desfazer a baixa do item"_s, this));
}

Tfrmedos1::~Tfrmedos1() = default;

void Tfrmedos1::FormShow() {
    tblitos->open();
    DBGrid1->setFocus();
}

bool Tfrmedos1::FormKeyDown(QKeyEvent& event) {
    // Escape closes the window from whichever control has the focus, while Space acts only in the
    // grid.
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event.key() == Qt::Key_Space && focusWidget() == DBGrid1) {
        dispatchReportingErrors([this] {
            handOver();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmedos1::handOver() {
    // Without a current row there is nothing to mark, so Space does nothing.
    if (!tblitos->isActive() || tblitos->isEmpty()) return;
    if (dialogs().ask(u"Deseja baixar este produto?"_s, u"Atender O.S."_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) != Answer::Yes)
        return;
    // Written at once; the row stays in the list until it is opened again.
    Field& mark = tblitos->fieldByName(u"ITE_ENTREGUE"_s);
    tblitos->edit();
    // toggledHandOver gets the present mark and the shop's clock. A valid result is stored as the
    // time of hand-over; an invalid one is stored as NULL, which takes the mark back.
    const QDateTime next = toggledHandOver(mark.asDateTime(), shopNow());
    mark.setValue(next.isValid() ? QVariant(next) : QVariant());
    tblitos->post();
}
