#pragma once
// Pictures of the screens for their developer to look at: with SCREENSHOT_DIR
// set, a test saves the screen there as <name>.png; without it nothing is
// written.

#include <QString>

class QWidget;

void saveScreenshot(QWidget& screen, const QString& name);
