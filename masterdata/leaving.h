#pragma once
// Leaving a register screen ("Sair", Esc, the window's X) while a row is
// being typed: one question when something changed, and Yes discards what
// was not saved.

#include <functional>

class Dataset;

// A row being inserted or edited.
bool inEntry(const Dataset& rows);

// Whether the screen may close. An entry in progress is dropped through
// `discard`: at once when nothing in it `changed`, after Yes to "Descartar as
// alterações não gravadas?" otherwise.
bool mayLeave(bool entering, bool changed, const std::function<void()>& discard);
// The same for the entry of `rows`.
bool mayLeave(const Dataset& rows, const std::function<void()>& discard);
