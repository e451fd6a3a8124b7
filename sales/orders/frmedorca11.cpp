/*
 * Shows a list of quotes from which the operator picks one, marks its item lines and has the
 * marked ones deleted. The list is query1; listMoved follows its current row and refills the
 * seller, payment form, total and lines in query2. Accepting goes through choiceFor, and choose
 * then leaves the pick in NumeroOrcamento and EmpresaOrcamento and closes with mrOk. A line is
 * marked by "X" in ITE_ENCOMENDA, from the product field or the space bar. The password and
 * product fields act on Enter or when the focus leaves them.
 */
#include "sales/orders/frmedorca11.h"

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/productlookup.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "sales/orders/browserpanels.h"
#include "sales/orders/conditionalsales.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The left join keeps lines whose product is no longer registered, with an empty description. i.*
// brings the key columns and ITE_ENCOMENDA, which the update statement and the row colours need.
const QString linesSql =
    u"select i.*, p.descricao from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
    "where emp_codigo = :emp and orc_numero = :orca order by p.descricao"_s;

// Tests for the same exact "X" as toggleMark; other rows get an empty RowColors.
RowColors markedInGreen(const DatasetRow& row) {
    if (row.value(u"ITE_ENCOMENDA"_s).toString() == u"X") return {QColor::fromRgb(0x80, 0xFF, 0x80), {}};
    return {};
}

}  // namespace

