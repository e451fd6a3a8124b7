/*
 * Finds a client in a grid and hands that client on to the account screen or the statement screen.
 * Typing in Edit1 moves the cursor within the loaded list, while F7 and the radio buttons go
 * through reload, which replaces the list's query. byName_ ties the two together: it records
 * whether the loaded list is in name order and so which search may be used. The account screen
 * receives its client through shared globals, which are set before it opens. Database work on the
 * list runs inside logged, so an error is shown and the screen stays usable.
 */
#include "finance/frmpgto.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/billingduedates.h"
#include "finance/cashshift.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/charcase.h"
#include "platform/ui/databasemessages.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "platform/ui/waitcursor.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFile>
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

// The ending matters: reload compares it to decide whether the list is in name order, and the
// initial byName_ of true relies on this query being the first one loaded.
const QString allClients = u"select * from cliente order by cli_nome"_s;

// If the log cannot be opened the message is dropped without a word, so a read-only folder does
// not stop the operator. The name has no path, so the file lands in the working directory.
void appendMenuLog(const QString& message) {
    QFile log(u"LogRecMenu.log"_s);
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write(errorLogLine(shopNow(), message).toUtf8() + '\n');
}

// Database errors of this screen go to its own log and are shown: a list
// the server could not give is not taken for an empty one. The screen stays
// open, and the next search reads again.
template <class F>
void logged(F&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        // The log gets the raw text of the error and the operator gets the version from
        // operatorMessage. The log is written first, before the dialog waits for an answer.
        const QString message = QString::fromUtf8(error.what());
        appendMenuLog(message);
        dialogs().error(operatorMessage(message), u"Atenção"_s);
    }
}

}  // namespace

