#pragma once
// A person at the X server's keyboard and mouse: every key and click goes
// through the server by the XTest extension, as a person's do, so the
// program meets them where a real one does (window manager, focus, modal
// windows) and not posted to one of its widgets.

#include <QPoint>
#include <QString>

#include <initializer_list>

class QWidget;
typedef struct _XDisplay Display;

class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool connected() const { return display_ != nullptr; }

    // Types the text key by key (the characters of a US keyboard; "\n" is
    // Enter and "\t" Tab).
    void type(const QString& text);
    // Types the text over all the box with the keys shows (Ctrl+A first).
    void typeOver(const QString& text);
    // Presses and releases one key (an X keysym, XK_Return say), with the
    // modifiers' keys held down around it.
    void key(unsigned long keysym, std::initializer_list<unsigned long> modifiers = {});
    // A left click at a point of the screen, or in the middle of a widget.
    void click(QPoint global);
    void click(const QWidget* widget);
    void doubleClick(QPoint global);

private:
    void press(unsigned long keysym, bool down);
    void clicks(QPoint global, int count);
    void flush();

    Display* display_ = nullptr;
};
