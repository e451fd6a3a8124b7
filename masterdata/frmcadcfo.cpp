/*
 * Edits one CFOP at a time on the shared tblcfo, moving between an idle state with the dataset
 * closed and an open one with a row in edit or insert. Leaving the code box or coming back from
 * the lookup leads to openCode, which chooses between edit and insert by locating the code.
 * Saving, deleting and giving up a row lead back to idle. `open_` tells the handlers which state
 * holds, and Tag 2 means that a code chosen elsewhere waits in TextoSelecionado.
 */
#include "masterdata/frmcadcfo.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/registerrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& cfops() { return *dmvend->tblcfo; }

}  // namespace

Tfrmcadcfo::Tfrmcadcfo(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblcfo, this)) {
    setWindowTitle(u"Cadastro de CFOP"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(620, 420);
    for (const char* column : {"CFO_DESCRICAO", "CFO_CONTRAUF"})
        cfops().defineField(QLatin1String(column)).setCharCase(CharCase::Upper);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // A plain line edit, not bound to the dataset, so a code can be typed while tblcfo is closed.
    // btngravarClick has to write it to CFO_CODIGO itself.
    edtcodigo = make<QLineEdit>(this, u"edtcodigo"_s);
    edtcodigo->setMaxLength(7);
    form->addRow(u"Código"_s, edtcodigo);
    edtdescricao = make<DBEdit>(this, u"edtdescricao"_s, source_, u"CFO_DESCRICAO"_s);
    edtdescricao->setMaxLength(30);
    form->addRow(u"Descrição"_s, edtdescricao);
    // Captions and values pair up by position, so both lists must keep the same length and order:
    // "Saída Forn.", the fourth caption, stands for D in CFO_TIPO.
    const auto radio = [&](const QString& name, const QString& title, const QString& column,
                           const QStringList& captions, const QStringList& values) {
        auto* group = make<DBRadioGroup>(this, name, source_, column);
        group->setTitle(title);
        group->setItems(captions, values);
        group->setColumns(int(captions.size()));
        form->addRow(group);
        return group;
    };
    rgtipo = radio(u"rgtipo"_s, u" Tipo "_s, u"CFO_TIPO"_s,
                   {u"Entr. Forn."_s, u"Saída Cliente"_s, u"Entr. Cliente"_s, u"Saída Forn."_s},
                   {u"E"_s, u"S"_s, u"R"_s, u"D"_s});
    rgreceber = radio(u"rgreceber"_s, u"Gerar Recebimento"_s, u"CFO_RECEBER"_s, {u"Sim"_s, u"Não"_s}, {u"S"_s, u"N"_s});
    rgfrete = radio(u"rgfrete"_s, u"Conhecimento de Frete"_s, u"CFO_FRETE"_s, {u"Sim"_s, u"Não"_s}, {u"S"_s, u"N"_s});
    rgimposto = radio(u"rgimposto"_s, u"Calcula Imposto"_s, u"CFO_IMPOSTO"_s, {u"Sim"_s, u"Não"_s}, {u"S"_s, u"N"_s});
    edtcontrauf = make<DBEdit>(this, u"edtcontrauf"_s, source_, u"CFO_CONTRAUF"_s);
    edtcontrauf->setMaxLength(7);
    form->addRow(u"Fora do Estado"_s, edtcontrauf);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"&Procurar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* button : {btngravar, btnprocurar, btnexcluir, btnsair}) buttons->addWidget(button);
    StatusBar1 = make<QLabel>(this, u"StatusBar1"_s);
    StatusBar1->setFrameShape(QFrame::Panel);
    layout->addWidget(StatusBar1);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmcadcfo::btngravarClick);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmcadcfo::btnprocurarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmcadcfo::btnexcluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    // The application's signal reports focus moves in its other windows too, hence the filter at
    // the top of the slot. It is used because edtcodigoExit must know where the focus went, not
    // only that it left.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmcadcfo::focusChanged);
    // Comes last, since idle touches the edits, buttons and status line built above.
    idle();
}

// Closes the dataset and drops `open_`, so the next code is looked up afresh. The code box keeps
// its text here: a save clears it afterwards, a deletion leaves it standing.
void Tfrmcadcfo::idle() {
    open_ = false;
    cfops().close();
    edtdescricao->clear();
    btnexcluir->setText(u"&Excluir"_s);
    btnexcluir->setEnabled(false);
    btnprocurar->setEnabled(true);
    btnsair->setEnabled(true);
    StatusBar1->setText(u"F5 - Procurar CFOP"_s);
}

void Tfrmcadcfo::FormActivate() {
    // With no choice waiting, activation only puts the cursor on the code, and not even that while
    // a CFOP is open, so the operator stays in the box being filled.
    if (Tag != 2) {
        if (!open_) edtcodigo->setFocus();
        return;
    }
    // Acted on once: a later activation neither reloads the code nor drops
    // changes not saved yet.
    Tag = 0;
    // A lookup left without a choice hands back an empty text, and the code box is then emptied
    // too.
    edtcodigo->setText(TextoSelecionado);
    if (TextoSelecionado.isEmpty()) {
        edtcodigo->setFocus();
        return;
    }
    openCode(false);
}

