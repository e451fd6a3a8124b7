/*
 * Drives the editing cycle of one record in a register form. A button click goes through run() to
 * a virtual handler that changes the dataset; dts signals the new state and dtsStateChange()
 * switches the buttons to match. The input fields are not tied to that signal: the handlers open
 * and lock them through HabilitarCampos() and DesabilitarCampos(). A descendant has to give dts a
 * dataset before the form is shown, because FormShow() uses it unchecked.
 */
#include "app/frmpai.h"

#include "platform/ui/errorlog.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

Tfrmpai::Tfrmpai(QWidget* parent)
    : Form(parent), Panel1(new QWidget(this)), DBText1(new DBText(Panel1)), DBNavigator1(new DBNavigator(Panel1)),
      PageControl1(new QTabWidget(this)), Ficha(new QWidget), btnincluir(new QPushButton(u"Incluir"_s, this)),
      btngravar(new QPushButton(u"Gravar"_s, this)), btnexcluir(new QPushButton(u"Excluir"_s, this)),
      btnprocurar(new QPushButton(u"Procurar"_s, this)), btncancelar(new QPushButton(u"Cancelar"_s, this)),
      btnalterar(new QPushButton(u"Alterar"_s, this)), BitBtn1(new QPushButton(u"Sair"_s, this)),
      StatusBar1(new QStatusBar(this)), dts(new DataSource(nullptr, this)) {
    Panel1->setObjectName(u"Panel1"_s);
    DBText1->setObjectName(u"DBText1"_s);
    DBNavigator1->setObjectName(u"DBNavigator1"_s);
    PageControl1->setObjectName(u"PageControl1"_s);
    Ficha->setObjectName(u"Ficha"_s);
    btnincluir->setObjectName(u"btnincluir"_s);
    btngravar->setObjectName(u"btngravar"_s);
    btnexcluir->setObjectName(u"btnexcluir"_s);
    btnprocurar->setObjectName(u"btnprocurar"_s);
    btncancelar->setObjectName(u"btncancelar"_s);
    btnalterar->setObjectName(u"btnalterar"_s);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    dts->setObjectName(u"dts"_s);

    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(DBText1, 1);
    top->addWidget(DBNavigator1);
    DBNavigator1->setDataSource(dts);
    PageControl1->addTab(Ficha, u"Principal"_s);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnincluir, btngravar, btnexcluir, btnprocurar, btncancelar, btnalterar, BitBtn1})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    setKeyPreview(true);
    setEnterAsTab(true);

    connect(dts, &DataSource::stateChanged, this, [this] { dtsStateChange(); });
    connect(dts, &DataSource::datasetChanged, this, [this] { dtsStateChange(); });
    // Moving with the navigator discards a pending edit.
    connect(DBNavigator1, &DBNavigator::beforeAction, this, [this] {
        // dts starts without a dataset, so that is tested first. Browse and Inactive hold no row
        // being typed, so plain browsing cancels nothing.
        if (dts->dataset() && dts->state() != Dataset::State::Browse && dts->state() != Dataset::State::Inactive)
            dts->dataset()->cancel();
    });
    // The lambdas call virtual handlers at click time, so a descendant's replacement runs, and
    // run() covers what it throws as well.
    connect(btnincluir, &QPushButton::clicked, this, [this] { run([this] { btnincluirClick(); }); });
    connect(btnalterar, &QPushButton::clicked, this, [this] { run([this] { btnalterarClick(); }); });
    connect(btngravar, &QPushButton::clicked, this, [this] { run([this] { btngravarClick(); }); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { run([this] { btncancelarClick(); }); });
    connect(btnexcluir, &QPushButton::clicked, this, [this] { run([this] { btnexcluirClick(); }); });
    connect(btnprocurar, &QPushButton::clicked, this, [this] { run([this] { btnprocurarClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // During construction this virtual call reaches the version of this class, not a descendant's.
    dtsStateChange();
}

Dataset& Tfrmpai::dataset() const { return *dts->dataset(); }

// A throw skips the remaining steps of the handler. When post() throws in btngravarClick(),
// DesabilitarCampos() is not reached, so the fields stay open for correction. Exceptions not
// derived from std::exception pass through.
void Tfrmpai::run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        appendErrorLog(text);
        dialogs().error(text);
    }
}

void Tfrmpai::FormShow() {
    // A register: a save over another terminal's change is told.
    dataset().setChangeCheck(true);
    // A dataset opened beforehand keeps its current row; one opened here starts on the first.
    if (!dataset().isActive()) {
        dataset().open();
        dataset().first();
    }
    DesabilitarCampos();
    placeButtonsAfterThePages();
}

bool Tfrmpai::FormCloseQuery() {
    // Without a dataset the form closes at once, and dataset() is not called on a null pointer.
    // btncancelarClick() is virtual, so a descendant's cancel is the one handed over.
    return !dts->dataset() || mayLeaveEntry(dataset(), [this] { btncancelarClick(); });
}

// Descendants add their data controls after the buttons exist; Enter and Tab
// still go from the last of them on to the buttons.
void Tfrmpai::placeButtonsAfterThePages() {
    QWidget* last = nullptr;
    // Goes once round the focus chain, which is a ring, and keeps the last widget inside the pages
    // that accepts Tab. Fields just locked by FormShow() still count, since the focus policy does
    // not depend on being enabled.
    for (QWidget* w = PageControl1->nextInFocusChain(); w != PageControl1; w = w->nextInFocusChain())
        if (PageControl1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) last = w;
    if (!last) return;
    for (QWidget* button : {btnincluir, btngravar, btnexcluir, btnprocurar, btncancelar, btnalterar, BitBtn1}) {
        // Each button becomes the anchor of the next: last field, btnincluir, btngravar and so on
        // to BitBtn1.
        setTabOrder(last, button);
        last = button;
    }
}

void Tfrmpai::dtsStateChange() {
    const Dataset::State state = dts->state();
    const bool browsing = state == Dataset::State::Browse;
    // In Browse only save and cancel are off; Inactive also turns delete off; in the other states
    // only save and cancel are on. BitBtn1 is not touched.
    const bool idle = browsing || state == Dataset::State::Inactive;
    btnincluir->setEnabled(idle);
    btnalterar->setEnabled(idle);
    btnprocurar->setEnabled(idle);
    btngravar->setEnabled(!idle);
    btncancelar->setEnabled(!idle);
    btnexcluir->setEnabled(browsing);
}

void Tfrmpai::btnincluirClick() {
    PageControl1->setCurrentIndex(0);
    HabilitarCampos();
    dataset().append();
}

void Tfrmpai::btnalterarClick() {
    PageControl1->setCurrentIndex(0);
    HabilitarCampos();
    dataset().edit();
}

void Tfrmpai::btngravarClick() {
    Tag = 0;
    const Answer answer =
        dialogs().ask(u"Deseja gravar este registro?"_s, u"Confirmação"_s, DialogButtons::YesNo, DialogIcon::Question);
    // Any answer other than Yes discards the typed changes instead of returning to them.
    if (answer == Answer::Yes) dataset().post();  // a refused post stays in edit, controls as they were
    else dataset().cancel();
    DesabilitarCampos();
}

void Tfrmpai::btncancelarClick() {
    PageControl1->setCurrentIndex(0);
    dataset().cancel();
    DesabilitarCampos();
}

void Tfrmpai::btnexcluirClick() {
    // btnexcluir is enabled in Browse even when there are no rows, so the empty case is caught
    // here, before the question.
    if (dataset().isEmpty()) {
        dialogs().message(u"Não há registro a ser excluído!"_s);
        return;
    }
    if (dialogs().confirmDeletion(u"Deseja realmente excluir este registro?"_s)) dataset().deleteRecord();
}

void Tfrmpai::BitBtn1Click() { close(); }

void Tfrmpai::HabilitarCampos() { setDataControlsEnabled(true); }

void Tfrmpai::DesabilitarCampos() { setDataControlsEnabled(false); }

// Single-line edits (data-aware or not), date edits, memos and lookup combos;
// the editors inside spin boxes and combos follow their owners.
void Tfrmpai::setDataControlsEnabled(bool enabled) {
    // Searches the whole form at every depth, not just Ficha. The inner editor of a QDateEdit is
    // skipped here and follows its owner in the next loop; a numeric spin box or a combo that is
    // not a DBLookupComboBox keeps its state.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        QWidget* owner = edit->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)) continue;
        edit->setEnabled(enabled);
    }
    for (QDateEdit* edit : findChildren<QDateEdit*>()) edit->setEnabled(enabled);
    for (DBMemo* memo : findChildren<DBMemo*>()) memo->setEnabled(enabled);
    for (DBLookupComboBox* combo : findChildren<DBLookupComboBox*>()) combo->setEnabled(enabled);
}
