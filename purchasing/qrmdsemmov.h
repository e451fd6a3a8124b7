#pragma once
// Tqrmdsemmov: the banded print of the products without movement, with the
// stock's value at cost and at sale price; every laying out starts its
// totals from zero.

#include "platform/report/pagemodel.h"
#include "purchasing/idlestock.h"

#include <QDateTime>

class QWidget;

class Tqrmdsemmov {
public:
    Tqrmdsemmov(QList<IdleProduct> products, QString company, QDateTime printedAt);

    PageModel pages() const;
    void preview(QWidget* parent) const;

private:
    QList<IdleProduct> products_;
    QString company_;
    QDateTime printedAt_;
};
