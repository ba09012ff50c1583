// Core tests that draw text: a QGuiApplication on the offscreen platform (fonts need one,
// widgets are not there), and no test may reach the real home folder.
#include "common/Temp_AppData.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  Refuse_Real_Home();
  return RUN_ALL_TESTS();
}
