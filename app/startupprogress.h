#pragma once
// Where the start-up sequence reports what it is doing (the splash form).

#include <QString>

class StartupProgress {
public:
    virtual ~StartupProgress() = default;
    // Shown at once, before the next step starts.
    virtual void setStatus(const QString& text) = 0;
    virtual void setRange(int maximum) = 0;
    virtual void setProgress(int value) = 0;
};
