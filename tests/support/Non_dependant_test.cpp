/*
 * Checks the support helpers: texts for times, dates, paths, fixed byte buffers and FourCC codes;
 * waiting with or without event pumping; removing files and asking whether they are read-only;
 * rounding and parity; emptying collections; and checking DV headers. Several helpers report
 * through process-wide state: the error presenter, the scripted operator, the installed clock, the
 * default locale and Globals::Stop_Frame_Events. The tests that change one of these set it back
 * before they end, so later tests start from the usual state.
 */
#include "common/Scripted_Operator.h"
#include "common/Temp_AppData.h"
#include "support/Clock.h"
#include "support/Error_Handler.h"
#include "support/Failure.h"
#include "support/Globals.h"
#include "support/Non_dependant.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// One case: milliseconds, whether to trim, and the expected text.
struct Mill_Case {
  std::int32_t ms;
  bool trim;
  const char *text;
};

class Display_Mill_Time_Test : public testing::TestWithParam<Mill_Case> {};

TEST_P(Display_Mill_Time_Test, Formats) {
  const Mill_Case c = GetParam();
  EXPECT_EQ(Display_Mill_Time(c.ms, c.trim).toStdString(), c.text) << c.ms << (c.trim ? " trimmed" : "");
}

// Untrimmed text starts with a space or a minus and keeps two-digit minutes; trimmed text drops
// leading zeros. 12147 gives 12,15 because 147 ms rounds to 15 hundredths.
INSTANTIATE_TEST_SUITE_P(Cases, Display_Mill_Time_Test,
                         testing::Values(Mill_Case{83450, false, " 01:23,45"}, Mill_Case{3723000, false, " 1:02:03,00"},
                                         Mill_Case{-1500, false, "-00:01,50"}, Mill_Case{5230, true, "5,23"},
                                         Mill_Case{83450, true, "1:23,45"}, Mill_Case{12147, true, "12,15"},
                                         Mill_Case{65000, true, "1:05,00"}, Mill_Case{3723450, true, "1:02:03,45"},
                                         Mill_Case{-5120, true, "-5,12"}, Mill_Case{86400000, false, " 00:00,00"},
                                         Mill_Case{0, true, "0,00"},
                                         // halves to even
                                         Mill_Case{125, true, "0,12"}, Mill_Case{135, true, "0,14"},
                                         Mill_Case{1145, true, "1,14"}, Mill_Case{1155, true, "1,16"},
                                         // a hundredth of 100 carries into the seconds
                                         Mill_Case{59996, false, " 01:00,00"}, Mill_Case{3599999, true, "1:00:00,00"},
                                         // the one-day wrap, and the most negative value
                                         Mill_Case{93600000, false, " 2:00:00,00"},
                                         Mill_Case{std::numeric_limits<std::int32_t>::min(), false, "-20:31:23,65"}));

// The second argument picks the part: 16 gives the folder with its slash, 0 gives the name and 3
// gives the whole path. An empty path gives an empty result.
TEST(ParsePath, SplitsAtTheLastSlash) {
  EXPECT_EQ(ParsePath(QStringLiteral("/a/b.qk3"), 16), QStringLiteral("/a/"));
  EXPECT_EQ(ParsePath(QStringLiteral("/a/b.qk3"), 0), QStringLiteral("b.qk3"));
  EXPECT_EQ(ParsePath(QStringLiteral("/a/b.qk3"), 3), QStringLiteral("/a/b.qk3"));
  EXPECT_EQ(ParsePath(QString(), 0), QString());
}

TEST(ParsePath, WithoutSlashShowsTheFailureAndReturnsEmpty) {
  auto &op = Scripted_Operator::Install();
  // The single failure message is answered from this queue.
  op.Answer(Msg_Result::OK);
  EXPECT_EQ(ParsePath(QStringLiteral("b.qk3"), 0), QString());
  EXPECT_EQ(op.Message_Texts(), QStringList{QStringLiteral("5 5 *Error in ParsePath")});
}
TEST(Do_Sleep, PumpsWindowEventsOnlyWhenAsked) {
  bool delivered = false;
  // A zero-delay timer is queued; only a wait that pumps events delivers it.
  QTimer::singleShot(0, QCoreApplication::instance(), [&] { delivered = true; });
  Do_Sleep(30, false);
  EXPECT_FALSE(delivered) << "a plain wait must not run other handlers";
  Do_Sleep(30, true);
  EXPECT_TRUE(delivered);
}

// A clock set by hand stands still unless a test moves it: the wait ends all the same.
TEST(Do_Sleep, EndsEvenWhenTheInstalledClockStandsStill) {
  // The clock is fixed at 1000, and both calls must still return.
  Manual_Clock still(1000);
  Set_Clock(&still);
  for (const bool pump : {false, true})
    Do_Sleep(20, pump);
  Set_Clock(nullptr);
  SUCCEED() << "returned";
}

// Keeps each presented error as one string joined by newlines.
class Recording_Presenter final : public Error_Presenter {
public:
  void Present_Error(const QStringList &lines) override { reports << lines.join(QLatin1Char('\n')); }
  QStringList reports;
};