Tfrmpgto::Tfrmpgto(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Pagamento de Clientes"_s);
    tblcli = new Dataset(dmvend->zcon.get(), this);
    tblcli->setObjectName(u"tblcli"_s);
    tblcli->setSql(allClients);

    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    auto* label = new QLabel(u"Pesquisar"_s, this);
    label->setStyleSheet(u"font-weight: bold"_s);
    search->addWidget(label);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    setUpperCase(Edit1);
    search->addWidget(Edit1, 1);
    layout->addLayout(search);
    // The order of these items is a contract with the column table in RadioGroup1Click, which is
    // indexed by item position.
    RadioGroup1 = make<RadioGroup>(
        this, u"RadioGroup1"_s, u"Pesquisar por"_s,
        QStringList{u"Endereço"_s, u"CPF"_s, u"Telefone"_s, u"Bairro"_s, u"Parte do Nome"_s, u"Fantasia"_s});
    RadioGroup1->setColumns(6);
    layout->addWidget(RadioGroup1);
    dbgcli = make<DBGrid>(this, u"dbgcli"_s, new DataSource(tblcli, this));
    dbgcli->setColumns(QList<GridColumn>{{u"CLI_CODIGO"_s, u"Código"_s, 70},
                                         {u"CLI_NOME"_s, u"Nome"_s, 280},
                                         {u"CLI_FANTASIA"_s, u"Fantasia"_s, 170},
                                         {u"CLI_ENDERECO"_s, u"Endereço"_s, 230},
                                         {u"CLI_ENDNUMERO"_s, u"Número"_s, 70},
                                         {u"CLI_TELEFONE"_s, u"Telefone"_s, 110},
                                         {u"CLI_BAIRRO"_s, u"Bairro"_s, 150},
                                         {u"CLI_CPF"_s, u"CPF"_s, 130}});
    dbgcli->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(dbgcli, 1);

    auto* bottom = new QHBoxLayout;
    btnpagamentos = make<QPushButton>(this, u"btnpagamentos"_s, u"&Pagamentos"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    btnextrato = make<QPushButton>(this, u"btnextrato"_s, u"&Extrato"_s);
    // The button stays hidden, so F11 is the way to the statement, as the status bar tells the
    // operator.
    btnextrato->hide();
    lblstatus = make<QLabel>(this, u"lblstatus"_s);
    bottom->addWidget(btnpagamentos);
    bottom->addWidget(btnsair);
    bottom->addWidget(btnextrato);
    bottom->addWidget(lblstatus, 1);
    GroupBox1 = make<QGroupBox>(this, u"GroupBox1"_s, u"Troca de Vencimento para Faturamento"_s);
    auto* billing = new QHBoxLayout(GroupBox1);
    dtinicio = make<QDateEdit>(GroupBox1, u"dtinicio"_s);
    dtfim = make<QDateEdit>(GroupBox1, u"dtfim"_s);
    for (QDateEdit* d : {dtinicio, dtfim}) {
        d->setCalendarPopup(true);
        // QDateEdit shows the special text when it stands at its minimum date, so 1 January 1900
        // serves as "no date" and looks blank. btnexecutarClick turns that date back into a null
        // QDate.
        d->setSpecialValueText(u" "_s);
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setDate(d->minimumDate());
    }
    btnexecutar = make<QPushButton>(GroupBox1, u"btnexecutar"_s, u"Executar"_s);
    billing->addWidget(new QLabel(u"Compra de"_s, GroupBox1));
    billing->addWidget(dtinicio);
    billing->addWidget(new QLabel(u"até"_s, GroupBox1));
    billing->addWidget(dtfim);
    billing->addWidget(btnexecutar);
    bottom->addWidget(GroupBox1);
    layout->addLayout(bottom);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(u"Tecle F11 para emitir o extrato"_s, StatusBar1));
    layout->addWidget(StatusBar1);

    // textEdited fires for the operator's typing and not for setText, so a change made by code
    // would not move the list.
    connectHandler(Edit1, &QLineEdit::textEdited, this, &Tfrmpgto::Edit1Change);
    connectHandler(Edit1, &QLineEdit::returnPressed, this, &Tfrmpgto::btnpagamentosClick);
    connectHandler(RadioGroup1, &RadioGroup::itemChosen, this, &Tfrmpgto::RadioGroup1Click);
    connectHandler(dbgcli, &DBGrid::doubleClicked, this, &Tfrmpgto::btnpagamentosClick);
    connectHandler(btnpagamentos, &QPushButton::clicked, this, &Tfrmpgto::btnpagamentosClick);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    connectHandler(btnextrato, &QPushButton::clicked, this, &Tfrmpgto::btnextratoClick);
    connectHandler(btnexecutar, &QPushButton::clicked, this, &Tfrmpgto::btnexecutarClick);
    setKeyPreview(true);
    setCancelButton(*this, btnsair);
    setReleaseOnClose(true);
    resize(1250, 640);
}

// The due-date change is offered only when gTela is "PGM"; the value is read at each show, so it
// must be set before the screen is shown.
void Tfrmpgto::FormShow() { GroupBox1->setVisible(gTela == u"PGM"_s); }

void Tfrmpgto::FormActivate() {
    logged([this] {
        // An open list is left alone, so coming back from another screen keeps the query and the
        // chosen client. If the first opening failed, the next activation tries again.
        if (!tblcli->isActive()) tblcli->open();
    });
    Edit1->setFocus();
}

