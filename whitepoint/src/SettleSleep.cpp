/*
 * Waits the given milliseconds, unless a replacement was installed with SetSettleSleep; the
 * replacement then takes every call instead, with the same count.
 */
#include "whitepoint/SettleSleep.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

std::function<void(int)>& Replacement() {
  static std::function<void(int)> sleep;
  return sleep;
}

}  // namespace

void SettleSleep(int milliseconds) {
  if (const auto& sleep = Replacement()) {
    sleep(milliseconds);
    return;
  }
  // Zero or negative returns at once.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetSettleSleep(std::function<void(int)> sleep) { Replacement() = std::move(sleep); }
