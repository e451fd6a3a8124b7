#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests find the files the project ships (schemas, fixtures) from here.
    if (qEnvironmentVariableIsEmpty("PROJECT_SOURCE_DIR")) qputenv("PROJECT_SOURCE_DIR", PROJECT_SOURCE_ROOT);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
