/*
 * Swallows shortcut events bound for widgets of the screen's window that lie outside the panel
 * being worked in. The filter sits on the application, so it has to let other windows' shortcuts
 * through.
 */
#include "platform/ui/panelkeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

class PanelKeys final : public QObject {
public:
    // The screen is the parent, so the filter goes with it.
    PanelKeys(QWidget* screen, std::initializer_list<QWidget*> panels) : QObject(screen), screen_(screen) {
        for (QWidget* panel : panels) panels_.append(panel);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut || !watched->isWidgetType()) return false;
        auto* button = static_cast<QWidget*>(watched);
        if (button->window() != screen_->window()) return false;
        QWidget* working = nullptr;
        // No break here: with two panels visible, the later in the list wins.
        for (const QPointer<QWidget>& panel : panels_)
            if (panel && panel->isVisible()) working = panel;
        return working && !working->isAncestorOf(button);
    }

private:
    QWidget* screen_;
    QList<QPointer<QWidget>> panels_;
};

}  // namespace

void keepButtonKeysInPanels(QWidget* screen, std::initializer_list<QWidget*> panels) { new PanelKeys(screen, panels); }