// Moves the cursor to the client as the operator types. Text beginning with * is a pattern waiting
// for F7 and is ignored here. A whole number other than 0 is taken as a client code; anything
// else, such as "12A" or "0", is searched as a name.
void Tfrmpgto::Edit1Change(const QString& text) {
    if (text.isEmpty() || text.startsWith(u'*')) return;
    bool number = false;
    const int code = text.toInt(&number);
    logged([&] {
        if (number && code != 0) {
            // Among 100 000 names the client is found by its name, then by its code.
            const QVariant name = tblcli->connection()->value(u"select cli_nome from cliente where cli_codigo = :cli"_s,
                                                              {{u"cli"_s, code}});
            if (name.isNull()) return;
            // Out of name order, as after a search by Fantasia, the name gives no shortcut, so all
            // the rows are fetched and the code is located among them.
            if (!byName_) {
                tblcli->fetchAll();
                tblcli->locate(u"CLI_CODIGO"_s, code);
                return;
            }
            tblcli->findNearest(name);
            // Several clients may share a name. For code 120 named JOSE, the search starts at the
            // nearest JOSE and steps on until code 120 appears. If a filtered list lacks that
            // client, the loop ends at the first row with another name or at the end of the list.
            while (!tblcli->eof() && tblcli->fieldByName(u"CLI_CODIGO"_s).asInteger() != code &&
                   tblcli->fieldByName(u"CLI_NOME"_s).value() == name)
                tblcli->next();
        } else if (byName_) {
            tblcli->findNearest(text);
        } else {
            // Without name order there is no nearest position to jump to, so the typed text is
            // located in CLI_NOME row by row instead.
            tblcli->locate(u"CLI_NOME"_s, text, LocateOptions{true, true});
        }
    });
}

// Replaces the list's query. The sql must end exactly in "order by cli_nome" to count as
// name-ordered; any other ending makes Edit1Change use locate. A null pattern means the sql has no
// NOME parameter to fill; otherwise the pattern is wrapped in %, so SILVA becomes %SILVA% and
// matches anywhere in the column.
void Tfrmpgto::reload(const QString& sql, const QString& pattern) {
    byName_ = sql.endsWith(u"order by cli_nome"_s);
    logged([&] {
        tblcli->close();
        tblcli->setSql(sql);
        if (!pattern.isNull()) tblcli->setParam(u"NOME"_s, u"%"_s + pattern + u"%"_s);
        tblcli->open();
    });
}

// F7 with "*SILVA" loads the clients whose name contains SILVA, and F7 with a blank field brings
// back the whole list; other text leaves the list as it is. Up and Down move the grid's row while
// the typing focus stays in Edit1.
void Tfrmpgto::Edit1KeyDown(int key) {
    const QString text = Edit1->text();
    switch (key) {
    case Qt::Key_F7:
        if (text.startsWith(u'*'))
            reload(u"select * from cliente where cli_nome like :NOME order by cli_nome"_s, text.mid(1));
        else if (text.trimmed().isEmpty()) reload(allClients);
        break;
    case Qt::Key_Up:
        tblcli->prior();
        break;
    case Qt::Key_Down:
        tblcli->next();
        break;
    default:
        break;
    }
}

void Tfrmpgto::RadioGroup1Click(int index) {
    // Column names cannot be sql parameters, so they come from this fixed table and only the typed
    // text is bound. Item 3, Bairro, gives cli_bairro.
    static const char* columns[] = {"cli_endereco", "cli_cpf",  "cli_telefone",
                                    "cli_bairro",   "cli_nome", "cli_fantasia"};
    if (index < 0 || index > 5) return;
    const QString column = QString::fromLatin1(columns[index]);
    // Only the Fantasia search leaves name order, which turns byName_ off in reload.
    const QString order = index == 5 ? u"cli_fantasia"_s : u"cli_nome"_s;
    const QString text = index == 4 ? Edit1->text().trimmed() : Edit1->text();
    reload(u"select * from cliente where "_s + column + u" like :NOME order by "_s + order, text);
    // Clearing the choice lets the operator pick the same item again with new text; the range
    // check above keeps -1 away from the table.
    RadioGroup1->setItemIndex(-1);
    Edit1->setFocus();
}

