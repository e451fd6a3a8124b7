/*
 * Searches receivables by one typed value and opens the client account on the entry chosen in the
 * grid. The base class builds the query, grid and buttons, and the constructors of the two screens
 * add their search fields. Moving focus out of a filled field runs search(), which replaces the
 * previous result and puts the focus in the grid, from where a key, a double click or the button
 * leads to btndetalhesClick(). That method hands the selection to the account screen through
 * global variables, which must be set before the screen opens.
 */
#include "finance/lookups/receivablelookup.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReceivableLookup::ReceivableLookup(QWidget* parent) : Form(parent) {
    auto* layout = new QVBoxLayout(this);
    // This empty row must stay the first layout item: addSearchField() finds it by index 0 and
    // puts the labels and fields in it.
    layout->addLayout(new QHBoxLayout);
    qrypesq = new Dataset(dmvend->zcon.get(), this);
    qrypesq->setObjectName(u"qrypesq"_s);
    qrypesq->defineField(u"CTR_DEBITO"_s).setDisplayFormat(u"###,##0.00"_s);
    qrypesq->defineField(u"CLI_TELEFONE"_s).setEditMask(u"(99) 9999-9999"_s);
    dbpesq = make<DBGrid>(this, u"dbpesq"_s, new DataSource(qrypesq, this));
    dbpesq->setColumns(QList<GridColumn>{{u"CLI_CODIGO"_s, u"Código"_s, 70},
                                         {u"CLI_NOME"_s, u"Cliente"_s, 300},
                                         {u"CLI_TELEFONE"_s, u"Telefone"_s, 130},
                                         {u"CTR_DATA"_s, u"Data"_s, 100},
                                         {u"CTR_DEBITO"_s, u"Valor"_s, 100}});
    dbpesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(dbpesq, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btndetalhes = make<QPushButton>(this, u"btndetalhes"_s, u"&Detalhes"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    buttons->addWidget(btndetalhes);
    buttons->addWidget(btnsair);
    layout->addLayout(buttons);
    connectHandler(btndetalhes, &QPushButton::clicked, this, &ReceivableLookup::btndetalhesClick);
    connectHandler(dbpesq, &DBGrid::doubleClicked, this, &ReceivableLookup::btndetalhesClick);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(760, 480);
}

// The condition must name its parameter :titular whatever column it tests, since that is the only
// name search() binds.
QLineEdit* ReceivableLookup::addSearchField(const QString& name, const QString& label, const QString& condition,
                                            Match match) {
    auto* row = static_cast<QHBoxLayout*>(layout()->itemAt(0)->layout());
    row->addWidget(new QLabel(label, this));
    auto* field = make<QLineEdit>(this, name);
    row->addWidget(field);
    // setText() moves the cursor to the end, so its position is restored to let the operator
    // correct the middle of a text. It does not emit textEdited, so this handler does not call
    // itself.
    connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const int at = field->cursorPosition();
        field->setText(text.toUpper());
        field->setCursorPosition(at);
    });
    // The signal belongs to the whole application, so each field's handler ignores focus leaving
    // other widgets. What receives the focus does not matter, and a field left empty keeps the
    // current result.
    connect(qApp, &QApplication::focusChanged, this, [this, field, condition, match](QWidget* old, QWidget*) {
        if (old != field) return;
        const QString text = field->text().trimmed();
        if (text.isEmpty()) return;
        QVariant value = text;
        // SILVA becomes %SILVA%, which matches the text anywhere in the column.
        if (match == Match::Containing) value = u'%' + text + u'%';
        bool number = false;
        // A text that is no number finds no cheque: compared with null.
        if (match == Match::EqualNumber) value = text.toLongLong(&number);
        // A failed conversion leaves 0, which would look for cheque number 0; 12A therefore
        // becomes null, and the search opens with no rows.
        if (match == Match::EqualNumber && !number) value = QVariant();
        // This slot is connected directly and not through connectHandler, so it wraps the query
        // itself; Qt does not support exceptions leaving a slot.
        dispatchReportingErrors([&] {
            search(condition, value);
            return true;
        });
    });
    fields_ << field;
    // Chains the new field after the one added before it, so Tab follows the order of the
    // addSearchField() calls.
    if (fields_.size() > 1) QWidget::setTabOrder(fields_[fields_.size() - 2], field);
    return field;
}

