#pragma once
// The rows of the customer and supplier selections, and the customers'
// postal labels (100 x 70) on the thermal label printer.

#include <QString>
#include <QVariantMap>

class CardSelection;
class Dataset;
class TZEDuETQ;

// The current customer of `customers` as the selection keeps it: the street
// cut to 36 characters with the number after it, "." for no e-mail, each
// value cut to its size; `city` the name of its city.
QVariantMap customerCardRow(const Dataset& customers, const QString& city);
// The current supplier of `suppliers`, with its city's name.
QVariantMap supplierCardRow(const Dataset& suppliers, const QString& city);

// The name of a city of the data module's city table; empty when unknown.
QString cityNameOf(const QVariant& city);

struct SenderAddress {
    QString name, street, number, zip, district, city, state;
};
// The sender: the first company of the data module and its city.
SenderAddress postalSender();

// One label per selected customer, in the selection's order; the component
// is set up and active.
void queuePostalLabels(TZEDuETQ& etq, const CardSelection& selection, const SenderAddress& sender);
