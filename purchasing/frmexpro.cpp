#include "purchasing/frmexpro.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "purchasing/movementextract.h"
#include "purchasing/stockreportfields.h"
#include "purchasing/stockreportpage.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmexpro::Tfrmexpro(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Extrato da  Movimentação dos Produtos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    JvDateEdit1 = stockDateEdit(this, u"JvDateEdit1"_s);
    JvDateEdit2 = stockDateEdit(this, u"JvDateEdit2"_s);
    const ProductField product = productField(this);
    Edit2 = product.code;
    BitBtn1 = product.lookup;
    Label14 = product.description;
    grid->addWidget(new QLabel(u"Data inicial"_s, this), 0, 0);
    grid->addWidget(JvDateEdit1, 0, 1);
    grid->addWidget(new QLabel(u"Data Final"_s, this), 0, 2);
    grid->addWidget(JvDateEdit2, 0, 3);
    grid->addWidget(new QLabel(u"Produto"_s, this), 1, 0);
    grid->addLayout(product.row, 1, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    buttons->addStretch(1);
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    layout->addLayout(buttons);
    resize(640, 120);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmexpro::BitBtn1Click);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmexpro::btnimprimirClick);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    Edit2->installEventFilter(this);
}

void Tfrmexpro::FormShow() {
    dmvend->tblempresa->first();
    JvDateEdit1->setFocus();
}

bool Tfrmexpro::FormKeyDown(QKeyEvent& event) {
    if (QApplication::focusWidget() == Edit2 && event.key() == Qt::Key_F5) {
        BitBtn1Click();
        return true;
    }
    return Form::FormKeyDown(event);
}

bool Tfrmexpro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit2 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !Edit2->text().trimmed().isEmpty())
        Edit2Exit();
    return Form::eventFilter(watched, event);
}

void Tfrmexpro::BitBtn1Click() {
    openScreen(u"Tfrmcpro"_s, this);
    Edit2->setText(TextoSelecionado);
    Edit2->setFocus();
}

bool Tfrmexpro::Edit2Exit() {
    const QString typed = Edit2->text().trimmed();
    Dataset& products = *dmvend->tblproduto;
    if (!typed.isEmpty()) {
        products.close();
        if (gCompraRef == u"S") {
            products.setSql(u"select * from produtos where referencia = :ref"_s);
            products.setParam(u"ref"_s, typed);
        } else {
            products.setSql(u"select * from produtos where pro_codigo = :pro"_s);
            products.setParam(u"pro"_s, typed.toInt());
        }
        products.open();
    }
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
    if (!to || !Edit2Exit()) return;
    const int product = int(dmvend->tblproduto->fieldByName(u"PRO_CODIGO"_s).asInteger());
    TextReport report = extractReport();
    printExtract(report, *dmvend->juxdados, product, productMovements(*dmvend->juxdados, product, *from, *to),
                 {dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(), Label14->text(), *from, *to,
                  QDate::currentDate()});
    sendStockReport(report, u"Setup do Relatório"_s);
    JvDateEdit1->setFocus();
}
