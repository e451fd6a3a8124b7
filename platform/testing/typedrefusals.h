#pragma once
// Figures typed on a line that cannot be meant (a price below zero, a share
// above 100): each is refused where it was typed as the operator leaves it
// with Tab, the message told, the focus kept there and nothing posted; then
// it is typed right.

#include "platform/testing/scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QTest>

#include <functional>

struct TypedRefusal {
    QLineEdit* edit;
    QString typed;
    QString refusal;  // what leaving `edit` says
    QString mended;  // typed after the refusal
};

// `moveTo` brings the focus into an edit the way the screen lets the
// operator; `posted` counts the lines stored, none while refused.
inline void expectRefusedWhereTyped(const QList<TypedRefusal>& cases, const std::function<void(QLineEdit*)>& moveTo,
                                    const std::function<int()>& posted) {
    for (const TypedRefusal& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        moveTo(c.edit);
        c.edit->selectAll();
        QTest::keyClicks(c.edit, c.typed);
        {
            ScriptedDialogs answers{Answer::Ok};
            QTest::keyClick(c.edit, Qt::Key_Tab);
            EXPECT_EQ(answers.texts(), QStringList{c.refusal});
        }
        EXPECT_EQ(QApplication::focusWidget(), c.edit);
        EXPECT_EQ(posted(), 0);
        c.edit->selectAll();
        QTest::keyClicks(c.edit, c.mended);
    }
}
