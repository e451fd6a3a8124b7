/*
 * Provides the common part of a window that sends a month's note files: the month and company
 * fields, the buttons and the status bar. The constructor creates the widgets, but they are laid
 * out only when finishLayout is called. The company chosen in the list moves the current row of
 * the shared dmvend->tblempresa, and company() and conf() read from that row, so anything else
 * that moves it changes their answers.
 */
#include "nfe/screens/accountantexportform.h"

#include "app/datamodule.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AccountantExportForm::AccountantExportForm(QWidget* parent) : Form(parent), fields_(new QWidget(this)), rows_(fields_) {
    setWindowTitle(u"Enviar arquivos de notas para contabilidade"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    edtmes = make<MaskEdit>(fields_, u"edtmes"_s, u"99/9999;1; "_s);
    // Room for one digit more than the mask holds, plus 16 pixels.
    edtmes->setMaximumWidth(edtmes->fontMetrics().horizontalAdvance(u"00/00000"_s) + 16);
    dblempresa = make<LookupBox>(fields_, u"dblempresa"_s);
    dblempresa->setMinimumWidth(320);
    rows_.row(u"&Mes/Ano"_s, edtmes);
    rows_.row(u"Em&presa"_s, dblempresa);
    btnenviar = make<QPushButton>(this, u"btnenviar"_s, u"&Enviar"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);

    // Keeps the dataset on the chosen company; with no key the row stays where it was.
    connect(dblempresa, &QComboBox::currentIndexChanged, this, [this] {
        if (dblempresa->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    });
    connect(dblempresa, &LookupBox::left, this, [this] {
        // Opening the list's popup is no leaving.
        if (!dblempresa->view()->isVisible()) dblempresaExit();
    });
    connect(btnenviar, &QPushButton::clicked, this, [this] { btnenviarClick(); });
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
}

// Call this once, after the window's own fields exist: a widget accepts a single layout.
// `lastField` is the field that Tab leaves for the send button, and `below` may be null.
void AccountantExportForm::finishLayout(QWidget* lastField, QWidget* below) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnenviar);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    if (below) layout->addWidget(below);
    // The stretch takes the spare height, keeping the buttons and status bar at the bottom.
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setTabOrder(lastField, btnenviar);
    setTabOrder(btnenviar, btnsair);
}

// The companies are loaded again each time this runs, and the first one is selected if there is
// any.
void AccountantExportForm::FormShow() {
    Dataset& companies = *dmvend->tblempresa;
    if (!companies.isActive()) companies.open();
    companies.first();
    dblempresa->fill(companies, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    if (dblempresa->count() > 0) dblempresa->setCurrentIndex(0);
    edtmes->setFocus();
}

void AccountantExportForm::dblempresaExit() {
    if (!dblempresa->key()) return;
    // The row is located again before conf(), which looks up the settings of the current row and
    // not of the list's key.
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    if (conf().found()) return;
    dialogs().ask(u"Falta configuração da nota fiscal eletrônica!"_s, u"Atenção"_s, DialogButtons::Ok,
                  DialogIcon::Error);
    // Focus goes back to the list after the message closes, so the operator can pick a company
    // that has settings.
    dblempresa->setFocus();
}

// The result holds its own strings, so it does not follow the dataset to another row.
ExportCompany AccountantExportForm::company() const { return ExportCompany::current(*dmvend->tblempresa); }

// Queries the database on each call, so settings saved meanwhile are seen.
DocumentRow AccountantExportForm::conf() const {
    return confNFeRow(*dmvend->zsqlite, dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).value());
}

void AccountantExportForm::showStatus(const QString& text) {
    if (text.isEmpty()) StatusBar1->clearMessage();
    else StatusBar1->showMessage(text);
    // Paints at once, without waiting for the event loop, so the text shows even when the caller
    // goes straight on with long work.
    StatusBar1->repaint();
}
