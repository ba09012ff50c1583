// "Display HD frame data": the lines written over the review picture for the frame shown.

#include "judging/HD_Frame_Data.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {
// One parameter set: the record handed to HD_Frame_Data_Lines and the exact list of lines it must
// return; the name serves both as the test's suffix and as what a failure prints.
struct Lines_Case {
  const char *name;
  HD_Frame_Data data;
  QStringList lines;
};

// gtest prints a parameter through PrintTo when it finds one, so a failing case shows its name and
// not a dump of the struct's bytes.
void PrintTo(const Lines_Case &c, std::ostream *out) { *out << c.name; }

class HD_Frame_Data_Lines_Test : public testing::TestWithParam<Lines_Case> {};

TEST_P(HD_Frame_Data_Lines_Test, NameEveryValueOfTheRecord) {
  // The whole list is compared at once, so the number of lines, their order and every character
  // count.
  EXPECT_EQ(HD_Frame_Data_Lines(GetParam().data), GetParam().lines);
}

// The first case shows field 2 added to the frame line, and its local time 75845123 ms split as 21
// h, 4 min and 5.123 s. The second case, with field 99, gets no field part. The third case keeps
// 86400000 in plain ms because that value is no time within a day.
INSTANTIATE_TEST_SUITE_P(Shown, HD_Frame_Data_Lines_Test,
                         testing::Values(Lines_Case{"SecondField",
                                                    {12, 2, 1012345, 40, 75845123, 4567, 80},
                                                    {"Frame 12 field 2", "Capture tick 1012345", "Delta 40 ms",
                                                     "Local time 21:04:05.123", "JPEG 4567 bytes, quality 80"}},
                                         Lines_Case{"WholeFrameAfterTheTickWrapped",
                                                    {3, 99, -2147483600, 20, 0, 0, 3},
                                                    {"Frame 3", "Capture tick -2147483600", "Delta 20 ms",
                                                     "Local time 00:00:00.000", "JPEG 0 bytes, quality 3"}},
                                         // A damaged record's time of day is shown as it is stored.
                                         Lines_Case{"LocalTimeNoTimeOfDay",
                                                    {1, 1, 5, 0, 86400000, 100, 42},
                                                    {"Frame 1 field 1", "Capture tick 5", "Delta 0 ms",
                                                     "Local time 86400000 ms", "JPEG 100 bytes, quality 42"}}),
                         [](const testing::TestParamInfo<Lines_Case> &param_info) {
                           // gtest takes this string as the test name, so it may hold only
                           // letters, digits and underscores; each case name here is made of
                           // letters alone.
                           return std::string(param_info.param.name);
                         });
} // namespace