Tfrmedorca11::Tfrmedorca11(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Condicionais e pedidos sem financeiro"_s);
    // Without the menu form there is no user control to take, so the later uses test the pointer
    // first.
    if (frmmenu) userControl = frmmenu->UserControl2;
    resize(1000, 680);
    setKeyPreview(true);
    setEnterAsTab(true);
    query1 = make<Dataset>(this, u"query1"_s, dmvend->juxdados.get());
    query1->setSql(conditionalListSql());
    // The lines are read through mdcon, while markReturnedLine and deleteReturnedLines work
    // through juxdados. That is why the lines are read again after a mark made there.
    query2 = make<Dataset>(this, u"query2"_s, dmvend->mdcon.get());
    query2->setSql(linesSql);
    query2->setUpdateTable(u"ITENSORCA"_s, {u"EMP_CODIGO"_s, u"ORC_NUMERO"_s, u"PRO_CODIGO"_s, u"ITE_ITEM"_s});
    // Posting a line writes the mark and nothing else, so the joined description never reaches the
    // table. The OLD_ values find the row by the key it had when read.
    query2->setModifySql(
        u"update itensorca set ite_encomenda = :ITE_ENCOMENDA where emp_codigo = :OLD_EMP_CODIGO "
        "and orc_numero = :OLD_ORC_NUMERO and pro_codigo = :OLD_PRO_CODIGO and ite_item = :OLD_ITE_ITEM"_s);
    const std::pair<const char*, const char*> formats[] = {{"ITE_QUANTIDADE", "#####0.000"},
                                                           {"ITE_UNITARIO", "#####0.0000"},
                                                           {"ITE_DESCONTO", "###0.00"},
                                                           {"ITE_TOTAL", "#####0.00"}};
    for (const auto& [name, format] : formats)
        query2->defineField(QLatin1String(name)).setDisplayFormat(QLatin1String(format));
    dtsquery1 = new DataSource(query1, this);
    dtsquery2 = new DataSource(query2, this);

    auto* layout = new QVBoxLayout(this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, dtsquery1);
    DBGrid1->setColumns({{u"ORC_NUMERO"_s, u"Orçamento"_s, 90},
                         {u"ORC_DATA"_s, u"Emissão"_s, 90},
                         {u"CLI_CODIGO"_s, u"Cliente"_s, 70},
                         {u"ORC_NOME"_s, u"Nome"_s, 420},
                         {u"ORC_TELEFONE"_s, u"Telefone"_s, 120}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(DBGrid1, 3);
    auto* summary = new QHBoxLayout;
    auto* form = new QGroupBox(u"Forma de Pagamento"_s, this);
    st1 = make<QLabel>(form, u"st1"_s);
    (new QHBoxLayout(form))->addWidget(st1);
    auto* total = new QGroupBox(u"Total "_s, this);
    st2 = make<QLabel>(total, u"st2"_s);
    st2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (new QHBoxLayout(total))->addWidget(st2);
    summary->addWidget(form, 2);
    summary->addWidget(total, 1);
    layout->addLayout(summary);
    DBGrid2 = make<DBGrid>(this, u"DBGrid2"_s, dtsquery2);
    DBGrid2->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 80},
                         {u"DESCRICAO"_s, u"Produto"_s, 380},
                         {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 100},
                         {u"ITE_UNITARIO"_s, u"Valor Unitário"_s, 110},
                         {u"ITE_DESCONTO"_s, u"Desconto"_s, 90},
                         {u"ITE_TOTAL"_s, u"Total"_s, 100}});
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setRowColoring(markedInGreen);
    layout->addWidget(DBGrid2, 2);
    auto* bottom = new QHBoxLayout;
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    bottom->addWidget(new QLabel(u"Produto"_s, this));
    bottom->addWidget(Edit2);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir Itens Selecionados"_s);
    bottom->addWidget(btnexcluir);
    bottom->addStretch();
    btnselecao = make<QPushButton>(this, u"btnselecao"_s, u"Se&leção"_s);
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* b : {btnselecao, btnaceitar, btnsair}) bottom->addWidget(b);
    layout->addLayout(bottom);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    // The panel builder receives the addresses of the members and fills them, so edits and buttons
    // can be used right after the call. Panel3 and Edit1 below work the same way.
    Panel1 = makeSelectionPanel(this,
                                {{&edempr, u"edempr"_s, u"Empresa"_s},
                                 {&edos, u"edos"_s, u"Orçamento"_s},
                                 {&edcli, u"edcli"_s, u"Código"_s},
                                 {&edpedido, u"edpedido"_s, u"Pedido"_s},
                                 {&ednota, u"ednota"_s, u"Nota"_s},
                                 {&edmanuped, u"edmanuped"_s, u"Pedido Manual"_s},
                                 {&edclie, u"edclie"_s, u"Cliente"_s}},
                                &btnconfirma, &btncancela);
    for (QLineEdit* edit : {edempr, edos, edcli, edpedido, ednota}) edit->setText(u"0"_s);
    Panel1->setGeometry(144, 48, 420, 300);
    Panel3 = makePasswordPanel(this, &Edit1);
    Panel3->setGeometry(300, 200, 320, 90);

    // Connected after the widgets are built, since listMoved writes to the labels, the status bar
    // and query2.
    connect(query1, &Dataset::currentRowChanged, this, [this] { listMoved(); });
    // This signal reports focus changes in the whole application; focusMoved sorts out those of
    // this form.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmedorca11::focusMoved);
    connectHandler(btnselecao, &QPushButton::clicked, this, &Tfrmedorca11::btnselecaoClick);
    connectHandler(btnconfirma, &QPushButton::clicked, this, &Tfrmedorca11::btnconfirmaClick);
    connectHandler(btncancela, &QPushButton::clicked, this, &Tfrmedorca11::btncancelaClick);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &Tfrmedorca11::btnaceitarClick);
    // A double click passes the same checks as the accept button.
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmedorca11::btnaceitarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmedorca11::btnexcluirClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmedorca11::btnsairClick);
}

Tfrmedorca11::~Tfrmedorca11() = default;

// Both read the current row of query1, so it must be open and on a row when they are called.
int Tfrmedorca11::company() const { return query1->fieldByName(u"EMP_CODIGO"_s).asInteger(); }
int Tfrmedorca11::number() const { return query1->fieldByName(u"ORC_NUMERO"_s).asInteger(); }

