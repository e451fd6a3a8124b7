/*
 * Renders a widget to a PNG in the folder SCREENSHOT_DIR names, making that folder first if
 * needed.
 */
#include "platform/testing/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

using namespace Qt::StringLiterals;

void saveScreenshot(QWidget& screen, const QString& name) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    screen.grab().save(QDir(folder).filePath(name + u".png"_s));
}
