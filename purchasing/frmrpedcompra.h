#pragma once
// Tfrmrpedcompra ("Pedido de Compra"): the A4 print of a purchase order,
// previewed after a save; the preview's send mails it.

#include "platform/report/pagemodel.h"
#include "purchasing/purchaseorders.h"

class Connection;
class QWidget;

class Tfrmrpedcompra {
public:
    // `byReference`: the product column shows the products' references.
    Tfrmrpedcompra(Connection& db, const OrderKey& order, bool byReference);

    PageModel pages() const;
    void preview(QWidget* parent) const;

private:
    Connection& db_;
    OrderKey order_;
    bool byReference_;
};
