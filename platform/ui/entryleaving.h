#pragma once
// Leaving a screen ("Sair", Esc, the window's X) while a row is being typed:
// an untouched entry is dropped at once; one with changes after one
// question, and No keeps the screen open with the entry as it was.

#include <functional>

class Dataset;

// Whether the screen may close; `discard` drops the entry of `rows` first.
bool mayLeaveEntry(const Dataset& rows, const std::function<void()>& discard);
