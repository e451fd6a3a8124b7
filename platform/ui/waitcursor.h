#pragma once
// Shows the wait cursor while alive; nested guards stack, and without a GUI
// application (a test, a command) it does nothing.
//
//   WaitCursor busy;
//   report.run();

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};
