#pragma once
// Filter controls the report screens share: a lookup box over a data-module
// list that Esc empties (empty: "all"), the dates typed as dd/mm/yyyy, and
// the check of a typed client code.

#include <QComboBox>
#include <optional>

class Dataset;
class MaskEdit;
class QLabel;
class QLineEdit;

class LookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupBox(QWidget* parent = nullptr);

    // The rows of `list` by `listField`, each keeping its `keyField`.
    void fill(Dataset& list, const QString& keyField, const QString& listField);
    std::optional<int> key() const;
    QString text() const { return currentIndex() < 0 ? QString() : currentText(); }
    void clearChoice() { setCurrentIndex(-1); }

signals:
    void entered();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

MaskEdit* makeDateEdit(QWidget* parent, const QString& name);
// The date typed; invalid when empty or not a date.
QDate typedDate(const MaskEdit* edit);
void clearDate(MaskEdit* edit);
void setTypedDate(MaskEdit* edit, const QDate& date);
// True when both ends of a period are dates; else "Data inválida!" is shown
// and `from` gets the focus.
bool periodTyped(MaskEdit* from, MaskEdit* to);

// Re-selects the data module's client dataset on the code of `edit` when it
// is a non-zero number: `name` shows the client's name, or "Cliente
// Inválido!" is shown and `edit` gets the focus back. False then.
bool checkClient(QLineEdit* edit, QLabel* name);

// A number typed in `edit`, nothing when it is empty or not a number.
std::optional<int> typedNumber(const QLineEdit* edit);
