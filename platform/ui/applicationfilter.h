#pragma once
// An event filter that sees every event of the program, installed once.

#include <QCoreApplication>

// Installs one `Filter` on the application the first time it is asked for
// (once the application exists); the application owns it.
template <class Filter>
void installApplicationFilter() {
    static Filter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new Filter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}
