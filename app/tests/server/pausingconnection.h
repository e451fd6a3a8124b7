#pragma once
// A connection that runs everything on another one and, after its n-th
// commit, calls `pause`: a test's terminal stops there, between two
// transactions of a longer piece of work, to be killed.

#include "app/tests/server/forwardingconnection.h"

#include <functional>

class PausingConnection : public ForwardingConnection {
public:
    PausingConnection(Connection& inner, int commits, std::function<void()> pause)
        : ForwardingConnection(inner), commitsLeft_(commits), pause_(std::move(pause)) {}

    void commit() override {
        ForwardingConnection::commit();
        if (--commitsLeft_ == 0) pause_();
    }

private:
    int commitsLeft_;
    std::function<void()> pause_;
};
