#include <gtest/gtest.h>

#include <chrono>

#include "whitepoint/TickSchedule.h"

namespace {

using namespace std::chrono;
using Clock = TickSchedule::Clock;

// Each tick is handled some time after its deadline; the next is still start + n * 100 ms.
TEST(TickSchedule, LateTicksAreMadeUpByTheNextDelay) {
  const Clock::time_point start{};
  TickSchedule schedule(milliseconds(100));
  EXPECT_EQ(schedule.Start(start), 100);

  struct Case {
    microseconds handledAfterDeadline;
    int delay;
  } cases[] = {
      {microseconds(0), 100}, {microseconds(600), 99}, {microseconds(400), 100},
      {microseconds(30000), 70}, {microseconds(99000), 1}, {microseconds(99800), 1},
  };
  for (int n = 0; n < static_cast<int>(std::size(cases)); ++n) {
    const Clock::time_point deadline = start + milliseconds(100) * (n + 1);
    EXPECT_EQ(schedule.Deadline(), deadline) << n;
    EXPECT_EQ(schedule.Next(deadline + cases[n].handledAfterDeadline), cases[n].delay) << n;
  }
  EXPECT_EQ(schedule.Deadline(), start + milliseconds(700));
}

TEST(TickSchedule, AHoldUpOfAWholePeriodStartsAfreshInsteadOfABurst) {
  const Clock::time_point start{};
  TickSchedule schedule(milliseconds(100));
  schedule.Start(start);
  // The tick due at 100 ms comes at 350 ms: the next is 100 ms later, not at once.
  EXPECT_EQ(schedule.Next(start + milliseconds(350)), 100);
  EXPECT_EQ(schedule.Deadline(), start + milliseconds(450));
  EXPECT_EQ(schedule.Next(start + milliseconds(452)), 98);
}

// A thousand ticks each handled 0.7 ms late by a timer that counts whole milliseconds:
// the mean period stays 100 ms, where re-arming for 100 ms at each tick would add 0.7.
TEST(TickSchedule, NoDriftOverManyTicks) {
  TickSchedule schedule(milliseconds(100));
  Clock::time_point now{};
  int delay = schedule.Start(now);
  const Clock::time_point first = now + milliseconds(delay) + microseconds(700);
  for (int i = 0; i < 1000; ++i) {
    now += milliseconds(delay) + microseconds(700);
    delay = schedule.Next(now);
  }
  const double mean = duration<double, std::milli>(now - first).count() / 999;
  EXPECT_NEAR(mean, 100.0, 0.01);
}

}  // namespace
