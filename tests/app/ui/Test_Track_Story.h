#pragma once

// What every story on the built-in test track starts from: no frames or closing left from a
// story before, and the track chosen as the camera in one of its formats.

#include "capture/Module_HDMI_Support.h"
#include "capture/Test_Track_Source.h"
#include "recording/CVideobuff_RGB.h"
#include "support/Globals.h"
#include "support/Settings_Store.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>

inline void Clear_Story_State() {
  Globals::Closing = false;
  Globals::Stop_Frame_Events = false;
  Frame_Buffers().clear();
}

inline void Choose_Test_Track(int format) {
  namespace M = Module_HDMI_Support;
  Write_INI(M::Settings_Section, M::Key_Friendly_Name, Test_Track_Source::Friendly_Name(), Globals::Ini_File);
  Write_INI(M::Settings_Section, M::Key_Video_Property, QString::number(format), Globals::Ini_File);
}

// With LURCHER_SCREENSHOT_DIR set (a run on a real display, such as xvfb-run), the window
// as the screen shows it, for the README.
inline void Save_Screenshot(QWidget &window, const QString &name) {
  const QString folder = qEnvironmentVariable("LURCHER_SCREENSHOT_DIR");
  if (folder.isEmpty())
    return;
  window.raise();
  for (int i = 0; i < 20; ++i)
    QApplication::processEvents();
  const QPixmap shot = window.screen()->grabWindow(window.winId());
  EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The track's "TrackTruth": each box's true crossing, one "box value" line per dog.
inline std::map<int, std::int32_t> Parse_Truth(const QString &truth) {
  std::map<int, std::int32_t> crossing;
  for (const QString &line : truth.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    crossing[line.section(QLatin1Char(' '), 0, 0).toInt()] = line.section(QLatin1Char(' '), 1, 1).toInt();
  return crossing;
}
