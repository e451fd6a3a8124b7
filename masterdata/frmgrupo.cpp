/*
 * Maintains product groups in the data module's tblgrupo dataset, with a grid for choosing a row
 * beside the boxes that edit it. btnincluir starts a new group or, once its caption is
 * SaveCaption, calls save(), which posts or cancels. The stock and service boxes are not bound to
 * the row: showUnboundBoxes fills them from it and save() writes them back. setBrowsing,
 * startEditing and lockFields move the form between browsing and entry. F7 on the grid adjusts the
 * prices of the group's products, and a double click on the picture label loads an image into a
 * row in entry.
 */
#include "masterdata/frmgrupo.h"

#include "app/datamodule.h"
#include "masterdata/groupprices.h"
#include "masterdata/registercaptions.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& groups() { return *dmvend->tblgrupo; }

}  // namespace

Tfrmgrupo::Tfrmgrupo(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblgrupo, this)) {
    setWindowTitle(u"Cadastro de Grupos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(760, 560);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    auto* form = new QFormLayout;
    left->addLayout(form);
    edtcodigo = make<DBEdit>(this, u"edtcodigo"_s, source_, u"CODIGO"_s);
    edtcodigo->setDataReadOnly(true);
    form->addRow(u"Código"_s, edtcodigo);
    edtnome = make<DBEdit>(this, u"edtnome"_s, source_, u"NOME"_s);
    edtnome->setMaxLength(30);
    // textEdited comes from the user's typing and not from setText, so replacing the text here
    // does not call this handler again.
    connect(edtnome, &QLineEdit::textEdited, edtnome, [this](const QString& text) {
        if (text != text.toUpper()) edtnome->setText(text.toUpper());
    });
    form->addRow(u"Nome"_s, edtnome);
    chkestoque = make<QCheckBox>(this, u"chkestoque"_s, u"Não Controla Estoque"_s);
    chkservico = make<QCheckBox>(this, u"chkservico"_s, u"Serviços"_s);
    chkfixatexto = make<DBCheckBox>(this, u"chkfixatexto"_s, source_, u"GRU_FIXATEXTO"_s);
    chkfixatexto->setText(u"Fixa Texto na nota"_s);
    chkfixatexto->setValueChecked(u"S"_s);
    rgproprio = make<DBRadioGroup>(this, u"rgproprio"_s);
    rgproprio->setTitle(u"Paga Comissão"_s);
    rgproprio->setDataSource(source_);
    rgproprio->setDataField(u"PROPRIO"_s);
    rgproprio->setItems({u"Sim"_s, u"Não"_s}, {u"S"_s, u"N"_s});
    // The casts give the braced list a single element type; pointers to different classes would
    // not deduce one.
    for (QWidget* box : {static_cast<QWidget*>(chkestoque), static_cast<QWidget*>(chkservico),
                         static_cast<QWidget*>(chkfixatexto), static_cast<QWidget*>(rgproprio)})
        form->addRow(box);
    imgtexto = make<QLabel>(this, u"imgtexto"_s);
    imgtexto->setMinimumSize(200, 120);
    imgtexto->setFrameShape(QFrame::Box);
    // A QLabel has no double-click signal, so eventFilter picks the event up.
    imgtexto->installEventFilter(this);
    form->addRow(imgtexto);

    auto* buttons = new QVBoxLayout;
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, IncludeCaption);
    btnalterar = make<QPushButton>(this, u"btnalterar"_s, u"&Alterar"_s);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"&Procurar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* button : {btnincluir, btnalterar, btnprocurar, btnexcluir, btnsair}) buttons->addWidget(button);
    buttons->addStretch();
    left->addLayout(buttons);
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmgrupo::btnincluirClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &Tfrmgrupo::btnalterarClick);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmgrupo::btnprocurarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmgrupo::btnexcluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, source_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({{u"CODIGO"_s, u"Código"_s, 70}, {u"NOME"_s, u"Nome"_s, 250}});
    DBGrid1->installEventFilter(this);
    connectHandler(DBGrid1, &QAbstractItemView::clicked, this, &Tfrmgrupo::showUnboundBoxes);
    right->addWidget(DBGrid1, 1);
    Gauge1 = make<QProgressBar>(this, u"Gauge1"_s);
    Gauge1->setVisible(false);
    right->addWidget(Gauge1);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(u"Tecle F7 para ajustar os preços de todos os produtos deste grupo"_s, this));
    right->addWidget(StatusBar1);
    lockFields();
}

void Tfrmgrupo::FormShow() {
    if (!groups().isActive()) groups().open();
    // btnincluirClick relies on this order, as it takes the last row for the highest code without
    // sorting first. Code that sorts otherwise must restore it, as btnprocurarClick does.
    groups().setOrder({u"CODIGO"_s});
}

void Tfrmgrupo::FormActivate() {
    edtcodigo->setEnabled(false);
    edtnome->setEnabled(false);
    btnincluir->setFocus();
}

// The stock and service boxes are not bound to the row: a group in entry is
// unsaved work whatever changed.
bool Tfrmgrupo::FormCloseQuery() {
    return mayLeaveEntry(inEntry(groups()), true, [this] {
        groups().cancel();
        setBrowsing(true);
        lockFields();
    });
}