TEST(Kill_File, RemovesReadOnlyFilesAndIgnoresMissingOnes) {
  Temp_AppData app;
  Recording_Presenter presenter;
  Set_Error_Presenter(&presenter);
  const QString file = app.Write(QStringLiteral("locked.qk3"), "frames");
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  // The file is read-only for its owner, yet it is removed. The second call on the missing file
  // and the call with an empty path must show nothing.
  Kill_File(file);
  EXPECT_FALSE(QFile::exists(file));
  Kill_File(file); // gone already: not a failure
  Kill_File(QString());
  EXPECT_TRUE(presenter.reports.isEmpty()) << presenter.reports.join(QLatin1Char('\n')).toStdString();

  ASSERT_TRUE(QDir(app.Path()).mkpath(QStringLiteral("folder/inside")));
  Kill_File(app.File(QStringLiteral("folder")));
  // The presenter lives on this stack, so it is removed before any assertion can leave the test.
  Set_Error_Presenter(nullptr);
  EXPECT_TRUE(QFileInfo(app.File(QStringLiteral("folder/inside"))).isDir());
  ASSERT_EQ(presenter.reports.size(), 1);
  EXPECT_TRUE(
      presenter.reports[0].contains(QStringLiteral("Location of error: Kill_File of Module Module_dependant,")));
}

// The attribute, not whether this user could write anyway: an administrator's session must
// still see a heat file marked read-only as read-only. Disabled until Is_Read_Only reads the
// permission bits instead of asking whether the file is writable (fails when run as root).
TEST(Is_Read_Only, FollowsTheFilesWritePermission) {
  Temp_AppData app;
  const QString file = app.Write(QStringLiteral("heat.qk3"), "frames");
  EXPECT_FALSE(Is_Read_Only(file));
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  EXPECT_TRUE(Is_Read_Only(file));
  // A missing file does not count as read-only.
  EXPECT_FALSE(Is_Read_Only(app.File(QStringLiteral("missing.qk3"))));
}

TEST(Byte_Texts, RoundTripThroughAFixedBuffer) {
  // An 8-byte buffer filled with 'x', so any leftover bytes would show.
  QByteArray buffer(8, 'x');
  Text_To_Bytes(QStringLiteral("MJPG"), buffer);
  EXPECT_EQ(buffer, QByteArray("MJPG\0\0\0\0", 8));
  EXPECT_EQ(Bytes_To_Text(buffer), QStringLiteral("MJPG"));
  // Eight Latin-1 bytes fill the buffer with no terminator, with ä stored as 0xE4.
  Text_To_Bytes(QStringLiteral("Läufe 01"), buffer); // exactly fits, no terminator
  EXPECT_EQ(buffer, QByteArray("L\xE4ufe 01"));
  EXPECT_EQ(Bytes_To_Text(buffer), QStringLiteral("Läufe 01"));
  Text_To_Bytes(QStringLiteral("too long for it"), buffer); // cleared, nothing copied
  EXPECT_EQ(buffer, QByteArray(8, '\0'));
  EXPECT_EQ(Bytes_To_Text(buffer), QString());
}

TEST(FourCC_Text, LowestByteFirst) {
  // The lowest byte becomes the first character.
  EXPECT_EQ(FourCC_Text(0x47504A4Du), QStringLiteral("MJPG"));
  EXPECT_EQ(FourCC_Text(0x32595559u), QStringLiteral("YUY2"));
  EXPECT_EQ(FourCC_Text(0xE4000041u).size(), 4);
  // The top byte 0xE4 becomes U+00E4 and not a negative value.
  EXPECT_EQ(FourCC_Text(0xE4000041u)[3], QChar(0xE4)); // high bytes are not sign-extended
}

TEST(Small_Conversions, HalfUpAndRoundToMultiple) {
  // Half of n rounded half up: 3 gives 2, 5 gives 3, -1 gives 0 and -3 gives -1.
  const std::pair<long long, long long> half_up[] = {{0, 0}, {1, 1},  {2, 1},   {3, 2},
                                                     {5, 3}, {-1, 0}, {-2, -1}, {-3, -1}};
  for (const auto &[n, expected] : half_up)
    EXPECT_EQ(Half_Up(n), expected) << n;
  EXPECT_EQ(Round_To_Multiple(24, 10), 20);
  // 25/10 = 2.5 goes to the even 2, so 20; 35 gives 3.5, so 40; -26/4 = -6.5 goes to -6, so -24.
  EXPECT_EQ(Round_To_Multiple(25, 10), 20); // halves to even
  EXPECT_EQ(Round_To_Multiple(35, 10), 40);
  EXPECT_EQ(Round_To_Multiple(-26, 4), -24);
}
} // namespace

TEST(General_Date_Text, IsTheShortDateAndTheLongTimeWithSeconds) {
  // QLocale::setDefault is process-wide, so the previous default is saved here and restored at the
  // end.
  const QLocale saved;
  const QDateTime when(QDate(2018, 5, 23), QTime(9, 5, 7));
  const struct {
    QLocale locale;
    const char *text;
  } cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), "23.05.18 09:05:07"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "5/23/18 9:05:07 AM"},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "23/05/2018 09:05:07"},
  };
  for (const auto &c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(General_Date_Text(when), QLatin1String(c.text)) << c.locale.name().toStdString();
  }
  QLocale::setDefault(saved);
}

