#pragma once
// An X server of the lane's own: Xvfb on the first free display number, with
// a light window manager on it, as a shop's desktop has one. Both are stopped
// when this goes.

#include <QString>

#include <sys/types.h>

class XServer {
public:
    // Starts both, or says why not in error().
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // ":N", for DISPLAY.
    const QString& display() const { return display_; }

private:
    bool startServer();
    bool startWindowManager();

    QString display_, error_;
    pid_t server_ = 0, windowManager_ = 0;
};
