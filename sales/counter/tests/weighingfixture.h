#pragma once
// The weighing counter on a fresh database: company 1, the walk-in client,
// terminal 3 with today's shift of cashier 7, product groups 1 (prices fixed)
// and 2 (the counter asks the price), and the user-control pack with a
// non-privileged operator logged in, the Admin supervisor and the plain users
// "root" and "exclu".

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao8.h"

#include <QVariantMap>

class WeighingCounter : public BooksChecked<DataModuleFixture> {
protected:
    void SetUp() override;

    // A product with DESCRICAO, PRECO 10, stock 100 and group 1 unless `columns` say otherwise.
    void addProduct(int code, const QVariantMap& columns = {});
    void writeParecf(const QString& paramLines);
    FormHandle<Tfrmbalcao8> openCounter();
    // Types the text into the item field and leaves it for the quantity field, as Enter does.
    void enterItem(Tfrmbalcao8& form, const QString& text);
    // Types into a field of the item and leaves it for `next`.
    void type(QWidget* field, const QString& text, QWidget* next);
    // Runs the event loop until `done` or about five seconds.
    bool waitFor(const std::function<bool()>& done);
    QVariant value(const QString& sql, const Params& params = {});
    int itemCount();

    std::unique_ptr<UserControl> control;
    static inline const QString operatorLogin = QStringLiteral("maria");
};
