#pragma once
#include <chrono>

/// Ticks on absolute deadlines, start + n * period, for a one-shot timer that is re-armed
/// at each tick: the time a tick takes or arrives late is made up by the next one, so
/// the ticks do not drift as a repeating timer's do.
class TickSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TickSchedule(std::chrono::milliseconds period) : m_period(period) {}

  /// The first deadline one period after now; the delay to arm, in milliseconds.
  int Start(Clock::time_point now);
  /// At a tick: the next deadline and the delay to arm. A tick more than a whole period
  /// late (the loop was held up) starts afresh from now instead of firing a burst.
  int Next(Clock::time_point now);

  Clock::time_point Deadline() const { return m_deadline; }

 private:
  int DelayUntilDeadline(Clock::time_point now) const;

  std::chrono::milliseconds m_period;
  Clock::time_point m_deadline;
};
