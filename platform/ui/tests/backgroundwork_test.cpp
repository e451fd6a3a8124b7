#include "platform/testing/givingup.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/backgroundwork.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

// A work that waits on the other side: the program's loop goes on turning
// (its windows draw) and "Cancelar" stops it.
TEST(BackgroundWork, TheProgramKeepsTurningAndCancelStopsTheWork) {
    GivingUp person(5);
    std::atomic<bool> sawStop = false;
    const bool done = runInBackground(u"E-mail"_s, u"Enviando e-mail..."_s, [&](std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sawStop = true;
        throw std::runtime_error("interrompido");  // dropped: the operator gave up
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(sawStop);
    EXPECT_GE(person.seen(), 5);
    EXPECT_EQ(person.text(), u"Enviando e-mail..."_s);
    EXPECT_TRUE(person.modal());
}

TEST(BackgroundWork, AWorkThatEndsReturnsItsEndOrItsFailure) {
    int runs = 0;
    EXPECT_TRUE(runInBackground(u"E-mail"_s, u"Enviando e-mail..."_s, [&](std::stop_token) { ++runs; }));
    EXPECT_EQ(runs, 1);
    try {
        runInBackground(u"E-mail"_s, u"Enviando e-mail..."_s,
                        [](std::stop_token) { throw std::runtime_error("Falha ao enviar o e-mail: recusado"); });
        ADD_FAILURE() << "the failure was not thrown again";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Falha ao enviar o e-mail: recusado");
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A screen shows the wait cursor while it works; over the working window
// the pointer says the program still listens, and the screen's comes back.
TEST(BackgroundWork, CancelIsPointedAtWithTheBusyCursor) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::optional<Qt::CursorShape> during;
    std::atomic<bool> looked = false;
    QTimer::singleShot(0, [&] {
        during = QGuiApplication::overrideCursor()->shape();
        looked = true;
    });
    runInBackground(u"SAT"_s, u"Enviando arquivos..."_s, [&](std::stop_token) {
        for (const QDeadlineTimer patience(10000); !looked && !patience.hasExpired();)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_EQ(during, Qt::BusyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
}
