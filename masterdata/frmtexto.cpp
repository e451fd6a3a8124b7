/*
 * Maintains the standard texts and also serves as a picker for them. The entry page and the list
 * page share the one dataset tbltexto through dts, so moving in the list also changes the record
 * on the entry page. Changing to the list page runs listShown, which sorts by description and
 * starts at the top. As a picker, the form answers its caller through Tag, CodigoCliFor and the
 * modal result.
 */
#include "masterdata/frmtexto.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/nextcode.h"
#include "masterdata/registersave.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& texts() { return *dmvend->tbltexto; }

}  // namespace

Tfrmtexto::Tfrmtexto(QWidget* parent) : Tfrmpai(parent) {
    setWindowTitle(u"Cadastro de Textos"_s);
    setCloseOnEscape(*this);
    resize(820, 560);
    texts().defineField(u"TEX_DESCRICAO"_s).setCharCase(CharCase::Upper);
    dts->setDataset(&texts());
    auto* form = new QFormLayout(Ficha);
    edtdescricao = make<DBEdit>(Ficha, u"edtdescricao"_s, dts, u"TEX_DESCRICAO"_s);
    form->addRow(u"Descrição"_s, edtdescricao);
    memtexto = make<DBMemo>(Ficha, u"memtexto"_s, dts, u"TEX_TEXTO"_s);
    form->addRow(u"Texto"_s, memtexto);

    Lista = make<QWidget>(this, u"Lista"_s);
    PageControl1->addTab(Lista, u"Lista de Textos"_s);
    auto* list = new QVBoxLayout(Lista);
    auto* search = new QHBoxLayout;
    list->addLayout(search);
    auto* label = new QLabel(u"Descrição"_s, Lista);
    search->addWidget(label);
    edtpesquisa = make<QLineEdit>(Lista, u"edtpesquisa"_s);
    label->setBuddy(edtpesquisa);
    setUpperCase(edtpesquisa);
    search->addWidget(edtpesquisa, 1);
    connectHandler(edtpesquisa, &QLineEdit::textChanged, this, &Tfrmtexto::edtpesquisaChange);
    DBGrid1 = make<DBGrid>(Lista, u"DBGrid1"_s, dts);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setOrderOnTitleClick(false);
    DBGrid1->setColumns({{u"TEX_CODIGO"_s, u"Código"_s, 80}, {u"TEX_DESCRICAO"_s, u"Descrição"_s, 500}});
    connectHandler(DBGrid1, &DBGrid::titleClicked, this, &Tfrmtexto::DBGrid1TitleClick);
    list->addWidget(DBGrid1, 1);
    // Qt emits currentChanged only when the page really changes. FormShow therefore sets the focus
    // itself, for the case that the list page is already in front.
    connectHandler(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (PageControl1->widget(page) == Lista) listShown();
    });
}

// Tag has to be set before the form is shown, as it is what decides the page that opens.
void Tfrmtexto::FormShow() {
    Tfrmpai::FormShow();
    if (Tag == 1) {
        edtpesquisa->setEnabled(true);
        PageControl1->setCurrentWidget(Lista);
        edtpesquisa->setFocus();
    } else {
        PageControl1->setCurrentIndex(0);
    }
}

// With 7 as the highest stored code the field shows 8; on an empty table coalesce turns the null
// maximum into 0, so it shows 1.
void Tfrmtexto::btnincluirClick() {
    Tfrmpai::btnincluirClick();
    // Shown now; saved under the next free code.
    texts()
        .fieldByName(u"TEX_CODIGO"_s)
        .setValue(texts().connection()->value(u"select coalesce(max(tex_codigo), 0) + 1 from texto"_s).toInt());
    edtdescricao->setFocus();
}

void Tfrmtexto::btnalterarClick() {
    Tfrmpai::btnalterarClick();
    edtdescricao->setFocus();
}

void Tfrmtexto::btngravarClick() { saveWithNextCode(*this, {u"TEXTO"_s, u"TEX_CODIGO"_s, {}, {}}); }

void Tfrmtexto::btnprocurarClick() {
    // Runs before the page changes, because the change triggers listShown, which sorts the dataset
    // again and moves to its first record.
    btncancelarClick();
    PageControl1->setCurrentWidget(Lista);
}

// Remembers the current text by its code rather than its position, since the position means
// nothing after sorting. On a closed or empty dataset the remembered value stays null and no
// record is looked for.
void Tfrmtexto::reorder(const QString& field) {
    Dataset& t = texts();
    const QVariant current = t.isActive() && !t.isEmpty() ? t.fieldByName(u"TEX_CODIGO"_s).value() : QVariant();
    t.setOrder({field});
    if (!current.isNull()) t.locate(u"TEX_CODIGO"_s, current);
}

void Tfrmtexto::listShown() {
    Dataset& t = texts();
    if (!t.isActive()) t.open();
    t.setOrder({u"TEX_DESCRICAO"_s});
    t.first();
    edtpesquisa->setEnabled(true);
    edtpesquisa->setFocus();
}

// Clearing the box leaves the current record where it is, and nothing is searched while the
// dataset is closed.
void Tfrmtexto::edtpesquisaChange(const QString& text) {
    if (!text.isEmpty() && texts().isActive()) texts().locate(u"TEX_DESCRICAO"_s, text, {false, true});
}

// Any title other than the code column sorts by description.
void Tfrmtexto::DBGrid1TitleClick(const QString& field) {
    reorder(field == u"TEX_CODIGO" ? u"TEX_CODIGO"_s : u"TEX_DESCRICAO"_s);
}

// Returns true for the keys it has dealt with, so the base class does not act on them as well; the
// rest go on to Tfrmpai.
bool Tfrmtexto::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    const bool inList = focusWidget() == edtpesquisa || focusWidget() == DBGrid1;
    // An empty list fails this test, so Enter cannot hand back a code when there is no text. The
    // code is read before closing, and Tag 2 tells the caller that a choice was made.
    if (inList && Tag == 1 && (key == Qt::Key_Return || key == Qt::Key_Enter) && !texts().isEmpty()) {
        CodigoCliFor = texts().fieldByName(u"TEX_CODIGO"_s).asInteger();
        Tag = 2;
        setModalResult(mrOk);
        close();
        return true;
    }
    // Code 0 means that nothing was chosen; Tag stays 1 here.
    if (inList && Tag == 1 && key == Qt::Key_Escape) {
        CodigoCliFor = 0;
        setModalResult(mrCancel);
        close();
        return true;
    }
    // The arrows move through the list while the cursor stays in the search box, with any Tag. In
    // the grid itself they are left to the base class.
    if (focusWidget() == edtpesquisa && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (key == Qt::Key_Up) texts().prior();
        else texts().next();
        return true;
    }
    return Tfrmpai::FormKeyDown(event);
}