// The two unbound boxes are also unticked, as no dataset refreshes them and they would go on
// showing the last group. save() must therefore read them before it calls this.
void Tfrmgrupo::lockFields() {
    for (QWidget* field :
         {static_cast<QWidget*>(edtcodigo), static_cast<QWidget*>(edtnome), static_cast<QWidget*>(chkestoque),
          static_cast<QWidget*>(chkservico), static_cast<QWidget*>(chkfixatexto), static_cast<QWidget*>(rgproprio)})
        field->setEnabled(false);
    chkestoque->setChecked(false);
    chkservico->setChecked(false);
}

// "&Sair" stays enabled: it leaves after asking whether to discard the entry.
void Tfrmgrupo::setBrowsing(bool browsing) {
    // The grid is disabled during an entry, so the user cannot move to another row in it. That
    // also rules out F7, which needs the focus on the grid.
    for (QWidget* other : {static_cast<QWidget*>(btnalterar), static_cast<QWidget*>(btnprocurar),
                           static_cast<QWidget*>(btnexcluir), static_cast<QWidget*>(DBGrid1)})
        other->setEnabled(browsing);
    btnincluir->setText(browsing ? IncludeCaption : SaveCaption);
}

void Tfrmgrupo::showUnboundBoxes() {
    if (!groups().isActive() || groups().isEmpty()) return;
    // The first box is worded in the negative, so it is ticked when ESTOQUE is N. The two tests
    // differ: ESTOQUE must be exactly N to tick its box, while any GRU_SERVICO other than N ticks
    // the second.
    chkestoque->setChecked(groups().fieldByName(u"ESTOQUE"_s).asString() == u"N");
    chkservico->setChecked(groups().fieldByName(u"GRU_SERVICO"_s).asString() != u"N");
}

// The part common to a new and a changed group. chkfixatexto and rgproprio stay locked here, and
// only btnalterarClick opens them. edtnome has to be enabled before it can take the focus.
void Tfrmgrupo::startEditing() {
    setBrowsing(false);
    edtnome->setEnabled(true);
    chkestoque->setEnabled(true);
    chkservico->setEnabled(true);
    edtnome->setFocus();
}

void Tfrmgrupo::btnincluirClick() {
    if (btnincluir->text() == SaveCaption) {
        save();
        return;
    }
    Dataset& g = groups();
    g.last();
    // With the rows in code order, a register ending at 12 proposes 13 and an empty one 1.
    const int next = g.isEmpty() ? 1 : g.fieldByName(u"CODIGO"_s).asInteger() + 1;
    g.append();
    // rgproprio stays locked for a new group, so this S is what gets saved; it can be changed
    // afterwards through btnalterar.
    g.fieldByName(u"PROPRIO"_s).setValue(u"S"_s);
    g.fieldByName(u"CODIGO"_s).setValue(next);
    startEditing();
    // The boxes may still show the group last selected in the grid, and save() would write its
    // values into the new one.
    chkestoque->setChecked(false);
    chkservico->setChecked(false);
}

void Tfrmgrupo::btnalterarClick() {
    if (groups().isEmpty()) return;
    groups().edit();
    // Needed before editing, because save() writes both columns whatever the user touched. Boxes
    // left unticked by lockFields would otherwise overwrite the stored values.
    showUnboundBoxes();
    startEditing();
    chkfixatexto->setEnabled(true);
    rgproprio->setEnabled(true);
}

// Buttons and caption go back to browsing at once, as each way through ends the entry: no name or
// no confirmation cancels it, a Yes posts it.
void Tfrmgrupo::save() {
    Dataset& g = groups();
    setBrowsing(true);
    if (edtnome->text().trimmed().isEmpty()) {
        dialogs().message(u"O nome do grupo deve ser digitado"_s);
        g.cancel();
    } else if (dialogs().ask(u"Confirma a Gravação?"_s, u"Confirmação"_s, DialogButtons::YesNo) == Answer::Yes) {
        // Inverted like the box itself: ticked means stock is not controlled and stores N. The
        // service box below stores S when ticked.
        g.fieldByName(u"ESTOQUE"_s).setValue(chkestoque->isChecked() ? u"N"_s : u"S"_s);
        g.fieldByName(u"GRU_SERVICO"_s).setValue(chkservico->isChecked() ? u"S"_s : u"N"_s);
        if (g.state() == Dataset::State::Insert) postNewGroup(g);
        else g.post();
    } else {
        g.cancel();
    }
    lockFields();
    btnincluir->setFocus();
}

void Tfrmgrupo::btnprocurarClick() {
    Dataset& g = groups();
    // Name order is needed only while searching. Typed text is put in capitals to match the names
    // as edtnome writes them.
    g.setOrder({u"NOME"_s});
    const std::optional<QString> name = dialogs().input(u"Entrada de dados"_s, u"Digite o nome"_s);
    if (name && !g.isEmpty()) {
        g.findNearest(name->trimmed().toUpper());
        // The code is noted while the found row is current, then used to find the same row after
        // the change of order. A cancelled dialog or an empty register only restores the order.
        const QVariant code = g.fieldByName(u"CODIGO"_s).value();
        g.setOrder({u"CODIGO"_s});
        g.locate(u"CODIGO"_s, code);
    } else {
        g.setOrder({u"CODIGO"_s});
    }
    DBGrid1->setFocus();
}

