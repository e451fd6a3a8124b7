/*
 * Lists the boletos sent between two dates, deletes or issues again the chosen one, and previews
 * the list as a report. Moving the focus from the second date to the grid reads the boletos into
 * boletos_, and showList copies them to model_. Grid row n stands for boletos_[n], which is how
 * current() finds the chosen boleto, so the two are refilled together and in the same order.
 * Deleting and issuing again first ask for a refusal, then act on the database and reload the
 * list. Pages sent from a preview come back through the callback given to engines_, with
 * lastIssued_ supplying the text of the mail.
 */
#include "boleto/screens/tfrmrelbol.h"

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "boleto/lb/lberror.h"
#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/tqrmdboletos.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

Tfrmrelbol::Tfrmrelbol(QWidget* parent)
    : Form(parent), model_(new QStandardItemModel(this)), engines_(std::make_unique<BoletoEngines>(gPastaSistema)) {
    setObjectName(u"frmrelbol"_s);
    setWindowTitle(u"Relação de Boletos Enviados para o Banco"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    JvDateEdit1 = make<QDateEdit>(this, u"JvDateEdit1"_s, shopToday());
    JvDateEdit2 = make<QDateEdit>(this, u"JvDateEdit2"_s, shopToday());
    for (QDateEdit* edit : {JvDateEdit1, JvDateEdit2}) {
        edit->setDisplayFormat(u"dd/MM/yyyy"_s);
        edit->setCalendarPopup(true);
    }
    DBGrid1 = make<QTableView>(this, u"DBGrid1"_s);
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_->setHorizontalHeaderLabels({u"Emissão"_s, u"Cliente"_s, u"Valor"_s, u"Vencimento"_s, u"Situação"_s});
    // One line a boleto: every column as wide as its texts, the name taking the rest.
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"Excluir"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"Emitir"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Relatório"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Enviados &de"_s, JvDateEdit1).beside(u"&até"_s, JvDateEdit2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BitBtn1, BitBtn2, btnimprimir}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    // The grid must follow the second date: focusMoved loads the list on exactly this step.
    setTabOrder(JvDateEdit2, DBGrid1);
    resize(940, 520);

    // The signal covers the whole application, so focusMoved also hears moves in other windows and
    // has to compare both widgets.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmrelbol::focusMoved);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmrelbol::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrmrelbol::BitBtn2Click);
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmrelbol::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    // The callback holds this form's pointer; engines_ belongs to the form, which keeps the two
    // lifetimes together.
    engines_->setSend([this](const PageModel& pages) { RLPreviewSetup1Send(pages); });
}