void Tfrmedorca11::FormShow() {
    // The two tables belong to the shared data module and may still hold an unfinished edit from
    // elsewhere; it is dropped before the list opens.
    for (Dataset* pending : {dmvend->tblorca, dmvend->tblitensorca})
        if (pending->state() == Dataset::State::Edit || pending->state() == Dataset::State::Insert) pending->cancel();
    dmvend->tblformas->refresh();  // forms registered since the start
    query1->open();
    query1->first();
    // Called directly so the lower half is also set when the list is empty, without relying on a
    // row change being signalled.
    listMoved();
}

void Tfrmedorca11::FormClose(CloseAction& action) {
    // The filter sits on the shared table and would stay in force for other screens. The close
    // action is left as it came.
    dmvend->tblorca->setFiltered(false);
    Q_UNUSED(action);
}

// Brings all that depends on the current quote in line with it. Off a row the texts are blanked
// and the lines emptied, so nothing of the previous quote stays on screen.
void Tfrmedorca11::listMoved() {
    const bool onRow = query1->isActive() && !query1->isEmpty();
    const int emp = onRow ? company() : 0, num = onRow ? number() : 0;
    StatusBar1->showMessage(u"Vendedor: "_s + (onRow ? query1->fieldByName(u"FUN_NOME"_s).asString() : QString()));
    // locate runs only with a current row, and it moves the shared tblformas. A form that is not
    // found leaves the label blank.
    const bool formFound =
        onRow && dmvend->tblformas->locate(u"FPG_CODIGO"_s, query1->fieldByName(u"ORC_FORMAPG"_s).value());
    st1->setText(formFound ? dmvend->tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString() : QString());
    st2->setText(onRow ? query1->fieldByName(u"ONF_TOTAL"_s).asCurrency().format(2) : QString());
    // Null parameters match no row in SQL, so query2 stays open but empty when there is no quote
    // or its number is below 1.
    query2->reopen(
        {{u"emp"_s, num >= 1 ? QVariant(emp) : QVariant()}, {u"orca"_s, num >= 1 ? QVariant(num) : QVariant()}});
    // The arrow keys wrap round by the record count, so the whole set has to be loaded.
    query2->fetchAll();
}

// Reads the lines again and returns to the same position. Rows may have gone in the meantime, and
// the position is -1 without a current row, hence the range test before it is restored.
void Tfrmedorca11::reloadLines() {
    const int row = query2->currentRow();
    query2->close();
    query2->open();
    query2->fetchAll();
    if (row >= 0 && row < query2->recordCount()) query2->setCurrentRow(row);
}

void Tfrmedorca11::btnselecaoClick() {
    Panel1->show();
    Panel1->raise();
    edempr->setFocus();
    edempr->selectAll();
}

void Tfrmedorca11::btncancelaClick() {
    Panel1->hide();
    DBGrid1->setFocus();
}

void Tfrmedorca11::btnconfirmaClick() {
    // The seven texts go by position and must keep the order selectionFor expects.
    const SelectionStep step = selectionFor({edempr->text(), edos->text(), edcli->text(), edpedido->text(),
                                             ednota->text(), edmanuped->text(), edclie->text()});
    applySelection(*query1, step);
    // Refreshes the lower half for the new selection, also when it found nothing.
    listMoved();
    Panel1->hide();
    edempr->setText(u"0"_s);
    edos->setText(u"0"_s);
    edclie->clear();
    if (btnaceitar->isEnabled()) btnaceitar->setFocus();
}

// Ends the screen with a result. The number and company are copied out first, while query1 is
// still on the chosen row.
void Tfrmedorca11::choose() {
    NumeroOrcamento = number();
    EmpresaOrcamento = company();
    setModalResult(mrOk);
    close();
}

