#include "platform/db/firebirdevents.h"
#include "platform/db/tests/dbfixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

using FirebirdEvents = FirebirdTest;

TEST_F(FirebirdEvents, ListenerReceivesPostedEventsInTheQtThread) {
    auto other = openAnother();
    auto post = [&](const QString& event) {
        other->executeDirect("execute block as begin post_event '" + event + "'; end");
    };
    FirebirdEventListener listener(*db, {"produto_alterado", "venda"});
    QStringList received;
    QObject::connect(&listener, &FirebirdEventListener::eventPosted, [&](const QString& event, int count) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        received << u"%1 x%2"_s.arg(event).arg(count);
    });
    // Runs the event loop until `entries` notices are in or `ms` have passed.
    auto waitFor = [&](qsizetype entries, int ms = 10000) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        QObject::connect(&listener, &FirebirdEventListener::eventPosted, &loop, [&] {
            if (received.size() >= entries) loop.quit();
        });
        if (received.size() < entries) loop.exec();
    };
    // Posted the moment the listener is made, before any event loop ran.
    post("venda");
    waitFor(1);
    EXPECT_EQ(received, QStringList({"venda x1"}));

    // Events of an uncommitted transaction wait for its commit; others are not heard.
    other->beginTransaction();
    other->executeDirect("execute block as begin post_event 'produto_alterado'; post_event 'estoque'; end");
    waitFor(2, 300);
    EXPECT_EQ(received.size(), 1);
    other->commit();
    waitFor(2);
    EXPECT_EQ(received, QStringList({"venda x1", "produto_alterado x1"}));
}
