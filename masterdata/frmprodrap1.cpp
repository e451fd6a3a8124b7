/*
 * Registers products one after another on the shared product dataset, without leaving the form in
 * between. Showing the form prepares an insert row with starting values and notes them as the
 * baseline; saving checks the row, posts it under a fresh code and puts the result in
 * TextoSelecionado; "Incluir" then starts the next row. Leaving compares the entry with that
 * baseline and cancels what is unsaved, since the dataset is held by dmvend and not by the form.
 */
#include "masterdata/frmprodrap1.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/productprices.h"
#include "masterdata/quickproduct.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& quickProduct() { return *dmvend->tblproduto; }

// A row already in insert is reused; in any other state a new one is begun. DATACAD gets the
// shop's date, and the empty QTime makes it midnight of that day.
void newRow() {
    Dataset& p = quickProduct();
    if (!p.isActive()) p.open();
    if (p.state() != Dataset::State::Insert) p.insert();
    p.fieldByName(u"DATACAD"_s).setValue(QDateTime(shopToday(), QTime()));
}

}  // namespace

Tfrmprodrap1::Tfrmprodrap1(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblproduto, this)) {
    setWindowTitle(u"Cadastro Rápido de Produto"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(520, 300);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto field = [&](const QString& name, const QString& caption, const QString& column, bool number = false) {
        auto* e = make<DBEdit>(this, name, source_, column);
        if (number) setDecimalPoint(*e, DecimalPoint::Comma);
        form->addRow(caption, e);
        return e;
    };
    edtdescricao = field(u"edtdescricao"_s, u"Descrição"_s, u"DESCRICAO"_s);
    setUpperCase(edtdescricao);
    edtpreco = field(u"edtpreco"_s, u"Preço de Venda"_s, u"PRECO"_s, true);
    cmbgrupo = make<DBLookupComboBox>(this, u"cmbgrupo"_s);
    cmbgrupo->setDataSource(source_);
    cmbgrupo->setDataField(u"GRU_CODIGO"_s);
    cmbgrupo->setListSource(new DataSource(dmvend->tblgrupo, this));
    cmbgrupo->setKeyField(u"CODIGO"_s);
    cmbgrupo->setListField(u"NOME"_s);
    form->addRow(u"Grupo "_s, cmbgrupo);
    edtbarras = field(u"edtbarras"_s, u"Cód. de Barras"_s, u"PRO_CODBARRAS"_s);
    edtreferencia = field(u"edtreferencia"_s, u"Referência"_s, u"REFERENCIA"_s);
    edtaliquota = field(u"edtaliquota"_s, u"Alíquota ICMS"_s, u"ALIQUOTA"_s, true);
    // This box is not bound to the dataset: its text reaches MARCA only in btngravarClick, which
    // is why the baseline takes it as a separate argument.
    cmbmarca = make<QComboBox>(this, u"cmbmarca"_s);
    cmbmarca->setEditable(true);
    form->addRow(u"Marca"_s, cmbmarca);
    lblcodigo = make<QLabel>(this, u"lblcodigo"_s, u"0"_s);
    form->addRow(u"Código"_s, lblcodigo);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"Gravar"_s);
    btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"Desistir"_s);
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, u"Incluir"_s);
    btnincluir->setEnabled(false);
    for (QPushButton* b : {btngravar, btndesistir, btnincluir}) buttons->addWidget(b);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmprodrap1::btngravarClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmprodrap1::btndesistirClick);
    setCloseOnEscape(*this);
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmprodrap1::btnincluirClick);
    auto* status = make<QStatusBar>(this, u"StatusBar1"_s);
    status->addWidget(new QLabel(u"Após gravar tecle F7 para associar código de barras"_s, this));
    layout->addWidget(status);
    edtbarras->installEventFilter(this);
}

void Tfrmprodrap1::FormShow() {
    Dataset& groups = *dmvend->tblgrupo;
    if (!groups.isActive()) groups.open();
    newRow();
    // The current row of the rate table supplies the starting ICMS rate; with that table closed or
    // empty, ALIQUOTA is left as it was.
    Dataset& rates = *dmvend->tblaliquota;
    if (rates.isActive() && !rates.isEmpty())
        quickProduct().fieldByName(u"ALIQUOTA"_s).setValue(rates.fieldByName(u"ALI_ICMS"_s).value());
    quickProduct().fieldByName(u"UNIDADE"_s).setValue(u"PC"_s);
    fillBrands();
    // Taken after the starting values are written, so that they do not count as changes made by
    // the user.
    start_.take(quickProduct(), cmbmarca->currentText());
    edtdescricao->setFocus();
}

