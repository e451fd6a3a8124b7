#pragma once
// Tcarregando: the splash form shown while the data module starts. A
// borderless 228 x 311 picture with a status line and a progress gauge,
// repainted at once whenever the start-up writes to it.

#include "app/startupprogress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

class Tcarregando : public QWidget, public StartupProgress {
    Q_OBJECT
public:
    explicit Tcarregando(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QProgressBar* Gauge1;

    void setStatus(const QString& text) override;
    void setRange(int maximum) override;
    void setProgress(int value) override;
};

// The splash form while it exists.
inline Tcarregando* carregando = nullptr;
