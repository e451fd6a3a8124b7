/*
 * Gives small register forms a common layout and a common way to save and delete.
 * SmallRegisterLayout puts fields and buttons on the left and the grid on the right, all bound to
 * one data source. The two functions below ask the user first and then act on the dataset's
 * current row.
 */
#include "masterdata/smallregister.h"

#include "app/nextcode.h"
#include "masterdata/registerrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SmallRegisterLayout::SmallRegisterLayout(QWidget* form, DataSource* source)
    : form_(form), source_(source), left_(new QVBoxLayout), fields_(new QFormLayout), buttons_(new QHBoxLayout) {
    // The form must not have a layout yet. Adding left_, fields_ and buttons_ to it hands them
    // over to Qt's ownership.
    auto* layout = new QHBoxLayout(form);
    layout->addLayout(left_, 1);
    left_->addLayout(fields_);
    left_->addLayout(buttons_);
}

DBEdit* SmallRegisterLayout::edit(const QString& name, const QString& caption, const QString& column) {
    auto* box = make<DBEdit>(form_, name, source_, column);
    fields_->addRow(caption, box);
    return box;
}

QPushButton* SmallRegisterLayout::button(const QString& name, const QString& text) {
    auto* button = make<QPushButton>(form_, name, text);
    buttons_->addWidget(button);
    return button;
}

DBGrid* SmallRegisterLayout::list(const QList<GridColumn>& columns) {
    left_->addStretch();
    auto* grid = make<DBGrid>(form_, u"DBGrid1"_s, source_);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setReadOnly(true);
    grid->setColumns(columns);
    // The cast relies on the constructor having given the form a QHBoxLayout; replacing that
    // layout would break it.
    static_cast<QHBoxLayout*>(form_->layout())->addWidget(grid, 1);
    return grid;
}

void saveAfterConfirmation(Dataset& rows, const QString& nameColumn, const std::function<void()>& nameMissing,
                           const NextCodeQuery& codes) {
    if (rows.fieldByName(nameColumn).asString().trimmed().isEmpty()) {
        // Runs before the cancel, while the row still holds what was typed; the cancel then
        // discards it.
        nameMissing();
        rows.cancel();
    } else if (dialogs().ask(u"Confirma a Gravação?"_s, u"Confirmação"_s, DialogButtons::YesNo) == Answer::Yes) {
        if (rows.state() == Dataset::State::Insert) postWithNextCode(rows, codes);
        else rows.post();
    } else {
        rows.cancel();
    }
}

// False means only that the user declined. An empty dataset or a row in use answers true with
// nothing deleted. Emptiness is tested first because the guard reads the current row's key.
bool deleteAfterConfirmation(Dataset& rows, const DeleteGuard& guard) {
    if (!dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) return false;
    if (rows.isEmpty()) dialogs().message(u"Banco de Dados Vazio"_s);
    else if (guard.inUse(*rows.connection(), rows.fieldByName(guard.keyColumn).asInteger()))
        dialogs().warning(guard.refusal, u"Atenção"_s);
    else rows.deleteRecord();
    return true;
}