// Leaves tblcfo in edit on the row with this code, or in insert when there is none, and sets the
// buttons to match. A text that is not a whole number, an empty one included, returns with nothing
// opened: "5102" passes, "5.102" does not. A new row gets type E, receivables S and freight N only
// with `defaults`; a code coming from the lookup goes without them.
void Tfrmcadcfo::openCode(bool defaults) {
    const QString code = edtcodigo->text().trimmed();
    bool whole = false;
    code.toLongLong(&whole);
    if (!whole) return;
    Dataset& c = cfops();
    if (!c.isActive()) c.open();
    // A row still in edit or insert is given up before the order is set and the code searched for.
    if (c.state() != Dataset::State::Browse) c.cancel();
    c.setOrder({u"CFO_CODIGO"_s});
    if (c.locate(u"CFO_CODIGO"_s, code)) {
        // The stored code replaces the typed one, because the save writes this box back into
        // CFO_CODIGO.
        edtcodigo->setText(c.fieldByName(u"CFO_CODIGO"_s).asString());
        c.edit();
        btnexcluir->setText(u"&Excluir"_s);
        StatusBar1->setText(u"Alterando CFOP"_s);
    } else {
        c.append();
        if (defaults) {
            c.fieldByName(u"CFO_TIPO"_s).setValue(u"E"_s);
            c.fieldByName(u"CFO_RECEBER"_s).setValue(u"S"_s);
            c.fieldByName(u"CFO_FRETE"_s).setValue(u"N"_s);
        }
        // The same button gives up a row not saved yet. btnexcluirClick tells the two uses apart
        // by the dataset state, not by this caption.
        btnexcluir->setText(u"&Cancelar"_s);
        StatusBar1->setText(u"Cadastrando novo CFOP"_s);
    }
    open_ = true;
    btnexcluir->setEnabled(true);
    btnprocurar->setEnabled(false);
    edtdescricao->setFocus();
}

// "&Sair" stays enabled while a CFOP is open: it leaves after asking whether
// to discard the changes.
bool Tfrmcadcfo::FormCloseQuery() {
    return mayLeaveEntry(cfops(), [this] {
        // Cancelled before idle closes the dataset, so a pending row is dropped explicitly and not
        // left to the close.
        cfops().cancel();
        idle();
    });
}

// Both callers use this for its message and the focus it puts back on the code box, and ignore the
// result.
bool Tfrmcadcfo::requireCode() {
    if (!edtcodigo->text().trimmed().isEmpty()) return true;
    dialogs().message(u"Fornecer o código do CFOP"_s);
    edtcodigo->setFocus();
    return false;
}

void Tfrmcadcfo::edtcodigoExit(bool towardsData) {
    if (edtcodigo->text().trimmed().isEmpty()) {
        // A missing code is complained about only on the way to the data, so the operator can
        // still go to the buttons, to search or to leave.
        if (towardsData) requireCode();
        return;
    }
    // While a CFOP is open a changed text is not looked up; it becomes the code of the open row
    // when that is saved.
    if (!open_) openCode(true);
}

void Tfrmcadcfo::btngravarClick() {
    if (!open_) return;
    Dataset& c = cfops();
    // Written just before the post, as the box is not bound. If the post throws, the form does not
    // go idle and `open_` stays set.
    c.fieldByName(u"CFO_CODIGO"_s).setValue(edtcodigo->text().trimmed());
    c.post();
    Tag = 0;
    idle();
    edtcodigo->clear();
    edtcodigo->setFocus();
}

void Tfrmcadcfo::btnprocurarClick() {
    // Modal over this register, which is modal itself; the choice comes back on return.
    Tag = 2;
    openScreen(u"TFRMCFO"_s, this);
    // An activation on return has already taken the choice and reset Tag to 0. This call covers a
    // return that brought no activation.
    if (Tag == 2) FormActivate();
}

void Tfrmcadcfo::btnexcluirClick() {
    if (!open_) return;
    Dataset& c = cfops();
    // Read before the cancel below, after which a new row and an existing one look alike.
    const bool existing = c.state() == Dataset::State::Edit;
    if (existing) {
        const QString code = c.fieldByName(u"CFO_CODIGO"_s).asString();
        if (cfopInUse(*c.connection(), code)) {
            dialogs().warning(u"Este CFOP não pode ser excluído: há documentos, produtos ou empresas que o usam."_s,
                              u"Atenção"_s);
            return;
        }
        if (!dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) return;
    }
    // The row leaves edit before it is deleted. For a new row the cancel is the whole job, done
    // without a question.
    c.cancel();
    if (existing) c.deleteRecord();
    Tag = 0;
    idle();
    edtcodigo->setFocus();
}

void Tfrmcadcfo::focusChanged(QWidget* old, QWidget* now) {
    // A window just closed can still be handed the focus by the window
    // manager: nothing is left or entered there any more.
    if (!now || !isVisible() || !isAncestorOf(now)) return;
    dispatchReportingErrors([&] {
        // The first test takes precedence, so moving from an empty code box straight to the
        // description asks for the code once, not twice.
        if (old == edtcodigo) edtcodigoExit(now == edtdescricao || rgtipo->isAncestorOf(now));
        else if ((now == edtdescricao || now == edtcontrauf) && !open_) requireCode();
        return true;
    });
}

bool Tfrmcadcfo::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F5 && focusWidget() == edtcodigo) {
        dispatchReportingErrors([this] {
            btnprocurarClick();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}