TEST(FileDate, IsTheExecutablesTimeToTheSecond) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QDateTime modified = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
  // Under the German default the executable's modified time must match this exact pattern.
  EXPECT_EQ(FileDate(), modified.toString(QStringLiteral("dd.MM.yy HH:mm:ss")));
  QLocale::setDefault(saved);
}

namespace {
TEST(Small_Conversions, OddNumbersAndTheirFields) {
  struct Case {
    long long n;
    bool odd;
    int field;
  };
  // Odd numbers give field 1 and even numbers field 2, negatives and both long long extremes
  // included.
  const Case cases[] = {{1, true, 1},
                        {2, false, 2},
                        {3, true, 1},
                        {0, false, 2},
                        {-1, true, 1},
                        {-2, false, 2},
                        {-3, true, 1},
                        {32767, true, 1},
                        {65534, false, 2},
                        {std::numeric_limits<long long>::min(), false, 2},
                        {std::numeric_limits<long long>::max(), true, 1}};
  for (const Case &c : cases) {
    EXPECT_EQ(Is_Odd(c.n), c.odd) << c.n;
    EXPECT_EQ(Odd_Even_Field(c.n), c.field) << c.n;
  }
}

// Logs which element goes; erase throws at the element marked to fail.
struct Logged_Collection {
  std::vector<int> items;
  std::vector<int> erased;
  // -1 matches no stored item, so erase never throws unless a test sets this.
  int fail_at = -1;
  // Holds the line of the Raise call, which the failure message must name.
  int fail_line = 0;
  bool empty() const { return items.empty(); }
  std::vector<int>::iterator begin() { return items.begin(); }
  void erase(std::vector<int>::iterator at) {
    if (*at == fail_at) {
      fail_line = __LINE__ + 1;
      Raise(Err_Internal, QStringLiteral("cannot release"));
    }
    erased.push_back(*at);
    items.erase(at);
  }
};

class Empty_Collection_Test : public testing::Test {
protected:
  // The flag is cleared before and after, so a stop left by one test cannot reach another.
  void SetUp() override { Globals::Stop_Frame_Events = false; }
  void TearDown() override { Globals::Stop_Frame_Events = false; }
};

TEST_F(Empty_Collection_Test, RemovesFirstToLastAndReturnsAtOnceWhenEmpty) {
  auto &op = Scripted_Operator::Install();
  Logged_Collection frames{{4, 7, 9}, {}};
  Empty_Collection(frames);
  EXPECT_TRUE(frames.items.empty());
  EXPECT_EQ(frames.erased, (std::vector<int>{4, 7, 9}));
  // An already empty collection returns at once and erases nothing more.
  Empty_Collection(frames);
  EXPECT_EQ(frames.erased.size(), 3u);

  QList<QString> names{QStringLiteral("a"), QStringLiteral("b")};
  // A QList is emptied the same way.
  Empty_Collection(names);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_FALSE(Globals::Stop_Frame_Events);
  EXPECT_TRUE(op.Message_Texts().isEmpty());
}

TEST_F(Empty_Collection_Test, AFailureStopsFrameEventsAndNamesTheLine) {
  auto &op = Scripted_Operator::Install();
  op.Answer(Msg_Result::OK);
  // Erasing 7 throws: 4 is gone, 7 and 9 remain, the stop flag is set and one message gives the
  // line.
  Logged_Collection frames{{4, 7, 9}, {}, 7};
  Empty_Collection(frames);
  EXPECT_TRUE(Globals::Stop_Frame_Events);
  EXPECT_EQ(frames.erased, std::vector<int>{4});
  EXPECT_EQ(frames.items, (std::vector<int>{7, 9}));
  EXPECT_EQ(op.Message_Texts(), QStringList{QStringLiteral("Empty_Collection error %1").arg(frames.fail_line)});
}

class Check_DV_Header_Test : public Empty_Collection_Test {};

TEST_F(Check_DV_Header_Test, StopsFrameEventsOnAnyOtherStart) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool stops;
  };
  // Only starts of 31 then 7 leave the flag clear, and two bytes are enough; a wrong or shorter
  // start sets it.
  const Case cases[] = {{{31, 7, 0, 0}, false}, {{31, 7}, false}, {{31, 8, 0}, true}, {{30, 7, 0}, true},
                        {{7, 31}, true},        {{31}, true},     {{}, true},         {{0x9F, 7}, true}};
  for (const Case &c : cases) {
    Globals::Stop_Frame_Events = false;
    Check_DV_Header(c.bytes);
    EXPECT_EQ(Globals::Stop_Frame_Events, c.stops) << testing::PrintToString(c.bytes);
  }
  // A sound header never clears a stop already asked for.
  Globals::Stop_Frame_Events = true;
  const std::uint8_t sound[] = {31, 7, 0};
  Check_DV_Header(sound);
  EXPECT_TRUE(Globals::Stop_Frame_Events);
}
} // namespace
