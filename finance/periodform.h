#pragma once
// The finance report screens that take a period and, most of them, a
// company: "Data Inicial" and "Data Final" on one row, "Empresa" listing the
// companies under them (empty: all), the screen's own rows after those, and
// "&Imprimir" and "&Sair" at the bottom right. "&Imprimir" runs
// btnimprimirClick; "&Sair" closes.

#include "platform/ui/form.h"

#include <QDate>
#include <memory>
#include <optional>

class FieldRows;
class LookupBox;
class MaskEdit;
class QBoxLayout;
class QHBoxLayout;
class QPushButton;

class PeriodForm : public Form {
    Q_OBJECT
public:
    ~PeriodForm() override;

    MaskEdit *edtdata1, *edtdata2;
    LookupBox* dblempresa = nullptr;  // none on a screen without a company
    QPushButton *btnimprimir, *btnsair;

    virtual void btnimprimirClick() = 0;

protected:
    enum class Company { None, Chosen };
    PeriodForm(const QString& name, const QString& title, Company company, QWidget* parent);

    // The rows under the period, for the screen's own fields.
    FieldRows& rows() { return *rows_; }
    // The screen's layout, where more goes between the rows and the buttons.
    QBoxLayout* screenLayout() const { return layout_; }
    // The row of the buttons, for a note at its left.
    QHBoxLayout* buttonRow() const { return buttons_; }
    // The period typed; nothing when either end is no date ("Data inválida!"
    // shown, the start date focused).
    struct Period {
        QDate from, to;
    };
    std::optional<Period> typedPeriod() const;

private:
    std::unique_ptr<FieldRows> rows_;
    QBoxLayout* layout_;
    QHBoxLayout* buttons_;
};
