#pragma once
// A register saved over a row another terminal changed since this one read
// it: the save reads the row again under lock and, when it differs from what
// was read, asks what to do instead of writing over the other terminal's work.

#include <QList>
#include <QString>

#include <functional>

// A value of the row as this terminal read it and as it is stored now.
struct ChangedValue {
    QString column;
    QString field;  // the field's label
    QString read;
    QString stored;
};

enum class ChangedRowChoice {
    Refuse,  // nothing is written; the edit stays as it is
    SaveOver,  // the operator's changes are written over the stored row
    TakeStored,  // the operator's changes are dropped; the row shows what is stored
};

using ChangedRowResolver = std::function<ChangedRowChoice(const QList<ChangedValue>&)>;

// Installs who decides (the program asks the operator); with none, such a
// save is refused.
void setChangedRowResolver(ChangedRowResolver resolver);
ChangedRowChoice resolveChangedRow(const QList<ChangedValue>& changes);

// One line per value: "Contato: ANA → ANA EDIT".
QString changedValuesText(const QList<ChangedValue>& changes);