// The condition is pasted into the SQL as text, so it must be a fixed string written in the code,
// while what the operator typed goes only through the parameter. The left join keeps entries whose
// client is not found. CTR_LCTO has no grid column but is needed by btndetalhesClick().
void ReceivableLookup::search(const QString& condition, const QVariant& value) {
    qrypesq->close();
    qrypesq->setSql(
        u"select c.cli_codigo, c.cli_nome, c.cli_telefone, r.ctr_data, r.ctr_debito, r.ctr_cheque, "
        "r.emp_codigo, r.ctr_lcto, r.ctr_pgto from receber r left join cliente c "
        "on c.cli_codigo = r.cli_codigo where %1 order by r.ctr_data, r.ctr_cheque, c.cli_nome"_s.arg(condition));
    qrypesq->setParam(u"titular"_s, value);
    qrypesq->open();
    dbpesq->setFocus();
}

void ReceivableLookup::FormActivate() {
    if (!fields_.isEmpty()) fields_.front()->setFocus();
}

void ReceivableLookup::FormClose(CloseAction& action) {
    qrypesq->close();
    Form::FormClose(action);
}

void ReceivableLookup::btndetalhesClick() {
    // Before the first search, or when it found nothing, there is no current entry to open.
    if (!qrypesq->isActive() || qrypesq->isEmpty()) return;
    ParcelaSelecionada = qrypesq->fieldByName(u"CTR_LCTO"_s).asString();
    EmpresaReceber = u"01"_s;
    CodigoSelecionado = qrypesq->fieldByName(u"CLI_CODIGO"_s).asInteger();
    DescricaoCliFor =
        qrypesq->fieldByName(u"CLI_CODIGO"_s).asString() + u" - "_s + qrypesq->fieldByName(u"CLI_NOME"_s).asString();
    openScreen(u"Tfrmpgcli"_s, this, [](Form& account) { account.Tag = 78; });
    afterDetails();
}

// Enter and Space are taken over only while the grid has the focus; elsewhere they go on to the
// base form. In the grid they count as handled even when there is no entry to open.
bool ReceivableLookup::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Space && spaceOpensDetails_);
    if (opens && dbpesq->hasFocus()) {
        btndetalhesClick();
        return true;
    }
    return Form::FormKeyDown(event);
}

// The two fields are separate searches, not combined filters: the one run last replaces the result
// of the other.
Tfrmtitular::Tfrmtitular(QWidget* parent) : ReceivableLookup(parent) {
    setWindowTitle(u"Consulta Cheques por Titular"_s);
    edttitular = addSearchField(u"edttitular"_s, u"Titular"_s, u"r.ctr_titular1 like :titular"_s, Match::Containing);
    edtcheque = addSearchField(u"edtcheque"_s, u"Cheque"_s, u"r.ctr_cheque = :titular"_s, Match::EqualNumber);
}

Tfrmbaixa::Tfrmbaixa(QWidget* parent) : ReceivableLookup(parent) {
    setWindowTitle(u"Baixa de Títulos pelo Nosso Número"_s);
    edtnossonum = addSearchField(u"edtnossonum"_s, u"Nosso Número"_s, u"r.ctr_nossonum = :titular"_s, Match::Equal);
    auto* status = make<QStatusBar>(this, u"StatusBar1"_s);
    status->addWidget(new QLabel(u"Tecle Barra de Espaço para baixar esta parcela"_s, status));
    spaceOpensDetails_ = true;  // the account opens on the instalment, where it is settled
    layout()->addWidget(status);
}

// Leaves the field empty and focused for the next number. The entries already found stay in the
// grid, as leaving an empty field does not search.
void Tfrmbaixa::afterDetails() {
    edtnossonum->clear();
    edtnossonum->setFocus();
}
