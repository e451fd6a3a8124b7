#include "app/typedamountfield.h"

#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The focus back in `edit`, its page brought up first when it is on a tab
// the operator is not looking at; an edit a screen had locked (a price it
// proposed) is opened to mend what it holds.
void focusOn(QWidget* edit) {
    edit->setEnabled(true);
    for (QWidget* page = edit; page && page->parentWidget(); page = page->parentWidget()) {
        auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!pages) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget())) tabs->setCurrentWidget(page);
        else pages->setCurrentWidget(page);
    }
    edit->setFocus();
}

}  // namespace

QString captionOf(const QWidget* edit) {
    for (const QLabel* label : edit->window()->findChildren<QLabel*>()) {
        if (label->buddy() != edit) continue;
        QString caption = label->text();
        caption.remove(u'&');
        if (caption.endsWith(u':')) caption.chop(1);
        return caption.trimmed();
    }
    return {};
}

bool typedAmountsAccepted(const QList<TypedAmountField>& fields) {
    for (const TypedAmountField& field : fields) {
        const QString caption = field.caption.isEmpty() ? captionOf(field.edit) : field.caption;
        const QString refusal = amountRefusal(field.amount, field.rule, caption);
        if (refusal.isEmpty()) continue;
        dialogs().warning(refusal);
        focusOn(field.edit);
        return false;
    }
    return true;
}

std::optional<Currency> typedAmountOf(QLineEdit* edit) {
    const TypedAmount typed = readTypedAmount(edit->text(), captionOf(edit));
    if (typed.amount) return typed.amount;
    dialogs().warning(typed.refusal);
    focusOn(edit);
    return std::nullopt;
}
