#pragma once
// What the small registers (cities, salespeople) share: their fields in a
// form with a row of buttons under it on the left and the list on the right;
// saving after "Confirma a Gravação?" and deleting after "Confirma a
// Exclusão?".

#include "platform/ui/dbgrid.h"

#include <QString>
#include <functional>
#include <initializer_list>

class Connection;
class Dataset;
class DataSource;
class DBEdit;
class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
struct NextCodeQuery;

// The caption of the first button while browsing and while entering.
inline const QString IncluirText = QStringLiteral("&Incluir");
inline const QString GravarText = QStringLiteral("&Gravar");

class SmallRegisterLayout {
public:
    // Lays the register out on `form`, its fields bound to `source`.
    SmallRegisterLayout(QWidget* form, DataSource* source);

    QFormLayout* fields() const { return fields_; }
    DBEdit* edit(const QString& name, const QString& caption, const QString& column);
    // A button of the row under the fields, in the order made.
    QPushButton* button(const QString& name, const QString& text);
    // Closes the left side and puts the read-only list on the right.
    DBGrid* list(const QList<GridColumn>& columns);

private:
    QWidget* form_;
    DataSource* source_;
    QVBoxLayout* left_;
    QFormLayout* fields_;
    QHBoxLayout* buttons_;
};

// With `nameColumn` empty, `nameMissing` is shown and the row cancelled;
// otherwise Yes to "Confirma a Gravação?" posts the row (a new one under the
// next free code of `codes`), No cancels it.
void saveAfterConfirmation(Dataset& rows, const QString& nameColumn, const std::function<void()>& nameMissing,
                           const NextCodeQuery& codes);

// Rows of other tables that name a register's row keep it: `inUse` tells,
// by the row's `keyColumn`, and `refusal` says so.
struct DeleteGuard {
    QString keyColumn;
    bool (*inUse)(Connection&, int);
    QString refusal;
};

// Yes to "Confirma a Exclusão?" deletes the current row, or says "Banco de
// Dados Vazio" when there is none, or the guard's refusal while it is in use.
// Answers whether it was Yes.
bool deleteAfterConfirmation(Dataset& rows, const DeleteGuard& guard);
