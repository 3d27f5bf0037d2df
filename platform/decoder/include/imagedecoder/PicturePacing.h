#pragma once
// What makes a decoded picture's memory as its decode reaches it, when something does (the
// decoder's allocator): a picture that fails part way then costs only the memory it
// reached, and a sound one the same as memory made all at once (which costs less here
// than a fault for each page), as long as the decode is told how far it has come.
#include <cstdint>

struct PicturePacing {
  /// From now on the picture's block, once cleared, is made only as far as it is reached.
  void (*begin)();
  /// The decode has reached part of whole of its picture, in the order of its memory.
  void (*reach)(uint64_t part, uint64_t whole);
  /// The decode is over: blocks are made at once again.
  void (*end)();
};

/// The process's pacing (its functions null: none, as at the start).
void SetPicturePacing(const PicturePacing& pacing);

/// Paces the picture decoded in this scope, when pace is true and the process has pacing.
class PacedPicture {
 public:
  explicit PacedPicture(bool pace);
  ~PacedPicture();
  PacedPicture(const PacedPicture&) = delete;
  PacedPicture& operator=(const PacedPicture&) = delete;

  /// Tells the pacing the decode has reached part of whole (nothing when not paced).
  static void Reach(uint64_t part, uint64_t whole);
};
