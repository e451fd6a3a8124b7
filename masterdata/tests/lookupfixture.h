#pragma once
// The data module started on a few products, groups and customers that the
// lookup and picker tests share, and key presses sent as the operator would.

#include "app/testing/datamodulefixture.h"

#include <Qt>

#include <QStringList>

class QComboBox;
class QWidget;

class MasterdataFixture : public StartedDataModule {
protected:
    void SetUp() override;
    // Products 1 to 4: "PARAFUSO A" (reference R1, similar group 10),
    // "parafuso b" (no reference, no stock, similar group 10), "PORCA D'AGUA"
    // (R3, inactive), "ARRUELA" (R4, no stock, in promotion today).
    void addProducts();
    int count(const QString& sql);
};

// Focuses `widget` and sends the key through the application, so the form's
// key preview sees it first.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks into `box`, types `text` over what it shows and leaves it with Tab.
void typeInto(QWidget* box, const QString& text);

// Opens the lookup's list and clicks the item showing `text`, as the
// operator's mouse does; false when the list has no such item.
bool pickFromList(QComboBox* lookup, const QString& text);

// What the registers tell when the city chosen lies in another state than
// the UF typed.
QStringList cityOfAnotherState(const QString& city, const QString& state);
