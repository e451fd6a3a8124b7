/*
 * Gathers customers into a selection and prints it as full cards, simplified cards, mailing labels
 * or postal labels. The policy built here tells the base class which table, query, columns and row
 * builder to use. The handlers then work on one shared object, selection_: keys and buttons fill,
 * sort or clear it, and the print handlers wrap it in CardSelectionData or queue its labels.
 */
#include "masterdata/frmrelcli.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelscreenrules.h"
#include "labels/screens/labelsettings.h"
#include "masterdata/cardreports.h"
#include "masterdata/customercards.h"
#include "platform/db/dataset.h"
#include "platform/device/portmap.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/radiogroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Evaluated while the base class is being constructed, so dmvend and its tblcliente must exist
// before this screen is created.
CardSelectionPolicy customerPolicy() {
    return {u"Emissão de fichas de clientes"_s,
            u"Cliente"_s,
            dmvend->tblcliente,
            u"select * from cliente"_s,
            u"CLI_CODIGO"_s,
            u"CLI_NOME"_s,
            u"Cli_codigo"_s,
            u"Cli_nome"_s,
            {u"Cli_codigo"_s, u"Cli_nome"_s, u"Cli_telefone"_s, u"Cli_e-mail"_s},
            {u"Código"_s, u"Nome"_s, u"Telefone"_s, u"e-mail"_s},
            u"Clientes Selecionados"_s,
            QString(),
            [](const Dataset& customers) {
                return customerCardRow(customers, cityNameOf(customers.fieldByName(u"CID_CODIGO"_s).value()));
            }};
}

}  // namespace

Tfrmrelcli::Tfrmrelcli(QWidget* parent) : CardSelectionScreen(customerPolicy(), parent) {
    rgordem = make<RadioGroup>(this, u"rgordem"_s, u"Ordem"_s, QStringList{u"Alfabética"_s, u"Numérica"_s});
    rgordem->setColumns(2);
    rgordem->setItemIndex(0);
    cksimplificado = make<QCheckBox>(this, u"cksimplificado"_s, u"Relatório Simplificado"_s);
    rightColumn_->addWidget(rgordem);
    rightColumn_->addWidget(cksimplificado);
    btnlimpar = make<QPushButton>(this, u"btnlimpar"_s, u"&Limpar"_s);
    btnmala = make<QPushButton>(this, u"btnmala"_s, u"&Mala Dir."_s);
    btnpostagem = make<QPushButton>(this, u"btnpostagem"_s, u"Etq. 100 X 70 para postagem"_s);
    // Each insertion pushes the later buttons along, so the rising positions 2, 3 and 4 keep these
    // three side by side in this order.
    buttons_->insertWidget(2, btnlimpar);
    buttons_->insertWidget(3, btnmala);
    buttons_->insertWidget(4, btnpostagem);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmrelcli::btnimprimirClick);
    connectHandler(btnlimpar, &QPushButton::clicked, this, &Tfrmrelcli::btnlimparClick);
    connectHandler(btnmala, &QPushButton::clicked, this, &Tfrmrelcli::btnmalaClick);
    connectHandler(btnpostagem, &QPushButton::clicked, this, &Tfrmrelcli::btnpostagemClick);
}

void Tfrmrelcli::FormShow() { reopenList(); }

// The list is reopened before the base class answers, so this happens even when it then refuses to
// close.
bool Tfrmrelcli::FormCloseQuery() {
    reopenList();
    return CardSelectionScreen::FormCloseQuery();
}

// Goes back to code order, because an earlier print may have left the selection sorted by name.
// Focus returns to Edit1 for the next customer.
void Tfrmrelcli::enterPressed() {
    addCurrent();
    selection_.setOrder(CardSelection::Order::Code);
    showSelection();
    Edit1->setFocus();
}

// Clearing first keeps customers picked earlier from mixing with those that addEvery puts in.
void Tfrmrelcli::F11Pressed() {
    selection_.clear();
    selection_.setOrder(CardSelection::Order::Code);
    addEvery(false);
}

void Tfrmrelcli::btnimprimirClick() {
    // Index 1 is "Numérica"; any other index, including no choice at all, sorts by name. The order
    // is set before CardSelectionData is built, so the print gets the sorted selection.
    selection_.setOrder(rgordem->itemIndex() == 1 ? CardSelection::Order::Code : CardSelection::Order::Name);
    showSelection();
    CardSelectionData data(selection_);
    if (cksimplificado->isChecked()) Tfrmficha1(data, cardReportCompany()).preview();
    else Tfrmficha(data, cardReportCompany()).preview();
}

void Tfrmrelcli::btnlimparClick() {
    selection_.clear();
    showSelection();
}

// Does not look at rgordem: the labels use whatever order the selection has at that moment.
void Tfrmrelcli::btnmalaClick() {
    CardSelectionData data(selection_);
    Tfrmetcli1(data).preview();
}

void Tfrmrelcli::btnpostagemClick() {
    if (!labelSettingsExist()) {
        dialogs().message(u"Falta configuração da impressora!"_s);
        return;
    }
    const LabelSettings settings = readLabelSettings(LabelSettingsDefaults::customerLabels());
    LabelPrint print;
    print.porta = settings.porta;
    print.avanco = wholeNumber(settings.avanco);
    print.modelo = settings.modelo;
    print.dpi = settings.dpi;
    TZEDuETQ etq(programPorts());
    // The port, model and resolution go in before Ativar, and the labels are queued between Ativar
    // and Desativar.
    applyLabelPrint(etq, print);
    etq.Ativar();
    queuePostalLabels(etq, selection_, postalSender());
    etq.Desativar();
    Edit1->setFocus();
}
