#include "acceptance/display/xinput.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <algorithm>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

XInput::XInput() : display_(XOpenDisplay(nullptr)) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (display_ && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XInput::~XInput() {
    if (display_) XCloseDisplay(display_);
}

namespace {

constexpr int PassOnSeconds = 20;

// Whether a key or a button is still held down as the server knows it.
bool heldDown(Display* display) {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &buttons);
    const unsigned int anyButton = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    return (buttons & anyButton) != 0 || std::any_of(std::begin(keys), std::end(keys), [](char k) { return k != 0; });
}

}  // namespace

// The window manager grabs the buttons to focus and raise the window clicked
// and holds the pointer's events until it lets the click on; while it is
// late, keys typed after the click would reach the program before it. So
// what was sent has gone through once nothing is held down any more, as a
// person lets go of the mouse before typing.
void XInput::flush() {
    XSync(display_, False);
    for (const QDeadlineTimer deadline(PassOnSeconds * 1000); heldDown(display_) && !deadline.hasExpired();)
        QThread::msleep(2);  // polled: the server tells no one when a grab lets events go
}

void XInput::press(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code != 0) XTestFakeKeyEvent(display_, code, down, CurrentTime);
}

void XInput::key(unsigned long keysym, std::initializer_list<unsigned long> modifiers) {
    if (!display_) return;
    for (unsigned long modifier : modifiers) press(modifier, true);
    press(keysym, true);
    press(keysym, false);
    for (unsigned long modifier : modifiers) press(modifier, false);
    flush();
}

void XInput::type(const QString& text) {
    if (!display_) return;
    for (const QChar c : text) {
        // Latin-1 characters are their own keysyms.
        const KeySym keysym = c == u'\n' ? XK_Return : c == u'\t' ? XK_Tab : KeySym(c.unicode());
        const KeyCode code = XKeysymToKeycode(display_, keysym);
        // A character on the key's second level needs Shift.
        if (code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym) key(keysym, {XK_Shift_L});
        else key(keysym);
    }
}

void XInput::clicks(QPoint global, int count) {
    if (!display_) return;
    XTestFakeMotionEvent(display_, -1, global.x(), global.y(), CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
    }
    flush();
}

void XInput::typeOver(const QString& text) {
    key(XK_a, {XK_Control_L});
    type(text);
}

void XInput::click(QPoint global) { clicks(global, 1); }

void XInput::doubleClick(QPoint global) { clicks(global, 2); }

void XInput::click(const QWidget* widget) { click(widget->mapToGlobal(widget->rect().center())); }
