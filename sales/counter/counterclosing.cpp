/*
 * Carries a paid sale from the payment panel into closeSale and back to a screen without a
 * document. The input is built first, while the header dataset is still open, because
 * closeSaleOffGrid closes it; failures travel as exceptions and are turned into text for the
 * operator. Once the sale is stored, failures of display and printing are caught here, so they
 * cannot be taken for a failed closing. The steps share the data module's datasets and the globals
 * DocumentoAberto, NumeroOrcamento and DataLancamento.
 */
#include "sales/counter/counterclosing.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/databasemessages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"
#include "sales/counter/closingcontext.h"
#include "sales/counter/countercustomer.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/saleclosing.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

SaleClosingInput closingInputFromPanel(const ClosingFields& fields) {
    const QDate today = shopToday();
    SaleClosingInput input;
    input.number = fields.number;
    input.quote = fields.quote->isChecked();
    // isActive is asked before isEmpty, so a closed header falls back to today instead of being
    // read.
    input.date = counterHeader().isActive() && !counterHeader().isEmpty()
                     ? counterHeader().fieldByName(u"ORC_DATA"_s).asDate()
                     : today;
    // A sale of 3 May closed on 4 May raises the question: "No" moves it to 4 May, any other
    // answer keeps 3 May. The tests before the question keep it from appearing for a sale of today
    // or one closed before.
    if (input.date != today && !fields.closedBefore &&
        dialogs().ask(u"Manter a data original da venda?"_s, u"Atenção!!!"_s, DialogButtons::YesNo) == Answer::No)
        input.date = today;
    input.discount = fields.discount->value();
    input.customer = counterCustomer().isEmpty() ? 0 : counterCustomer().fieldByName(u"CLI_CODIGO"_s).asInteger();
    input.nome = fields.customerName->text();
    input.observations = fields.observations;
    input.hora = shopTime().toString(u"hh:mm:ss"_s);
    bool ok = false;
    input.salesperson = fields.salesperson->text().trimmed().toInt(&ok);
    // An empty or non-numeric code is not refused here; it goes on as salesperson 0.
    if (!ok) input.salesperson = 0;
    input.dueField = fields.dueField->date();
    input.today = today;
    // Comes after number and today are assigned, since it reads both from the input.
    fillClosingContext(input);
    return input;
}

SaleClosingResult closeSaleOffGrid(SaleClosingInput& input, DBGrid* grid, DataSource* items) {
    DataLancamento = input.today;
    counterHeader().close();
    // The grid must not follow the items while closeSale works on the sale. Both ways out give it
    // the items again, but the header closed above is not reopened here.
    grid->setDataSource(nullptr);
    SaleClosingResult result;
    try {
        result = closeSale(*dmvend->juxdados, input);
    } catch (...) {
        grid->setDataSource(items);
        // A bare throw passes on the same exception object, so closingFailureMessage and
        // closingCutOff can still recognise a DatabaseError by its type.
        throw;
    }
    grid->setDataSource(items);
    return result;
}

QString closingFailureMessage(const std::exception& error) {
    // The pointer form of the cast gives null for other exception types, whose own text is then
    // shown as it is and not logged.
    const auto* database = dynamic_cast<const DatabaseError*>(&error);
    if (!database) return QString::fromUtf8(error.what());
    appendErrorLog(database->message());
    if (database->reason() == DatabaseError::Reason::ConnectionLost)
        return u"A venda não foi gravada: a conexão com o servidor de banco de dados foi perdida.\n"
               "Quando o servidor voltar, feche a venda de novo ou desista dela."_s;
    if (database->reason() == DatabaseError::Reason::LockConflict)
        return u"A venda não foi gravada: outro terminal está alterando os mesmos dados (produto ou cliente).\n"
               "Aguarde um instante e feche a venda de novo."_s;
    // Reached for every database reason other than a lost connection or a lock conflict.
    return u"A venda não foi gravada: o banco de dados recusou a gravação (o motivo ficou registrado em "
           "LogMenu.log).\nConfira a venda e feche-a de novo; se o erro continuar, chame o suporte."_s;
}

bool closingCutOff(const std::exception& error) {
    const auto* database = dynamic_cast<const DatabaseError*>(&error);
    return database && database->reason() == DatabaseError::Reason::ConnectionLost;
}

std::optional<QString> reloadClosedCustomer(QLineEdit* nameField) {
    // nullopt means that no customer is loaded, which differs from a customer whose document text
    // is empty.
    if (counterCustomer().isEmpty()) return std::nullopt;
    counterCustomer().refresh();
    nameField->setText(counterCustomer().fieldByName(u"CLI_NOME"_s).asString());
    return consumerDocument();
}

// The edits are cancelled and DocumentoAberto cleared here on failure only; after a success the
// state is what the steps left.
void showClosedSale(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        appendErrorLog(text);
        cancelDocumentEdits();
        DocumentoAberto = 0;
        dialogs().error(u"A venda foi gravada, mas não pôde ser mostrada de novo: "_s + operatorMessage(text),
                        u"Atenção"_s);
    }
}

// The exception ends here, so a caller such as offerOrderPrint goes on as after a good print.
void printClosedSale(const std::function<void()>& print) {
    try {
        print();
    } catch (const std::exception& error) {
        dialogs().error(u"A venda foi gravada, mas o pedido não foi impresso: "_s + QString::fromUtf8(error.what()),
                        u"Atenção"_s);
    }
}

void offerOrderPrint(int simOuNao, const std::function<void()>& print) {
    if (printWanted(simOuNao)) printClosedSale(print);
}

void cancelDocumentEdits() {
    // Closed datasets and those merely browsing are skipped, so a repeated call does no harm.
    for (Dataset* dataset : {dmvend->tblorca, dmvend->tblitensorca})
        if (dataset->isActive() && dataset->state() != Dataset::State::Browse) dataset->cancel();
}

void leaveClosedSale() {
    dmvend->tblempresa->refresh();
    cancelDocumentEdits();
    DocumentoAberto = 0;
}

void leaveGivenUpDocument(const DocumentDisplays& shown) {
    // Edits are dropped before the items close, so that closing does not meet a row half typed.
    cancelDocumentEdits();
    counterItems().close();
    NumeroOrcamento = 0;
    shown.number->setText(u"00000"_s);
    shown.total->setText(u"0,00"_s);
    shown.items->setText(u"000"_s);
    clearAmountLabels({shown.received, shown.change});
    shown.grid->setEnabled(false);
    shown.documentTotal->setValue(Currency());
    shown.customer->clear();
}

void clearLastSaleFigures(QLabel* received, QLabel* change, QLabel* total, QLabel* items) {
    clearAmountLabels({received, change});
    total->setText(u"0,00"_s);
    items->setText(u"000"_s);
}

void clearAmountLabels(std::initializer_list<QLabel*> labels) {
    // The text ends in a blank, unlike the "0,00" given to the totals above; code comparing these
    // labels must allow for it.
    for (QLabel* label : labels) label->setText(u"0,00 "_s);
}
