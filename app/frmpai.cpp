#include "app/frmpai.h"

#include "app/errorlog.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/dialogs.h"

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

Tfrmpai::Tfrmpai(QWidget* parent)
    : Form(parent),
      Panel1(new QWidget(this)),
      DBText1(new DBText(Panel1)),
      DBNavigator1(new DBNavigator(Panel1)),
      PageControl1(new QTabWidget(this)),
      Ficha(new QWidget),
      btnincluir(new QPushButton(QStringLiteral("Incluir"), this)),
      btngravar(new QPushButton(QStringLiteral("Gravar"), this)),
      btnexcluir(new QPushButton(QStringLiteral("Excluir"), this)),
      btnprocurar(new QPushButton(QStringLiteral("Procurar"), this)),
      btncancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      btnalterar(new QPushButton(QStringLiteral("Alterar"), this)),
      BitBtn1(new QPushButton(QStringLiteral("Sair"), this)),
      StatusBar1(new QStatusBar(this)),
      dts(new DataSource(nullptr, this)) {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Ficha->setObjectName(QStringLiteral("Ficha"));
    btnincluir->setObjectName(QStringLiteral("btnincluir"));
    btngravar->setObjectName(QStringLiteral("btngravar"));
    btnexcluir->setObjectName(QStringLiteral("btnexcluir"));
    btnprocurar->setObjectName(QStringLiteral("btnprocurar"));
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    btnalterar->setObjectName(QStringLiteral("btnalterar"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    dts->setObjectName(QStringLiteral("dts"));

    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(DBText1, 1);
    top->addWidget(DBNavigator1);
    DBNavigator1->setDataSource(dts);
    PageControl1->addTab(Ficha, QStringLiteral("Principal"));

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
        if (dts->dataset() && dts->state() != Dataset::State::Browse && dts->state() != Dataset::State::Inactive)
            dts->dataset()->cancel();
    });
    connect(btnincluir, &QPushButton::clicked, this, [this] { run([this] { btnincluirClick(); }); });
    connect(btnalterar, &QPushButton::clicked, this, [this] { run([this] { btnalterarClick(); }); });
    connect(btngravar, &QPushButton::clicked, this, [this] { run([this] { btngravarClick(); }); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { run([this] { btncancelarClick(); }); });
    connect(btnexcluir, &QPushButton::clicked, this, [this] { run([this] { btnexcluirClick(); }); });
    connect(btnprocurar, &QPushButton::clicked, this, [this] { run([this] { btnprocurarClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    dtsStateChange();
}

Dataset& Tfrmpai::dataset() const { return *dts->dataset(); }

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
    if (!dataset().isActive()) {
        dataset().open();
        dataset().first();
    }
    DesabilitarCampos();
    placeButtonsAfterThePages();
}

// Descendants add their data controls after the buttons exist; Enter and Tab
// still go from the last of them on to the buttons.
void Tfrmpai::placeButtonsAfterThePages() {
    QWidget* last = nullptr;
    for (QWidget* w = PageControl1->nextInFocusChain(); w != PageControl1; w = w->nextInFocusChain())
        if (PageControl1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) last = w;
    if (!last) return;
    for (QWidget* button : {btnincluir, btngravar, btnexcluir, btnprocurar, btncancelar, btnalterar, BitBtn1}) {
        setTabOrder(last, button);
        last = button;
    }
}

void Tfrmpai::dtsStateChange() {
    const Dataset::State state = dts->state();
    const bool browsing = state == Dataset::State::Browse;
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
    const Answer answer = dialogs().ask(QStringLiteral("Deseja gravar este registro?"), QStringLiteral("Confirmação"),
                                        DialogButtons::YesNo, DialogIcon::Question);
    if (answer == Answer::Yes) dataset().post();   // a refused post stays in edit, controls as they were
    else dataset().cancel();
    DesabilitarCampos();
}

void Tfrmpai::btncancelarClick() {
    PageControl1->setCurrentIndex(0);
    dataset().cancel();
    DesabilitarCampos();
}

void Tfrmpai::btnexcluirClick() {
    if (dataset().isEmpty()) {
        dialogs().message(QStringLiteral("Não há registro a ser excluído!"));
        return;
    }
    if (dialogs().ask(QStringLiteral("Deseja realmente excluir este registro?"), QStringLiteral("Confirmação"),
                      DialogButtons::YesNo, DialogIcon::Question) == Answer::Yes)
        dataset().deleteRecord();
}

void Tfrmpai::BitBtn1Click() { close(); }

void Tfrmpai::HabilitarCampos() { setDataControlsEnabled(true); }

void Tfrmpai::DesabilitarCampos() { setDataControlsEnabled(false); }

// Single-line edits (data-aware or not), date edits, memos and lookup combos;
// the editors inside spin boxes and combos follow their owners.
void Tfrmpai::setDataControlsEnabled(bool enabled) {
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        QWidget* owner = edit->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)) continue;
        edit->setEnabled(enabled);
    }
    for (QDateEdit* edit : findChildren<QDateEdit*>()) edit->setEnabled(enabled);
    for (DBMemo* memo : findChildren<DBMemo*>()) memo->setEnabled(enabled);
    for (DBLookupComboBox* combo : findChildren<DBLookupComboBox*>()) combo->setEnabled(enabled);
}