// Clearing the box also wipes its text, and filling an empty box selects the first item. The text
// is therefore kept and put back: a typed "NOVA" remains even if no product has that brand yet,
// and an empty box stays empty.
void Tfrmprodrap1::fillBrands() {
    const QString typed = cmbmarca->currentText();
    cmbmarca->clear();
    cmbmarca->addItems(productBrands(*quickProduct().connection()));
    cmbmarca->setCurrentText(typed);
}

bool Tfrmprodrap1::FormCloseQuery() {
    return mayLeaveEntry(inEntry(quickProduct()), start_.changed(quickProduct(), cmbmarca->currentText()),
                         [] { quickProduct().cancel(); });
}

void Tfrmprodrap1::FormClose(CloseAction&) { quickProduct().cancel(); }

// Works only on a row in insert or edit, so another click once the row is posted does nothing. A
// new row loses its provisional code here, and the label shows the code that postQuickProduct
// returns.
void Tfrmprodrap1::btngravarClick() {
    Dataset& p = quickProduct();
    if (p.state() != Dataset::State::Insert && p.state() != Dataset::State::Edit) return;
    if (const std::optional<MissingProductData> missing = missingNameOrGroup(p)) {
        dialogs().message(missing->message);
        (missing->column == u"DESCRICAO"_s ? static_cast<QWidget*>(edtdescricao) : cmbgrupo)->setFocus();
        return;
    }
    if (!productPricesAccepted(p, {{u"PRECO"_s, edtpreco}})) return;
    p.fieldByName(u"UNIDADE"_s).setValue(u"UN"_s);
    p.fieldByName(u"PRO_FIXACOMPL"_s).setValue(u"N"_s);
    p.fieldByName(u"ATIVO"_s).setValue(u"N"_s);
    p.fieldByName(u"MATERIAPRIMA"_s).setValue(u"S"_s);
    p.fieldByName(u"MARCA"_s).setValue(cmbmarca->currentText());
    // The code is the next free one at the moment of saving.
    if (p.state() == Dataset::State::Insert) p.fieldByName(u"PRO_CODIGO"_s).clear();
    const int code = postQuickProduct(p);
    lblcodigo->setText(QString::number(code));
    TextoSelecionado = handedBackText(p);
    fillBrands();
    btnincluir->setEnabled(true);
    // The focus matters beyond convenience: FormKeyDown accepts F7 only while this button holds
    // it.
    btnincluir->setFocus();
}

void Tfrmprodrap1::btnincluirClick() {
    newRow();
    // A provisional number, the highest code plus one: 41 gives 42, and an empty table gives 1.
    // btngravarClick clears it again before posting. The baseline is taken afterwards, so the
    // number is not seen as a change.
    quickProduct()
        .fieldByName(u"PRO_CODIGO"_s)
        .setValue(quickProduct().connection()->value(u"select coalesce(max(pro_codigo), 0) + 1 from produtos"_s));
    start_.take(quickProduct(), cmbmarca->currentText());
    edtbarras->setFocus();
}

// Cancels before closing, so that FormCloseQuery no longer meets an open entry. The modal result
// ends a modal run; a form shown otherwise has to be closed explicitly.
void Tfrmprodrap1::btndesistirClick() {
    quickProduct().cancel();
    setModalResult(mrCancel);
    if (!isShowingModal()) close();
}

void Tfrmprodrap1::edtbarrasExit() {
    const QString barcode = quickProduct().fieldByName(u"PRO_CODBARRAS"_s).asString();
    if (barcode.isEmpty() || !quickProduct().isActive()) return;
    if (quickProduct()
            .connection()
            ->query(u"select pro_codbarras from produtos where pro_codbarras = :cod"_s, {{u"cod"_s, barcode}})
            .rows.isEmpty())
        return;
    dialogs().message(u"Este produto já foi cadastrado"_s);
    edtbarras->setFocus();
}

bool Tfrmprodrap1::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F7 && focusWidget() == btnincluir) {
        dispatchReportingErrors([this] {
            openScreen(u"Tfrmcodbar"_s, this);
            btnincluir->setFocus();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}

bool Tfrmprodrap1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtbarras && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup does not count as leaving the field.
        // Without this test the check's own message box, which takes the focus away from the
        // window, could set the check off again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            dispatchReportingErrors([this] {
                edtbarrasExit();
                return true;
            });
    }
    return Form::eventFilter(watched, event);
}
