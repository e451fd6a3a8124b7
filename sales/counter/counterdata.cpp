/*
 * Gives the counter screens references to the data module's own datasets and connection, not
 * copies, so what one screen opens, moves or closes is seen by the others. dmvend must be set up
 * before a call.
 */
#include "sales/counter/counterdata.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QDate>

using namespace Qt::StringLiterals;

Connection& counterDatabase() { return *dmvend->juxdados; }
Dataset& counterHeader() { return *dmvend->tblorca; }
Dataset& counterCustomer() { return *dmvend->tblcliente; }
Dataset& counterCompany() { return *dmvend->tblempresa; }

bool counterHasHeader() { return counterHeader().isActive() && !counterHeader().isEmpty(); }
bool counterHasCustomer() { return counterCustomer().isActive() && !counterCustomer().isEmpty(); }

// Goes through counterHasCustomer, so a closed or empty dataset is not read for a field.
QString counterCustomerText(const QString& field) {
    return counterHasCustomer() ? counterCustomer().fieldByName(field).asString() : QString();
}

QDate counterHeaderDate() {
    return counterHasHeader() ? counterHeader().fieldByName(u"ORC_DATA"_s).asDate() : shopToday();
}

Dataset& counterItems() { return *dmvend->tblitensorca; }
Dataset& counterProduct() { return *dmvend->tblproduto; }

bool isEditing(const Dataset& dataset) {
    // A closed dataset and a browsing one both answer false.
    return dataset.state() == Dataset::State::Edit || dataset.state() == Dataset::State::Insert;
}