// Reached by Enter in the search field, a double click on the grid or the button. Nothing happens
// without a current client.
void Tfrmpgto::btnpagamentosClick() {
    if (!tblcli->isActive() || tblcli->isEmpty()) return;
    if (gTerminal < 50) {
        // Stays false if reading the shift fails, so a database error also refuses the payment. A
        // shift left open from yesterday does not count either, since its date must be today's.
        bool open = false;
        logged([&] {
            reopenCurrentShift(*dmvend->tblcaixa, gTerminal);
            open = !dmvend->tblcaixa->isEmpty() &&
                   dmvend->tblcaixa->fieldByName(u"CAX_DATA"_s).asDate() == shopToday();
        });
        if (!open) {
            dialogs().error(u"Falta Abrir o Caixa!!"_s, u"Atenção"_s);
            return;
        }
    }
    EmpresaReceber = u"01"_s;
    // These shared values tell the account screen whose account to show, so they are set before
    // openScreen. DescricaoCliFor reads like "15 - MARIA".
    CodigoSelecionado = tblcli->fieldByName(u"CLI_CODIGO"_s).asInteger();
    DescricaoCliFor =
        tblcli->fieldByName(u"CLI_CODIGO"_s).asString() + u" - "_s + tblcli->fieldByName(u"CLI_NOME"_s).asString();
    lblstatus->setText(u"Criando..."_s);
    openScreen(u"Tfrmpgcli"_s, this, [this](Form& account) {
        account.Tag = 0;
        lblstatus->setText(u"Montando..."_s);
    });
    lblstatus->clear();
}

void Tfrmpgto::btnextratoClick() {
    // Refused before the shared customer moves.
    if (!tblcli->isActive() || tblcli->isEmpty() || !screenMayOpen(u"Tfrmextratocli"_s)) return;
    // Code and name are copied out of the grid's row here, so the statement's fields do not depend
    // on where the list stands later.
    const QVariant code = tblcli->fieldByName(u"CLI_CODIGO"_s).value();
    const QString name = tblcli->fieldByName(u"CLI_NOME"_s).asString();
    logged([&] {
        // The shared client table is narrowed to this one client before the statement screen
        // opens.
        Dataset& cliente = *dmvend->tblcliente;
        cliente.close();
        cliente.setSql(u"select * from cliente where cli_codigo = :cli"_s);
        cliente.setParam(u"cli"_s, code);
        cliente.open();
    });
    openScreenModeless(
        u"Tfrmextratocli"_s,
        [&](Form& statement) {
            if (auto* field = statement.findChild<QLineEdit*>(u"edtcodigo"_s)) field->setText(code.toString());
            if (auto* label = statement.findChild<QLabel*>(u"lblnome"_s)) label->setText(name);
        },
        this);
}

void Tfrmpgto::btnexecutarClick() {
    // No is the default answer, so a careless Enter changes nothing.
    if (dialogs().ask(u"Deseja modificar todos os vencimentos do período informado?"_s, QString(), DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    auto dateOf = [](QDateEdit* edit) { return edit->date() == edit->minimumDate() ? QDate() : edit->date(); };
    // The change is one transaction: a failure moves no due date, and the
    // operator is told, with the period kept for another try.
    try {
        WaitCursor busy;
        moveBillingDueDates(*dmvend->zcon, dateOf(dtinicio), dateOf(dtfim));
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        appendMenuLog(text);
        dialogs().error(u"Nenhum vencimento foi modificado:\n"_s + text, u"Atenção"_s);
        return;
    }
    // Reached only after success: both dates go back to blank, so a second click does not carry
    // the same period again.
    dtinicio->setDate(dtinicio->minimumDate());
    dtfim->setDate(dtfim->minimumDate());
    lblstatus->clear();
    Edit1->setFocus();
}

bool Tfrmpgto::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F11) {
        btnextratoClick();
        return true;
    }
    // The keys are taken only while Edit1 has the focus; elsewhere, as in the grid, they keep
    // their usual meaning.
    if (Edit1->hasFocus() && (event.key() == Qt::Key_F7 || event.key() == Qt::Key_Up || event.key() == Qt::Key_Down)) {
        Edit1KeyDown(event.key());
        return true;
    }
    return Form::FormKeyDown(event);
}
