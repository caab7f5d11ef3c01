// The main() of every test that drives real widgets: Qt's offscreen platform unless a display is
// asked for, the game's message filter, one QApplication, then the tests.
#include "system/logging.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    dusk::installMessageFilter();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
