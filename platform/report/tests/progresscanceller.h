#pragma once
// Presses "Cancelar" on the report progress window as soon as it shows, the
// way an operator would, and keeps what the window said then.

#include "platform/report/reportprogress.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

class ProgressCanceller {
public:
    ProgressCanceller() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<ReportProgress*>(window);
                if (!progress || !progress->isVisible()) continue;
                shownText_ = progress->text();
                for (QPushButton* button : progress->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("Cancelar")) button->click();
                timer_.stop();
            }
        });
        timer_.start(0);
    }

    // Empty when the window never showed.
    const QString& shownText() const { return shownText_; }

private:
    QTimer timer_;
    QString shownText_;
};