void Tfrmedorca11::btnaceitarClick() {
    if (!query1->isActive() || query1->isEmpty()) return;
    // Without a user control the user counts as not privileged. The other three inputs come from
    // the current row of the list.
    const ChoiceRule rule =
        choiceFor(userControl && userControl->currentUser().privileged, query1->fieldByName(u"ONF_NOTA"_s).asInteger(),
                  query1->fieldByName(u"ORC_PEDIDO"_s).asInteger(), query1->fieldByName(u"FPG_CREDITO"_s).asString());
    switch (rule) {
    case ChoiceRule::Choose:
        choose();
        return;
    case ChoiceRule::AskAgreement: {
        dialogs().warning(InvoiceWarning, u"Atenção"_s);
        const auto answer = dialogs().input(
            u"Entrada de dados"_s, u"Digite a palavra CONCORDO para continuar ou deixe em branco para desistir"_s);
        // A cancelled dialog gives no answer; that and a text agreementGiven does not accept both
        // leave the screen open with nothing chosen.
        if (answer && agreementGiven(*answer)) choose();
        return;
    }
    case ChoiceRule::Refuse:
        dialogs().message(InvoiceRefused);
        return;
    case ChoiceRule::AskSupervisor:
        // Nothing is decided here: the panel is shown and the handler returns. The choice goes on
        // in Edit1Exit once the password is entered or the field is left.
        Panel3->show();
        Panel3->raise();
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
}

void Tfrmedorca11::Edit1Exit() {
    // Enter and the loss of focus both lead here. The first call hides the panel, so a second one
    // for the same entry ends at this test.
    if (!Panel3->isVisible()) return;
    // The password is copied before the field is cleared, so it does not stay on screen. When it
    // is not accepted the panel just closes and no quote is chosen.
    const QString password = Edit1->text();
    Edit1->clear();
    Panel3->hide();
    // The current user stays logged in.
    if (userControl && userControl->supervisorAccepts(password)) choose();
}

// Finds the next line of the typed product that can be marked and marks it. Typing the same
// product again moves on to its next unmarked line, until AllMarked is reported.
void Tfrmedorca11::Edit2Exit() {
    const QString typed = Edit2->text().trimmed();
    // An empty field is left without a message. As the field is cleared after each product,
    // leaving it after Enter does not process the product twice.
    if (typed.isEmpty() || !query1->isActive() || query1->isEmpty()) return;
    // When the lookup fails the text itself is taken as the code: "12" gives 12, and a text that
    // is not a number gives 0.
    const int product = BuscaProduto(typed, u"V"_s) ? gProCodigo : typed.toInt();
    const ReturnableLine line = nextReturnableLine(*dmvend->juxdados, company(), number(), product);
    if (line.kind == ReturnableLine::NotFound) {
        dialogs().warning(u"Este produto não foi localizado!"_s, u"Atenção!"_s);
    } else if (line.kind == ReturnableLine::AllMarked) {
        dialogs().warning(u"Todas as linhas deste produto já estão marcadas!"_s, u"Atenção!"_s);
    } else {
        // Reloading and locating come before the question, because wholeLineAccepted reads the
        // description and quantity from the current row of query2.
        reloadLines();
        query2->locate({u"PRO_CODIGO"_s, u"ITE_ITEM"_s}, {product, line.item});
        if (wholeLineAccepted()) {
            markReturnedLine(*dmvend->juxdados, company(), number(), product, line.item);
            // The mark was written outside query2, so the lines are read again to show it in
            // green.
            reloadLines();
        }
    }
    // Reached after a mark, a warning or a refusal alike: the field is ready for the next product
    // and takes the focus back.
    Edit2->clear();
    Edit2->setFocus();
}

// A line of several units goes back whole: the operator says so before it
// is marked.
bool Tfrmedorca11::wholeLineAccepted() {
    // An empty question means there is nothing to ask and counts as acceptance. Otherwise an
    // answer other than Yes keeps the line unmarked.
    const QString question = wholeLineQuestion(query2->fieldByName(u"DESCRICAO"_s).asString(),
                                               query2->fieldByName(u"ITE_QUANTIDADE"_s).asCurrency());
    return question.isEmpty() || dialogs().ask(question, u"Atenção!"_s, DialogButtons::YesNo, DialogIcon::Question,
                                               Answer::No) == Answer::Yes;
}

// Works on the current line of query2. Setting a mark may ask about the whole line; taking one off
// does not ask.
void Tfrmedorca11::toggleMark() {
    if (!query2->isActive() || query2->isEmpty()) return;
    Field& mark = query2->fieldByName(u"ITE_ENCOMENDA"_s);
    const bool marked = mark.asString() == u"X";
    if (!marked && !wholeLineAccepted()) return;
    query2->edit();
    // An unmarked line holds null, not a blank text. The post sends the update statement set in
    // the constructor.
    mark.setValue(marked ? QVariant() : QVariant(u"X"_s));
    query2->post();
}

void Tfrmedorca11::btnexcluirClick() {
    if (dialogs().ask(u"Deseja excluir os itens selecionados?"_s, u"Atenção!!!"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    if (!query1->isActive() || query1->isEmpty()) return;
    // Becomes true when deleteReturnedLines reports the header gone too; the list is then reopened
    // at its first row, as the current one no longer exists.
    bool headerGone = false;
    try {
        // The last argument is true when gTrgEstoque is exactly "N".
        headerGone = deleteReturnedLines(*dmvend->juxdados, company(), number(), gTrgEstoque == u"N");
    } catch (const PaidReceivablesRefusal& refused) {
        dialogs().warning(refused.message(), u"Atenção!"_s);
        return;
    }
    if (headerGone) {
        query1->close();
        query1->open();
        query1->first();
    } else {
        query1->refresh();
    }
    // The total and the lines shown are from before the deletion, so they are filled again.
    listMoved();
}

void Tfrmedorca11::btnsairClick() {
    dmvend->tblorca->close();
    dmvend->tblitensorca->close();
    // Zero in place of a number marks leaving without a choice; unlike choose, no modal result is
    // set.
    NumeroOrcamento = 0;
    close();
}

void Tfrmedorca11::focusMoved(QWidget* from, QWidget* to) {
    // Counts moves that end inside this form. When another window or a dialog takes the focus, a
    // half-typed password or product is left alone.
    if (!isVisible() || !to || !isAncestorOf(to)) return;
    if (from == Edit1)
        dispatchReportingErrors([this] {
            Edit1Exit();
            return true;
        });
    else if (from == Edit2)
        dispatchReportingErrors([this] {
            Edit2Exit();
            return true;
        });
}

// The tests run in order and the first that fits ends the method, so the space bar must be tested
// before the general case of DBGrid2 further down.
bool Tfrmedorca11::FormKeyDown(QKeyEvent& event) {
    QWidget* focus = QApplication::focusWidget();
    const int key = event.key();
    // In the product field the space bar toggles the current line and is never typed. From the
    // grid the lines are also reloaded and the focus goes back to Edit2.
    if ((focus == Edit2 || focus == DBGrid2) && key == Qt::Key_Space) {
        toggleMark();
        if (focus == DBGrid2) {
            reloadLines();
            Edit2->setFocus();
        }
        return true;
    }
    if (focus == Edit2 && (key == Qt::Key_Up || key == Qt::Key_Down) && query2->isActive() && !query2->isEmpty()) {
        const int count = query2->recordCount();
        const int step = key == Qt::Key_Up ? -1 : 1;
        // Adding count keeps the sum from going negative, so the move wraps at both ends: with 5
        // lines, Up from 0 gives (0 - 1 + 5) % 5 = 4 and Down from 4 gives 10 % 5 = 0. The test
        // for an empty set above prevents a division by zero.
        query2->setCurrentRow((query2->currentRow() + step + count) % count);
        return true;
    }
    // Returning true here and for Edit1 below keeps Enter from also reaching the base handler, as
    // this form uses Enter as Tab.
    if (focus == Edit2 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Edit2Exit();
        return true;
    }
    if (focus == Edit1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Edit1Exit();
        return true;
    }
    // A key other than space pressed in the lines grid sends the operator back to an empty product
    // field. It is reported as not handled, and the base handler is skipped.
    if (focus == DBGrid2) {
        reloadLines();
        Edit2->clear();
        Edit2->setFocus();
        return false;
    }
    return Form::FormKeyDown(event);
}
