#include "whitepoint/TickSchedule.h"

#include <cmath>

int TickSchedule::Start(Clock::time_point now) {
  m_deadline = now + m_period;
  return DelayUntilDeadline(now);
}

int TickSchedule::Next(Clock::time_point now) {
  m_deadline += m_period;
  if (m_deadline + m_period <= now) m_deadline = now + m_period;
  return DelayUntilDeadline(now);
}

int TickSchedule::DelayUntilDeadline(Clock::time_point now) const {
  // Timers count whole milliseconds; rounding to the nearest keeps the error of each
  // tick centred on its deadline. A timer cannot be armed for 0.
  const double ms = std::chrono::duration<double, std::milli>(m_deadline - now).count();
  const long rounded = std::lround(ms);
  return rounded < 1 ? 1 : static_cast<int>(rounded);
}
