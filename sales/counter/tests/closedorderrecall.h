#pragma once
// F6 with the number of a closed order at a counter: the counter says the
// sale is closed, and the reversal confirmed takes it up.

#include "platform/testing/scripteddialogs.h"
#include "sales/counter/frmbalcao0.h"

#include <QLineEdit>
#include <QTest>

inline void recallClosedOrder(Tfrmbalcao0& form, int number) {
    ScriptedDialogs answers{Answer::Yes};
    form.editbar->setFocus();
    form.editbar->setText(QString::number(number));
    QTest::keyClick(form.editbar, Qt::Key_F6);
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().front().startsWith(QStringLiteral("Esta venda já foi fechada: é o pedido ")))
        << answers.texts().front().toStdString();
}
