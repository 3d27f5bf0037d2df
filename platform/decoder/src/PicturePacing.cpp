/*
 * Keeps one process-wide set of pacing callbacks: a PacedPicture calls begin only when asked to
 * pace and all three callbacks are set, passes each Reach on while paced, and calls end at
 * destruction.
 */
#include "imagedecoder/PicturePacing.h"

#include <atomic>

namespace {

PicturePacing g_pacing{nullptr, nullptr, nullptr};
std::atomic<bool> g_paced{false};

}  // namespace

void SetPicturePacing(const PicturePacing& pacing) { g_pacing = pacing; }

PacedPicture::PacedPicture(bool pace) {
  if (!pace || !g_pacing.begin || !g_pacing.reach || !g_pacing.end) return;
  g_pacing.begin();
  g_paced.store(true);
}

PacedPicture::~PacedPicture() {
  // The exchange clears the flag and tests it in one step, so end runs once for each begin.
  if (!g_paced.exchange(false)) return;
  g_pacing.end();
}

void PacedPicture::Reach(uint64_t part, uint64_t whole) {
  if (g_paced.load(std::memory_order_relaxed)) g_pacing.reach(part, whole);
}
