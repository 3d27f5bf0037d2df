#pragma once
// The hostile images refused within a memory budget, whichever loader they go through.
// Brings in AddressSpaceLimit.h: include in one file of a test program only.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "support/AddressSpaceLimit.h"
#include "support/HostileImages.h"

namespace hostile {

/// What refusing a file may take: its header is all it should cost.
constexpr size_t kRefusalBudget = size_t{50} << 20;

/// Loads every file of the table in a child whose memory may grow by kRefusalBudget;
/// load returns what the user was told. Each must be refused by name with its expected
/// words, the child must end normally and its resident set grow by no more than the
/// budget (under AddressSanitizer the address-space limit alone misses small blocks).
inline void ExpectRefusedWithinBudget(const std::function<std::string(const std::string&)>& load) {
  TempDir dir;
  for (const Image& image : Table()) {
    SCOPED_TRACE(image.name);
    ASSERT_FALSE(image.bytes.empty());
    const std::string path = dir.Write(image.name, image.bytes);
    const LimitedRun run = RunWithAddressSpaceLimit(kRefusalBudget, [&] { return load(path); });
    std::printf("refused %-16s resident +%lld kB, address space +%lld kB\n", image.name.c_str(),
                run.peakGrowth / 1024, run.spaceGrowth / 1024);
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_NE(run.said.find("\"" + path + "\""), std::string::npos) << run.said;
    EXPECT_NE(run.said.find(RefusalPhrase(image)), std::string::npos) << run.said;
    EXPECT_GE(run.peakGrowth, 0);
    EXPECT_LE(run.peakGrowth, static_cast<long long>(kRefusalBudget));
  }
}

/// Loads every photo of the table of damaged EXIF blocks in a child as above; load
/// returns "loaded" when the picture came with what the caller gives for unread tags.
/// Each child must end normally, say so, and keep to the budget.
inline void ExpectLoadedWithinBudget(const std::function<std::string(const std::string&)>& load) {
  TempDir dir;
  for (const Image& image : DamagedExifPhotos()) {
    SCOPED_TRACE(image.name);
    const std::string path = dir.Write(image.name, image.bytes);
    // The child says how long the load took after a line end.
    LimitedRun run = RunWithAddressSpaceLimit(kRefusalBudget, [&] {
      const auto start = std::chrono::steady_clock::now();
      const std::string said = load(path);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.1f", took.count());
      return said + "\n" + ms;
    });
    const size_t end = run.said.find('\n');
    std::printf("loaded %-20s in %s ms, resident +%lld kB\n", image.name.c_str(),
                end == std::string::npos ? "?" : run.said.c_str() + end + 1, run.peakGrowth / 1024);
    run.said.resize(std::min(end, run.said.size()));
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.said, "loaded");
    EXPECT_GE(run.peakGrowth, 0);
    EXPECT_LE(run.peakGrowth, static_cast<long long>(kRefusalBudget));
  }
}

}  // namespace hostile
