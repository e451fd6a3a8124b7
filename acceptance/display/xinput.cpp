#include "acceptance/display/xinput.h"

#include <QWidget>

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

void XInput::flush() { XSync(display_, False); }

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
