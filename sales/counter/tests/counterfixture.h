#pragma once
// The data module started for the counter's tests: the walk-in customer,
// salesperson 7 on a shift of today, and products added as each test needs.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/text/currency.h"
#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao0.h"

#include <QString>

#include <ostream>

// Texts in the failures as they read.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct TestProduct {
    int code = 0;
    QString description = QStringLiteral("PRODUTO");
    Currency preco{}, prprazo{}, tab2preco{}, acimade{}, qtdatual = 100, aliquota{}, comissao{}, ipi{};
    QString barcode{}, reference{};
    int group = 0;
};

class CounterFixture : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override;

    void addProduct(const TestProduct& product);
    void writeParecf(const QString& text);
    // Every change of a product's stock fails with "estoque recusado" until
    // the trigger refuse_stock is dropped: a closing refused by the database.
    void refuseStockChanges();
    // Closed order 700 (order 55) of the walk-in customer: two units of
    // product 5 at 10 (stock 10 after the sale) and its open receivable.
    void addClosedOrder();
    // The screen, shown as the menu shows it.
    FormHandle<Tfrmbalcao0> openCounter();
    // Types a code and moves on to the quantity, as Enter does.
    void scan(Tfrmbalcao0& form, const QString& code);
    // Sends a key to a control of the form, the form's key preview first.
    void press(Tfrmbalcao0& form, QWidget* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types into the code field and sends a function key.
    void typeAndPress(Tfrmbalcao0& form, const QString& text, int key);

    int count(const QString& sql, const Params& params = {});
    QVariant value(const QString& sql, const Params& params = {});
};
