/*
 * Fills the filter controls of a report screen and reads them back so that an empty filter can be
 * told from a real one. A LookupBox keeps each row's key as item data beside its text, and index
 * -1 stands for no choice. Dates pass through the stored text of a masked edit. A client code is
 * looked up in the data module's client dataset, which is left on that selection.
 */
#include "reportkit/filterboxes.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/maskedit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

LookupBox::LookupBox(QWidget* parent) : QComboBox(parent) { setMinimumContentsLength(25); }

void LookupBox::fill(Dataset& list, const QString& keyField, const QString& listField) {
    clear();
    if (!list.isActive()) list.open();
    list.fetchAll();
    const Field& key = list.fieldByName(keyField);
    const Field& text = list.fieldByName(listField);
    for (int row = 0; row < list.recordCount(); ++row)
        addItem(list.valueAt(row, text.index()).toString(), list.valueAt(row, key.index()));
    // QComboBox selects the first item added to an empty box; without this a fresh list would
    // start out filtering by its first row.
    setCurrentIndex(-1);
}

std::optional<int> LookupBox::key() const {
    if (currentIndex() < 0) return std::nullopt;
    return currentData().toInt();
}

// Esc empties a choice; on an empty box it is the screen's, which it leaves.
void LookupBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && currentIndex() >= 0) {
        clearChoice();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void LookupBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    emit entered();
}

void LookupBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    emit left();
}

MaskEdit* makeDateEdit(QWidget* parent, const QString& name) {
    auto* edit = new MaskEdit(u"!99/99/9999;1;_"_s, parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16);
    return edit;
}

QDate typedDate(const MaskEdit* edit) { return QDate::fromString(edit->storedText(), u"dd/MM/yyyy"_s); }

void clearDate(MaskEdit* edit) { edit->setStoredText({}); }

// An invalid date formats as an empty string, so passing one empties the field.
void setTypedDate(MaskEdit* edit, const QDate& date) { edit->setStoredText(date.toString(u"dd/MM/yyyy"_s)); }

bool checkClient(QLineEdit* edit, QLabel* name) {
    name->clear();
    const std::optional<int> code = typedNumber(edit);
    // An empty field, text that is no number and 0 all pass as "no client", with the name label
    // left blank.
    if (!code || *code == 0) return true;
    Dataset& clients = *dmvend->tblcliente;
    clients.close();
    clients.setSql(u"select * from cliente where cli_codigo = :cli_codigo"_s);
    clients.setParam(u"cli_codigo"_s, *code);
    clients.open();
    if (!clients.isEmpty()) {
        name->setText(clients.fieldByName(u"CLI_NOME"_s).asString());
        return true;
    }
    dialogs().warning(u"Cliente Inválido!"_s);
    edit->setFocus();
    return false;
}

bool periodTyped(MaskEdit* from, MaskEdit* to) {
    if (typedDate(from).isValid() && typedDate(to).isValid()) return true;
    dialogs().warning(u"Data inválida!"_s, u"Atenção"_s);
    from->setFocus();
    return false;
}

// Success is reported through `ok`, so a typed 0 stays distinct from no number; a value too large
// for an int also gives nothing.
std::optional<int> typedNumber(const QLineEdit* edit) {
    bool ok = false;
    const int number = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}
