#pragma once
// The shared part of the card screens of customers (Tfrmrelcli) and
// suppliers (Tfrmrelfor): a search box and the list of the register on the
// left, the selection on the right; Enter or a double click adds the current
// row, "Todos" or F11 adds every one, a double click or "&Excluir" removes.

#include "masterdata/cardselection.h"
#include "platform/ui/form.h"

#include <functional>

class DataSource;
class Dataset;
class DBGrid;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QHBoxLayout;

struct CardSelectionPolicy {
    QString caption;
    QString searchCaption;  // over the search box
    Dataset* list;  // the register's shared dataset
    QString listSql;  // every row; listed by name
    QString codeColumn, nameColumn;  // of the register
    QString selectionCode, selectionName;  // of the selection's rows
    QStringList selectionFields, selectionTitles;
    QString selectedTitle;
    QString progressText;  // shown over the progress bar while "Todos" runs
    std::function<QVariantMap(const Dataset&)> row;
};

class CardSelectionScreen : public Form {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QTableWidget* DBGrid2;
    QLabel* lblprocessando;
    QProgressBar* ProgressBar1;
    QPushButton *btnimprimir, *btnexcluir, *btnsair;

    const CardSelection& selection() const { return selection_; }

    void Edit1Change(const QString& text);
    // Adds the current row of the list; false when it was there already.
    bool addCurrent();
    // "Todos": every row not selected yet, the bar advancing for each.
    void TodosClick();
    void btnexcluirClick();
    void selectionTitleClick(int column);

    bool FormKeyDown(QKeyEvent& event) override;
    bool FormCloseQuery() override;

protected:
    CardSelectionScreen(CardSelectionPolicy policy, QWidget* parent);
    ~CardSelectionScreen() override;

    // Enter in the search box or a grid.
    virtual void enterPressed();
    virtual void F11Pressed();
    void addEvery(bool showProgress);
    void reopenList();
    void showSelection();

    CardSelectionPolicy policy_;
    CardSelection selection_;
    QVBoxLayout* rightColumn_;
    QHBoxLayout* buttons_;

private:
    DataSource* source_;
};
