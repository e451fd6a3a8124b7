/*
 * Collects the period, company, supplier and product for the purchases report and prints it as a
 * previewed list or as a text summary. Leaving a code box looks the code up and shows its name
 * beside it. The lookup buttons fill the same boxes from picker screens, which hand their result
 * back through CodigoSelecionado and TextoSelecionado. On printing, filter() turns the boxes into
 * one PurchaseReportFilter, and the radio buttons decide which of the two outputs receives it.
 */
#include "purchasing/frmrelcom.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "app/textreportoutput.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "purchasing/frmrelentr.h"
#include "purchasing/stockreportfields.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stands for "no date typed". It must stay equal to the minimum date of the boxes, because
// QDateEdit shows its special text at the minimum and dateOf compares against this value.
const QDate EmptyDate(1899, 12, 30);

QDateEdit* periodDateBox(QWidget* parent, const QString& name) {
    auto* box = make<QDateEdit>(parent, name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(u"dd/MM/yyyy"_s);
    box->setMinimumDate(EmptyDate);
    // A single space, because Qt treats an empty special text as none set and would then display
    // 30/12/1899.
    box->setSpecialValueText(u" "_s);
    box->setDate(EmptyDate);
    return box;
}

// The empty marker becomes a null QDate, so the filter never carries 1899 as a real limit.
QDate dateOf(const QDateEdit* box) { return box->date() == EmptyDate ? QDate() : box->date(); }

// Returns 0 for anything that is not a whole number above zero: " 12 " gives 12, while "", "abc",
// "-3" and a number too large for int give 0. Callers therefore use 0 as "no code".
int positiveNumber(const QString& text) {
    bool whole = false;
    const int value = text.trimmed().toInt(&whole);
    return whole && value > 0 ? value : 0;
}

}  // namespace