void Tfrmgrupo::btnexcluirClick() {
    Dataset& g = groups();
    if (dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) {
        if (g.isEmpty()) dialogs().message(u"Banco de Dados Vazio"_s);
        else if (groupInUse(*g.connection(), g.fieldByName(u"CODIGO"_s).asInteger()))
            dialogs().warning(u"Este grupo não pode ser excluído: há produtos cadastrados nele."_s, u"Atenção"_s);
        else g.deleteRecord();
    }
    // Also reached when the user declines.
    g.cancel();
    lockFields();
    btnincluir->setFocus();
}

void Tfrmgrupo::adjustPrices() {
    Dataset& g = groups();
    if (g.isEmpty()) return;
    const std::optional<QString> answer = dialogs().input(
        u"Alteração de preços para todos os produtos do grupo selecionado"_s,
        u"Digite o valor a ser acrescentado aos produtos do grupo com %, $ ou M na primeira posição para o tipo do ajuste "_s);
    if (!answer) return;
    // No value means the text could not be read, and nothing has been changed yet. Going by the
    // warning's wording, %10,5 is a well-formed entry.
    const std::optional<PriceAdjustment> adjustment = readAdjustment(*answer);
    if (!adjustment) {
        dialogs().warning(
            u"Valor inválido: digite %, $ ou M e o número, com os decimais depois da vírgula, no máximo quatro, "
            "sem separador de milhar."_s,
            u"Atenção"_s);
        return;
    }
    // Any answer but Yes leaves the prices as they are. The question comes only after the text has
    // been read, so a mistyped entry is never put up for confirmation.
    if (dialogs().ask(u"Confirma o reajuste de todos os produtos do grupo selecionado?"_s, u"Atenção"_s,
                      DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    Gauge1->setVisible(true);
    // Hides the gauge on every way out of the method: success, a refusal caught below, or another
    // exception passing through.
    const auto hideGauge = qScopeGuard([this] { Gauge1->setVisible(false); });
    try {
        AjustaPrecosGrupo(*g.connection(), g.fieldByName(u"CODIGO"_s).asInteger(), *adjustment,
                          [this](int done, int total) {
                              // The maximum goes first because QProgressBar ignores a value
                              // outside its range. With 50 done of 200 the bar stands at a
                              // quarter.
                              Gauge1->setMaximum(total);
                              Gauge1->setValue(done);
                          });
    } catch (const PriceAdjustmentRefusal& refused) {
        dialogs().warning(refused.message(), u"Atenção"_s);
        return;
    }
    dialogs().message(u"Ajuste concluído!"_s);
}

void Tfrmgrupo::imgtextoDblClick() {
    const std::optional<QString> path = dialogs().openFile(u"Imagem"_s, u"Imagens (*.bmp *.jpg *.png);;Todos (*)"_s);
    if (!path) return;
    QFile picture(*path);
    if (!picture.open(QIODevice::ReadOnly)) return;
    Dataset& g = groups();
    // The file goes into the row only during an entry and is stored when save() posts it. While
    // browsing, the row is left untouched.
    if (g.state() == Dataset::State::Edit || g.state() == Dataset::State::Insert)
        g.fieldByName(u"GRU_TEXTO"_s).setValue(picture.readAll());
    QPixmap shown;
    // The picture is taken from the field and not from the file, so the label shows what the row
    // holds. It is scaled to fit whole: in a 200 by 120 label a 400 by 300 picture becomes 160 by
    // 120. Bytes that are no readable image leave the label empty.
    shown.loadFromData(g.fieldByName(u"GRU_TEXTO"_s).asBytes());
    imgtexto->setPixmap(shown.scaled(imgtexto->size(), Qt::KeepAspectRatio));
}

bool Tfrmgrupo::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    // handleKey also calls the base class, so errors from there are reported too. If it throws,
    // handled remains false.
    dispatchReportingErrors([&] {
        handled = handleKey(event);
        return true;
    });
    return handled;
}

bool Tfrmgrupo::handleKey(QKeyEvent& event) {
    // Acts on the group current in the grid, so the key counts only while the grid has the focus;
    // elsewhere F7 goes to the base class.
    if (event.key() == Qt::Key_F7 && focusWidget() == DBGrid1) {
        adjustPrices();
        return true;
    }
    if (focusWidget() == DBGrid1) showUnboundBoxes();
    return Form::FormKeyDown(event);
}

bool Tfrmgrupo::eventFilter(QObject* watched, QEvent* event) {
    // Reaching the grid by keyboard gives no click, so the unbound boxes are filled on focus as
    // well.
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn) showUnboundBoxes();
    if (watched == imgtexto && event->type() == QEvent::MouseButtonDblClick)
        dispatchReportingErrors([this] {
            imgtextoDblClick();
            return true;
        });
    return Form::eventFilter(watched, event);
}
