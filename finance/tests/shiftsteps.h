#pragma once
// "Abertura do Caixa" typed as the operator types a new shift: "Incluir",
// the shift number, the first cashier of the list and the opening balance,
// each left with Tab.

#include "finance/frmcaixa.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"

#include <QPushButton>
#include <QTest>

inline void typeNewShift(Tfrmcaixa& form, const QString& shift, const QString& openingBalance) {
    form.btnincluir->click();
    QTest::keyClicks(form.edtturno, shift);
    QTest::keyClick(form.edtturno, Qt::Key_Tab);
    form.cmbcaixa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.cmbcaixa, Qt::Key_Down);
    form.edtinicial->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.edtinicial, openingBalance);
    QTest::keyClick(form.edtinicial, Qt::Key_Tab);
}
