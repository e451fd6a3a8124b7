// The screen lane's main: its own X server and window manager, then the
// program's windows on them through Qt's xcb platform, as a shop runs it.

#include "acceptance/display/xserver.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    XServer server;
    if (!server.running()) {
        std::fprintf(stderr, "No display for the screen lane: %s\n", qPrintable(server.error()));
        return 1;
    }
    qputenv("DISPLAY", server.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("PROJECT_SOURCE_DIR")) qputenv("PROJECT_SOURCE_DIR", PROJECT_SOURCE_ROOT);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
