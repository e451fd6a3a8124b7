#pragma once
// The pickers of the small registers (CFOP, carrier, supplier): a search box
// over a list, "&Aceitar", "&Cadastrar" where the picker has it, and
// "&Ignorar". Up and Down in the box move the list, Esc in it ignores, a
// double click accepts; accepting hands the current row over and closes,
// ignoring hands nothing over and closes.

#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

class Dataset;
class QLineEdit;
class QPushButton;

struct PickerLayout {
    // Where Enter accepts.
    enum class Enter { Anywhere, InBoxOrList, InList };

    QString caption;
    QSize size;
    QString searchLabel;
    QString searchHint;  // beside the box; none when empty
    QList<GridColumn> columns;
    bool withRegister = false;  // "&Cadastrar"
    Enter enter = Enter::InList;
};

class PickerWindow : public Form {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QPushButton* btnaceitar;
    QPushButton* btncadastrar = nullptr;
    QPushButton* btnignorar;

    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Change(const QString& text);
    void btnaceitarClick();
    void btnignorarClick();
    virtual void btncadastrarClick() {}

protected:
    PickerWindow(const PickerLayout& layout, Dataset* list, QWidget* parent);

    Dataset& list() const { return *list_; }

    // Moves the list to the row nearest `text` (never empty).
    virtual void search(const QString& text) = 0;
    // Hands the current row over (the list is not empty), or nothing.
    virtual void handOver() = 0;
    virtual void handOverNothing() = 0;
    // A key of this picker beyond the shared ones; true when handled.
    virtual bool pickerKey(QKeyEvent& event, bool inBox);

private:
    bool handleKey(QKeyEvent& event);

    Dataset* list_;
    PickerLayout::Enter enter_;
};
