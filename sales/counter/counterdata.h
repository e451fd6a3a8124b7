#pragma once
// The data module's datasets that the counter screens share: the sale being
// typed (dmvend->tblorca), its customer, the company and the connection.

#include <QString>

class Connection;
class Dataset;
class QDate;

Connection& counterDatabase();
Dataset& counterHeader();
Dataset& counterCustomer();
Dataset& counterCompany();

// Whether a sale is open, whether a customer is loaded.
bool counterHasHeader();
bool counterHasCustomer();

// The loaded customer's `field`; empty without a customer.
QString counterCustomerText(const QString& field);

// The open sale's date; today without one.
QDate counterHeaderDate();

// The sale's items and the product looked up for an item.
Dataset& counterItems();
Dataset& counterProduct();

// Whether `dataset` is being edited or inserted into.
bool isEditing(const Dataset& dataset);
