#pragma once
// Leaving a screen ("Sair", Esc, the window's X) while a row is being typed:
// an entry with nothing typed is dropped at once; one with changes after one
// question, and No keeps the screen open with the entry as it was.

#include <QString>
#include <QVariantList>

#include <functional>

class Dataset;

// A row being inserted or edited.
bool inEntry(const Dataset& rows);
// A new row, or a row being edited whose values changed.
bool entryChanged(const Dataset& rows);

// An entry as the screen proposed it (a new row's defaults, what the opener
// filled in), with the text of a box outside the row: only what the operator
// changes from it counts as a change.
class EntryStart {
public:
    void take(const Dataset& rows, const QString& box = {});
    bool changed(const Dataset& rows, const QString& box = {}) const;

private:
    QVariantList values_;
    QString box_;
};

// Whether the screen may close. An entry in progress is dropped through
// `discard`: at once when nothing in it `changed`, after Yes to "Descartar as
// alterações não gravadas?" otherwise.
bool mayLeaveEntry(bool entering, bool changed, const std::function<void()>& discard);
// The same for the entry of `rows`: a new row counts as changed.
bool mayLeaveEntry(const Dataset& rows, const std::function<void()>& discard);
