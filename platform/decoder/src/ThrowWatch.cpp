/*
 * Two process-wide flags: constructing a ThrowWatch clears the seen flag and arms it as asked,
 * Note marks seen only while armed, and destruction disarms and clears both.
 */
#include "imagedecoder/ThrowWatch.h"

#include <atomic>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<bool> g_seen{false};

}  // namespace

ThrowWatch::ThrowWatch(bool watch) {
  g_seen.store(false);
  g_armed.store(watch);
}

ThrowWatch::~ThrowWatch() {
  g_armed.store(false);
  g_seen.store(false);
}

bool ThrowWatch::Seen() { return g_seen.load(std::memory_order_relaxed); }

void ThrowWatch::Note() {
  if (g_armed.load(std::memory_order_relaxed)) g_seen.store(true, std::memory_order_relaxed);
}
