#pragma once
// DMX channel numbers as a user types them into a window's DMX field, and what the channel
// holds afterwards when it held 7 before: every window that edits one stores the same.

struct TypedDmxCase {
  const char* text;
  int dmxBase;
  int stored;
};

inline constexpr int kDmxBefore = 7;

inline constexpr TypedDmxCase kTypedDmxCases[] = {
    {"12", 0, 12},
    {"512", 0, 512},
    {"513", 0, kDmxBefore},
    {"99999999999", 0, kDmxBefore},
    {"0", 0, kDmxBefore},
    {"0", 1, 0},
    {"512", 1, kDmxBefore},
    {"12", 500, 12},
    {"13", 500, kDmxBefore},
    {"-1", 0, -1},
    {"-99999999999", 0, kDmxBefore},
    {"x", 0, kDmxBefore},
};
