#include "acceptance/display/xserver.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

constexpr int StartSeconds = 20;

pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

bool exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

// A window manager that follows the EWMH names its check window on the root.
bool windowManagerUp(const QByteArray& display) {
    Display* x = XOpenDisplay(display.constData());
    if (!x) return false;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    bool up = false;
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                               &data) == Success)
            up = type == XA_WINDOW && items == 1;
        if (data) XFree(data);
    }
    XCloseDisplay(x);
    return up;
}

// openbox names its check window before it is done starting, and a window
// mapped until then is not given the focus: it is ready once a new window
// gets it.
bool focusesNewWindows(const QByteArray& display) {
    Display* x = XOpenDisplay(display.constData());
    if (!x) return false;
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(x, probe);
    XSync(x, False);
    bool focused = false;
    for (const QDeadlineTimer deadline(500); !focused && !deadline.hasExpired();) {
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(x, &focus, &revertTo);
        focused = focus == probe;
        if (!focused) QThread::msleep(20);  // polled, as the manager itself is
    }
    XDestroyWindow(x, probe);
    XCloseDisplay(x);
    return focused;
}

}  // namespace

XServer::XServer() {
    if (startServer()) startWindowManager();
}

XServer::~XServer() {
    stop(windowManager_);
    stop(server_);
}

bool XServer::startServer() {
    // Xvfb picks the first free display itself and writes its number here.
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        error_ = u"no pipe for the display number"_s;
        return false;
    }
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", "-noreset"});
    close(numberPipe[1]);
    QByteArray number;
    char c = 0;
    while (server_ && read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(numberPipe[0]);
    if (!server_ || number.isEmpty()) {
        error_ = u"Xvfb did not start (is the xvfb package installed?)"_s;
        stop(server_);
        return false;
    }
    display_ = u":"_s + QString::fromLatin1(number);
    return true;
}

bool XServer::startWindowManager() {
    qputenv("DISPLAY", display_.toLatin1());
    windowManager_ = spawn({"openbox", "--sm-disable"});
    const QDeadlineTimer deadline(StartSeconds * 1000);
    while (windowManager_ && !deadline.hasExpired()) {
        if (windowManagerUp(display_.toLatin1()) && focusesNewWindows(display_.toLatin1())) return true;
        if (exited(windowManager_)) windowManager_ = 0;
        else QThread::msleep(20);  // polled: openbox tells no one when it is up
    }
    error_ = u"openbox did not start on "_s + display_ + u" (is the openbox package installed?)"_s;
    stop(windowManager_);
    return false;
}
