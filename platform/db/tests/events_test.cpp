#include "platform/db/firebirdevents.h"
#include "platform/db/tests/dbfixture.h"

#include <QCoreApplication>
#include <QThread>
#include <QElapsedTimer>

using namespace Qt::StringLiterals;

using FirebirdEvents = FirebirdTest;

TEST_F(FirebirdEvents, ListenerReceivesPostedEventsInTheQtThread) {
    FirebirdEventListener listener(*db, {"produto_alterado", "venda"});
    QStringList received;
    QObject::connect(&listener, &FirebirdEventListener::eventPosted, [&](const QString& event, int count) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        received << u"%1 x%2"_s.arg(event).arg(count);
    });
    auto other = openAnother();
    auto post = [&](const QString& event) {
        other->executeDirect("execute block as begin post_event '" + event + "'; end");
    };
    auto waitFor = [&](int entries) {
        QElapsedTimer timer;
        timer.start();
        while (received.size() < entries && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    waitFor(0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);  // the first notice carries no event
    post("venda");
    waitFor(1);
    EXPECT_EQ(received, QStringList({"venda x1"}));

    // Events of an uncommitted transaction wait for its commit; others are not heard.
    other->beginTransaction();
    other->executeDirect("execute block as begin post_event 'produto_alterado'; post_event 'estoque'; end");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(received.size(), 1);
    other->commit();
    waitFor(2);
    EXPECT_EQ(received, QStringList({"venda x1", "produto_alterado x1"}));
}