Tfrmrelbol::~Tfrmrelbol() {
    // The focus leaving the boxes of a screen being freed must not reach it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void Tfrmrelbol::FormActivate() { JvDateEdit1->setFocus(); }

void Tfrmrelbol::focusMoved(QWidget* from, QWidget* to) {
    // Going back to the first date, or from the second date straight to a button, loads nothing.
    if (from == JvDateEdit2 && to == DBGrid1) JvDateEdit2Exit();
}

void Tfrmrelbol::JvDateEdit2Exit() {
    // The report's company name is read from company 1, whatever companies the listed boletos
    // belong to. When the query gives no value, NomeEmpresaRelatorio keeps what it had.
    const QVariant name = dmvend->zcon->value(u"select emp_descricao from empresa where emp_empresa = 1"_s);
    if (name.isValid()) NomeEmpresaRelatorio = name.toString();
    boletos_ = boletosSent(*dmvend->zcon, JvDateEdit1->date(), JvDateEdit2->date());
    showList();
}

void Tfrmrelbol::showList() {
    // Removing the rows keeps the column headers, which clear() would take away as well.
    model_->removeRows(0, model_->rowCount());
    for (const StoredBoleto& b : boletos_) {
        auto* value = new QStandardItem(b.BOL_VALOR.format(2));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the items, so nothing here frees them.
        model_->appendRow(
            {new QStandardItem(b.BOL_INICIO.toString(u"dd/MM/yyyy hh:mm:ss"_s)), new QStandardItem(b.CLI_NOME), value,
             new QStandardItem(b.BOL_VENCTO.toString(u"dd/MM/yyyy"_s)), new QStandardItem(boletoSituation(b))});
    }
    // The first row is the default choice; a caller that wants another row selects it after this
    // call.
    if (!boletos_.isEmpty()) DBGrid1->selectRow(0);
}

const StoredBoleto* Tfrmrelbol::current() const {
    // With no current row the index gives -1 and the result is null. The pointer leads into
    // boletos_ and is good only until that list is assigned again.
    const int row = DBGrid1->currentIndex().row();
    return row >= 0 && row < boletos_.size() ? &boletos_[row] : nullptr;
}

void Tfrmrelbol::BitBtn1Click() {
    const StoredBoleto* boleto = current();
    if (!boleto) return;
    // This first check goes by the boleto as it was loaded; deleteSentBoleto can still answer with
    // a refusal of its own.
    if (const QString refusal = deleteRefusal(*boleto); !refusal.isEmpty()) {
        dialogs().warning(refusal);
        return;
    }
    if (dialogs().ask(u"Deseja realmente excluir este boleto?"_s, u"Atenção"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    // The row is noted before the reload, because showList moves the selection to the first row.
    const int row = DBGrid1->currentIndex().row();
    const qint64 id = boleto->ID_BOLETO;
    // A refusal and a cancellation are reported separately, and the list is read again in either
    // case, so the grid shows what the database now holds.
    const Deletion deletion = deleteSentBoleto(*dmvend->zcon, id);
    if (!deletion.refusal.isEmpty()) dialogs().warning(deletion.refusal);
    if (deletion.cancelled)
        dialogs().info(
            u"O boleto %1 foi registrado no banco: fica cancelado na relação, e o pedido de baixa vai "
            "no próximo arquivo de remessa do seu banco."_s.arg(id));
    boletos_ = boletosSent(*dmvend->zcon, JvDateEdit1->date(), JvDateEdit2->date());
    showList();
    // The selection stays at the same position. If row 4 of five was deleted, four rows remain and
    // min(4, 3) selects row 3, the new last one.
    if (!boletos_.isEmpty()) DBGrid1->selectRow(std::min(row, int(boletos_.size()) - 1));
}

void Tfrmrelbol::BitBtn2Click() {
    const StoredBoleto* boleto = current();
    if (!boleto) return;
    if (const QString refusal = reissueRefusal(*boleto); !refusal.isEmpty()) {
        dialogs().warning(refusal);
        return;
    }
    // No value means that no configuration was found for the boleto's bank, carteira and company,
    // the three named in the warning.
    const std::optional<BoletoToPrint> print = reissue(*dmvend->zcon, *boleto);
    if (!print) {
        dialogs().warning(u"Não há configuração de boletos do banco "_s + boleto->BOL_BANCO.trimmed() +
                          u", carteira "_s + boleto->BOL_CARTEIRA.trimmed() + u" da empresa "_s +
                          QString::number(boleto->EMP_CODIGO) + u"."_s);
        return;
    }
    // Set before printing, so that a preview sent while printNow runs already names this boleto.
    // It stays set afterwards, even when the print is cancelled or fails.
    lastIssued_ = print->boleto;
    engines_->lb.LayoutNN = lnN11;
    try {
        // The marking below is reached only when printNow returns normally; a cancelled or failed
        // print jumps over it and leaves the boleto's sent state alone.
        engines_->printNow(*print);
        // A boleto its run never sent (or whose print was cut off) has gone out now.
        markBoletosSent(*dmvend->zcon, {print->boleto.ID_BOLETO}, shopNow());
    } catch (const LBAbort&) {
        // The print dialog cancelled: nothing went out.
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
    // Read again after success, cancellation and failure alike. The pointer taken from current()
    // must not be used past this assignment.
    boletos_ = boletosSent(*dmvend->zcon, JvDateEdit1->date(), JvDateEdit2->date());
    // Taken before showList, which empties the grid and selects the first row.
    const int row = DBGrid1->currentIndex().row();
    showList();
    // If the new list is too short for the old position, the first row chosen by showList stands.
    if (row >= 0 && row < boletos_.size()) DBGrid1->selectRow(row);
    DBGrid1->setFocus();
}

void Tfrmrelbol::btnimprimirClick() {
    TQRMDboletos(boletos_, JvDateEdit1->date(), JvDateEdit2->date(), NomeEmpresaRelatorio).preview();
}

void Tfrmrelbol::RLPreviewSetup1Send(const PageModel& pages) {
    ReportMailPresets presets;
    // Until a boleto has been issued again from this screen, the mail opens with empty presets and
    // EmpresaOrcamento is left unchanged.
    if (lastIssued_) {
        EmpresaOrcamento = lastIssued_->EMP_CODIGO;
        presets.text = u"Em anexo boleto com vencimento em "_s + lastIssued_->BOL_VENCTO.toString(u"dd/MM/yyyy"_s);
    }
    Tfrmsendmail::EnviaRelatorio(pages, presets);
}
