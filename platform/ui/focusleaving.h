#pragma once
// How the focus last left a box: moved on (Tab, Enter, which moves as Tab
// does, or the program's own move) or sent back elsewhere by the operator (a
// click, Shift+Tab, a button's Alt key, another window). A box whose leaving
// does what cannot be taken back (the amount received closing a sale) acts
// only when it was moved on from.

#include <QObject>

class QWidget;

class FocusLeaving final : public QObject {
public:
    // Watches `box`, which owns it.
    explicit FocusLeaving(QWidget* box);

    // Whether the focus last left the box by moving on; true before it left.
    bool movedOn() const { return movedOn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool movedOn_ = true;
};
