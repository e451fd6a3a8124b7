/*
 * Holds the page set-up and filter fields shared by receivables reports. The lists and the
 * functions that read them rest on one convention: the first item carries an empty value, which
 * chosenCode turns into "no value", just as typedClient does for a code that cannot be used.
 * Callers can then treat an empty optional as no filter.
 */
#include "finance/statements/reportfilters.h"

#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

TextReport receivablesReport() {
    return TextReport({.pageLines = 66,
                       .columns = 156,
                       .linesPerInch = 6,
                       .defaultStyle = TextStyle::Cpi20,
                       .preview = true,
                       .printerKind = TextPrinterKind::Epson,
                       .title = u"Contas a Receber"_s,
                       .plainLetters = true});
}

// Starts at the shop clock's current day.
QDateEdit* reportDateEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QDateEdit>(parent, name, shopToday());
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

// QDate gives an empty string for an invalid date, so callers need no test before printing.
QString shownDate(QDate date) { return date.toString(u"dd/MM/yyyy"_s); }

// The buttons move into the box, and their own QButtonGroup makes them exclusive among themselves
// only. `checked` counts from 0 and must be below the number of buttons.
QGroupBox* radioChoices(QWidget* parent, const QString& title, std::initializer_list<QRadioButton*> buttons,
                        int checked) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (QRadioButton* button : buttons) {
        button->setParent(box);
        layout->addWidget(button);
        group->addButton(button);
    }
    buttons.begin()[checked]->setChecked(true);
    return box;
}

// The query must give the code first and the text second. Clearing first keeps a second call from
// doubling the items.
void fillChoices(QComboBox* list, Connection& db, const QString& sql) {
    list->clear();
    list->addItem(QString(), QVariant());
    for (const QVariantList& row : db.query(sql).rows) list->addItem(row[1].toString(), row[0]);
}

// In SQL, joining a null with || makes the whole text null; the coalesce keeps the name of a city
// that has no state.
void fillCityCompanyAndFormChoices(Connection& db, QComboBox* city, QComboBox* company, QComboBox* paymentForm) {
    // Towns of different states share names: each is shown with its state.
    if (city)
        fillChoices(city, db,
                    u"select cid_codigo, cid_nome || coalesce(' / ' || cid_estado, '') from cidade "
                    "order by cid_nome, cid_estado"_s);
    if (company) fillChoices(company, db, u"select emp_empresa, emp_descricao from empresa order by emp_empresa"_s);
    if (paymentForm)
        fillChoices(paymentForm, db, u"select fpg_codigo, fpg_descricao from formapg order by fpg_codigo"_s);
}

// A list with nothing selected also gives an invalid value, and so no code.
std::optional<int> chosenCode(const QComboBox* list) {
    const QVariant code = list->currentData();
    return code.isValid() && !code.isNull() ? std::optional<int>(code.toInt()) : std::nullopt;
}

// An empty text, "12a", 0 and negative numbers all give no client.
std::optional<int> typedClient(const QLineEdit* code) {
    bool number = false;
    const int client = code->text().toInt(&number);
    return number && client > 0 ? std::optional<int>(client) : std::nullopt;
}

bool checkClientField(Connection& db, QLineEdit* code, QLabel* name) {
    const std::optional<int> client = typedClient(code);
    if (!client) {
        // Having no usable code is not an error: the field may be left empty, and the name of an
        // earlier client must not stay beside it.
        name->clear();
        return true;
    }
    const QVariant found = db.value(u"select cli_nome from cliente where cli_codigo = :cli"_s, {{u"cli"_s, *client}});
    if (found.isNull()) {
        dialogs().message(u"Cliente não encontrado!"_s);
        // The focus is set after the message, so that typing continues in the code field.
        code->setFocus();
        return false;
    }
    name->setText(found.toString());
    return true;
}
