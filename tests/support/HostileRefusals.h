#pragma once
// The hostile images refused within a memory budget, whichever loader they go through.
// Brings in AddressSpaceLimit.h: include in one file of a test program only.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "support/AddressSpaceLimit.h"
#include "support/HostileImages.h"

namespace hostile {

/// What refusing a file may take: its header is all it should cost.
constexpr size_t kRefusalBudget = size_t{50} << 20;

/// What refusing a file, or loading a small one, may take. Under AddressSanitizer a
/// decoder that crashes spends most of a second on its own report, more on a loaded
/// machine, before the loader sees it end.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kAnswerMilliseconds = 3000;
#else
constexpr double kAnswerMilliseconds = 1000;
#endif
/// A child still loading after this long is killed: it hangs.
constexpr unsigned kHangSeconds = 20;

/// Runs load(path) in a child as RunWithAddressSpaceLimit does; the child says how long
/// the load took after a line end, which is taken off what it said.
inline LimitedRun RunTimed(const std::function<std::string(const std::string&)>& load,
                           const std::string& path, double& ms) {
  LimitedRun run = RunWithAddressSpaceLimit(kRefusalBudget, [&] {
    alarm(kHangSeconds);
    const auto start = std::chrono::steady_clock::now();
    const std::string said = load(path);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", took.count());
    return said + "\n" + text;
  });
  const size_t end = run.said.rfind('\n');
  ms = end == std::string::npos ? -1 : std::atof(run.said.c_str() + end + 1);
  run.said.resize(std::min(end, run.said.size()));
  return run;
}

/// Loads every file of the table in a child whose memory may grow by kRefusalBudget;
/// load returns what the user was told. Each must be refused by name with its expected
/// words within kAnswerMilliseconds, the child must end normally and its resident set
/// grow by no more than the budget (under AddressSanitizer the address-space limit alone
/// misses small blocks).
inline void ExpectRefusedWithinBudget(const std::function<std::string(const std::string&)>& load) {
  TempDir dir;
  for (const Image& image : Table()) {
    SCOPED_TRACE(image.name);
    ASSERT_FALSE(image.bytes.empty());
    const std::string path = dir.Write(image.name, image.bytes);
    double ms = -1;
    const LimitedRun run = RunTimed(load, path, ms);
    std::printf("refused %-16s in %.1f ms, resident +%lld kB, address space +%lld kB\n",
                image.name.c_str(), ms, run.peakGrowth / 1024, run.spaceGrowth / 1024);
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, kAnswerMilliseconds);
    EXPECT_NE(run.said.find("\"" + path + "\""), std::string::npos) << run.said;
    EXPECT_NE(run.said.find(RefusalPhrase(image)), std::string::npos) << run.said;
    EXPECT_GE(run.peakGrowth, 0);
    EXPECT_LE(run.peakGrowth, static_cast<long long>(kRefusalBudget));
  }
}

/// Loads every photo of the table of damaged EXIF blocks in a child as above; load
/// returns "loaded" when the picture came with what the caller gives for unread tags.
/// Each child must end normally, say so, and keep to the budget and the time.
inline void ExpectLoadedWithinBudget(const std::function<std::string(const std::string&)>& load) {
  TempDir dir;
  for (const Image& image : DamagedExifPhotos()) {
    SCOPED_TRACE(image.name);
    const std::string path = dir.Write(image.name, image.bytes);
    double ms = -1;
    const LimitedRun run = RunTimed(load, path, ms);
    std::printf("loaded %-20s in %.1f ms, resident +%lld kB\n", image.name.c_str(), ms,
                run.peakGrowth / 1024);
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.said, "loaded");
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, kAnswerMilliseconds);
    EXPECT_GE(run.peakGrowth, 0);
    EXPECT_LE(run.peakGrowth, static_cast<long long>(kRefusalBudget));
  }
}

}  // namespace hostile
