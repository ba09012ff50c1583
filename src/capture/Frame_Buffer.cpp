/*
 * Keeps the memory bound for kept frames in one shared Tracking record. Room_For takes a fresh
 * budget on its first call and on every 25th call after that, either the fixed limit or the
 * /proc/meminfo rule, then compares the bytes held plus the new record against that budget.
 * Held_Bytes counts the list incrementally, adding only items appended since its last call, and
 * adds the ring bytes given to Set_Ring_Bytes. Set_Memory_Limit makes the next Room_For refresh at
 * once.
 */
#include "capture/Frame_Buffer.h"

#include "recording/CVideobuff_RGB.h"

#include <QFile>
#include <QRegularExpression>
#include <limits>

namespace {
constexpr int refresh_every_records = 25; // about once a second at 25 frames per second
constexpr std::int64_t no_bound = std::numeric_limits<std::int64_t>::max();

struct Tracking {
  std::optional<std::int64_t> fixed_limit;
  std::int64_t budget = no_bound;
  bool budget_known = false;
  int records_since_refresh = 0;
  std::size_t counted_items = 0;
  std::int64_t counted_bytes = 0;
  std::int64_t ring_bytes = 0;
};

// A function-local static, so the record is made on first use and shared by every function here.
Tracking &State() {
  static Tracking tracking;
  return tracking;
}

std::int64_t Meminfo_Kb(const QString &text, const QString &key) {
  // Matches the key at the start of a line: a line "MemAvailable:   8000000 kB" gives 8000000. A
  // missing key gives 0, and a missing MemTotal leads Budget_For to no bound.
  const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+)").arg(key), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = line.match(text);
  return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}
} // namespace

namespace Frame_Buffer {
Memory_State Read_Memory_State() {
  QFile file(QStringLiteral("/proc/meminfo"));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QString text = QString::fromLatin1(file.readAll());
  return {Meminfo_Kb(text, QStringLiteral("MemTotal")) * 1024, Meminfo_Kb(text, QStringLiteral("MemAvailable")) * 1024};
}

std::int64_t Budget_For(const Memory_State &memory, std::int64_t held_bytes) {
  if (memory.total <= 0)
    return no_bound;
  // With 16 GiB total and 6 GiB available, spare is 6 - 4 = 2 GiB, so the budget is what is held
  // plus 2 GiB. If less than a quarter is available, the budget is just what is held, and no
  // record of nonzero size fits.
  const std::int64_t spare = memory.available - memory.total / 4;
  return held_bytes + (spare > 0 ? spare : 0);
}

void Set_Memory_Limit(std::optional<std::int64_t> bytes) {
  State().fixed_limit = bytes;
  State().budget_known = false;
}

std::optional<std::int64_t> Memory_Limit() { return State().fixed_limit; }

std::int64_t Held_Bytes() {
  Tracking &t = State();
  const Frame_Buffer_List &list = Frame_Buffers();
  // The list is filled here but emptied elsewhere; count again whenever it changed behind us.
  if (list.size() < t.counted_items || list.size() > t.counted_items + 1 || list.empty()) {
    t.counted_items = 0;
    t.counted_bytes = 0;
  }
  for (std::size_t i = t.counted_items; i < list.size(); ++i)
    t.counted_bytes += list[i] ? list[i]->RGB_Length() : 0;
  t.counted_items = list.size();
  return t.counted_bytes + t.ring_bytes;
}

// A negative byte count is clamped to 0.
void Set_Ring_Bytes(std::int64_t bytes) { State().ring_bytes = bytes > 0 ? bytes : 0; }

void Refresh_Budget() {
  Tracking &t = State();
  t.budget = t.fixed_limit ? *t.fixed_limit : Budget_For(Read_Memory_State(), Held_Bytes());
  t.budget_known = true;
  t.records_since_refresh = 0;
}

bool Room_For(std::int64_t record_bytes) {
  Tracking &t = State();
  // The counter only advances once a budget is known, so the refresh comes on the first call and
  // on every 25th call after that.
  if (!t.budget_known || ++t.records_since_refresh >= refresh_every_records)
    Refresh_Budget();
  return Held_Bytes() + record_bytes <= t.budget;
}
} // namespace Frame_Buffer