Tfrmrelcom::Tfrmrelcom(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Relação de Compras"_s);
    resize(620, 330);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    dtsempresa = new DataSource(dmvend->tblempresa, this);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    JvDateEdit1 = periodDateBox(this, u"JvDateEdit1"_s);
    JvDateEdit2 = periodDateBox(this, u"JvDateEdit2"_s);
    dblempresa = make<DBLookupComboBox>(this, u"dblempresa"_s);
    dblempresa->setListSource(dtsempresa);
    dblempresa->setKeyField(u"EMP_EMPRESA"_s);
    dblempresa->setListField(u"EMP_DESCRICAO"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->setMaximumWidth(90);
    SpeedButton1 = lookupButton(this, u"SpeedButton1"_s);
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    Edit2->setMaximumWidth(90);
    BitBtn1 = lookupButton(this, u"BitBtn1"_s);
    lblproduto = make<QLabel>(this, u"lblproduto"_s);
    grid->addWidget(new QLabel(u"Data inicial"_s, this), 0, 0);
    grid->addWidget(JvDateEdit1, 0, 1);
    grid->addWidget(new QLabel(u"Data Final"_s, this), 0, 2);
    grid->addWidget(JvDateEdit2, 0, 3);
    grid->addWidget(new QLabel(u"Empresa"_s, this), 1, 0);
    grid->addWidget(dblempresa, 1, 1, 1, 3);
    auto* legend = new QLabel(u"ESC na empresa para todas"_s, this);
    legend->setStyleSheet(u"color: red"_s);
    grid->addWidget(legend, 2, 1, 1, 3);
    grid->addWidget(new QLabel(u"Fornecedor"_s, this), 3, 0);
    grid->addLayout(lookupRow(Edit1, SpeedButton1, lblfornecedor), 3, 1, 1, 3);
    grid->addWidget(new QLabel(u"Produto"_s, this), 4, 0);
    grid->addLayout(lookupRow(Edit2, BitBtn1, lblproduto), 4, 1, 1, 3);
    layout->addLayout(grid);

    auto* kind = new QGroupBox(u"Tipo"_s, this);
    auto* kinds = new QHBoxLayout(kind);
    rbanalitico = make<QRadioButton>(kind, u"rbanalitico"_s, u"Analítico"_s);
    rbsintetico = make<QRadioButton>(kind, u"rbsintetico"_s, u"Sintético"_s);
    rbanalitico->setChecked(true);
    kinds->addWidget(rbanalitico);
    kinds->addWidget(rbsintetico);
    layout->addWidget(kind);
    layout->addStretch(1);

    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    layout->addLayout(buttonRow({btnimprimir, btnsair}));

    connectHandler(btnimprimir, &QPushButton::clicked, this, [this] { btnimprimirClick(); });
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    connectHandler(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connectHandler(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The Exit checks hang on focus events seen by eventFilter, so both code boxes need the filter
    // installed.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

void Tfrmrelcom::FormShow() {
    dmvend->tblempresa->first();
    // Index -1 is the "all companies" state: filter() leaves the company unset for it.
    dblempresa->setCurrentIndex(-1);
    JvDateEdit1->setFocus();
}

bool Tfrmrelcom::FormKeyDown(QKeyEvent& event) {
    QWidget* focused = QApplication::focusWidget();
    // Escape is consumed here just while a company is chosen. With none chosen it goes on to Form,
    // so a second press gets the form's usual handling.
    if (focused == dblempresa && event.key() == Qt::Key_Escape && dblempresa->currentIndex() >= 0) {
        dblempresa->setCurrentIndex(-1);
        return true;
    }
    if (focused == Edit2 && event.key() == Qt::Key_F5) {
        BitBtn1Click();
        return true;
    }
    return Form::FormKeyDown(event);
}

bool Tfrmrelcom::eventFilter(QObject* watched, QEvent* event) {
    // A popup such as the box's context menu also takes the focus. That is not leaving the box, so
    // no check runs then.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // An empty supplier box is left alone, since the supplier is optional. The product check
        // runs even when empty, because it also has to clear the old name.
        if (watched == Edit1 && !Edit1->text().trimmed().isEmpty()) Edit1Exit();
        else if (watched == Edit2) Edit2Exit();
    }
    return Form::eventFilter(watched, event);
}

bool Tfrmrelcom::Edit1Exit() {
    Dataset& suppliers = *dmvend->tblfornec;
    if (!suppliers.isActive()) suppliers.open();
    const int code = positiveNumber(Edit1->text());
    // A miss may come from rows read earlier, so the dataset is refreshed and the next line
    // searches once more before the code is refused. A zero code is refused whatever the search
    // finds.
    if (!suppliers.locate(u"FOR_CODIGO"_s, code)) suppliers.refresh();
    if (code == 0 || !suppliers.locate(u"FOR_CODIGO"_s, code)) {
        lblfornecedor->clear();
        dialogs().message(u"Fornecedor Inválido!"_s);
        Edit1->setFocus();
        return false;
    }
    lblfornecedor->setText(suppliers.fieldByName(u"FOR_NOME"_s).asString());
    return true;
}

void Tfrmrelcom::SpeedButton1Click() {
    // Reset first, so that a selection left over from an earlier picker cannot be taken for this
    // one.
    CodigoSelecionado = 0;
    openScreen(u"Tfrmcfor"_s, this);
    Edit1->setText(QString::number(CodigoSelecionado));
    Edit1Exit();
}

void Tfrmrelcom::BitBtn1Click() {
    TextoSelecionado.clear();
    openScreen(u"Tfrmcpro"_s, this);
    // The picked code is not checked here. The focus goes to the box, and Edit2Exit checks it when
    // the user leaves.
    Edit2->setText(TextoSelecionado);
    Edit2->setFocus();
}

void Tfrmrelcom::Edit2Exit() {
    const int code = positiveNumber(Edit2->text());
    if (code == 0) {
        lblproduto->clear();
        return;
    }
    Dataset& products = *dmvend->tblproduto;
    // tblproduto belongs to the shared data module. It is closed before its SQL is replaced, and
    // it stays open on this one product afterwards.
    products.close();
    products.setSql(u"select * from produtos where pro_codigo = :pro"_s);
    products.setParam(u"pro"_s, code);
    products.open();
    if (products.isEmpty()) {
        lblproduto->clear();
        dialogs().error(u"Produto não encontrado!"_s, u"Atenção!"_s);
        Edit2->setFocus();
        return;
    }
    lblproduto->setText(products.fieldByName(u"DESCRICAO"_s).asString());
}

PurchaseReportFilter Tfrmrelcom::filter() const {
    PurchaseReportFilter f;
    f.first = dateOf(JvDateEdit1);
    f.last = dateOf(JvDateEdit2);
    // An unset field and a zero are different things to the filter, so company is assigned just
    // when a row is chosen and its key is valid.
    if (dblempresa->currentIndex() >= 0 && dblempresa->keyValue().isValid()) f.company = dblempresa->keyValue().toInt();
    if (!Edit1->text().trimmed().isEmpty()) f.supplier = Edit1->text().trimmed().toInt();
    if (const int product = positiveNumber(Edit2->text())) f.product = product;
    return f;
}

void Tfrmrelcom::btnimprimirClick() {
    if (rbsintetico->isChecked()) {
        ImprimeSintetico();
        return;
    }
    // The filter is read once and used for both the title and the rows, so the two cannot disagree
    // about the company.
    const PurchaseReportFilter chosen = filter();
    Tfrmrelentr(*dmvend->juxdados, chosen, purchaseReportTitle(*dmvend->juxdados, chosen.company), shopToday())
        .preview(this);
}

// The text summary: printer set-up first; cancelled, nothing is printed.
void Tfrmrelcom::ImprimeSintetico() {
    const PurchaseReportFilter chosen = filter();
    TextReport report = purchaseSummaryReport();
    printPurchaseSummary(report, *dmvend->juxdados, chosen, purchaseReportTitle(*dmvend->juxdados, chosen.company),
                         shopToday());
    // The dialogue has to be in place before close, which is the call that receives the port.
    report.setPrintDialog([](TextPrintChoice& choice) { return chooseTextPrint(choice, u"Relação de Compras"_s); });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    report.close(port);
}
