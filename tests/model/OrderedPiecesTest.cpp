#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <new>
#include <string>
#include <thread>

#include "model/OrderedPieces.h"

namespace {

// A piece's text: its number, and a length and a making time that differ from piece to
// piece, so pieces are made out of order.
std::string PieceText(size_t piece) { return std::to_string(piece) + std::string(piece % 5 * 300, 'x') + ";"; }

void Pause(size_t piece) {
  if (piece % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200 * (piece % 7)));
}

// The threads of this process, as the system counts them.
size_t ThreadCount() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "Threads:" && status >> word) return std::stoul(word);
  return 0;
}

void KeepMost(std::atomic<size_t>& most, size_t now) {
  size_t seen = most;
  while (now > seen && !most.compare_exchange_weak(seen, now)) {
  }
}

struct Watch {
  std::atomic<size_t> unhanded{0}, mostUnhanded{0}, making{0}, mostThreads{0};

  void Started() {
    KeepMost(mostUnhanded, ++unhanded);
    ++making;
    KeepMost(mostThreads, ThreadCount());
  }
};

TEST(OrderedPieces, HandsEveryPieceOnInOrderWithAtMostTheWaitingOnesHeld) {
  const struct {
    size_t pieces, threads, waiting;
  } cases[] = {{0, 4, 6}, {1, 4, 6}, {2, 1, 1}, {2, 4, 6}, {7, 3, 5}, {60, 4, 6}, {60, 8, 2}, {9, 0, 3}};
  // A tool's own threads (a sanitizer starts one with the first thread) are counted first.
  std::thread([] {}).join();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pieces << " pieces, " << c.threads << " threads, "
                                      << c.waiting << " waiting");
    Watch watch;
    const size_t threadsBefore = ThreadCount();
    std::string handed, expected;
    for (size_t k = 0; k < c.pieces; ++k) expected += PieceText(k);
    const bool all = MakeInOrder(
        c.pieces, c.threads, c.waiting,
        [&](size_t piece, std::string& out) {
          watch.Started();
          EXPECT_TRUE(out.empty());
          Pause(piece);
          out += PieceText(piece);
          --watch.making;
        },
        [&](const std::string& text) {
          handed += text;
          --watch.unhanded;
          return true;
        });
    EXPECT_TRUE(all);
    EXPECT_EQ(handed, expected);
    EXPECT_LE(watch.mostUnhanded.load(), c.pieces < 2 || c.threads == 0 ? 1 : c.waiting);
    // One piece, or no threads: the caller makes them all and starts no thread.
    if (c.pieces >= 2 && c.threads > 0) {
      EXPECT_GT(watch.mostThreads.load(), threadsBefore);
    } else if (c.pieces > 0) {
      EXPECT_EQ(watch.mostThreads.load(), threadsBefore);
    }
    EXPECT_EQ(ThreadCount(), threadsBefore);
  }
}

// A hand that fails, or a make that throws, ends the run: nothing after it is handed on,
// no piece is made far past it, and every thread has ended by the time the caller hears.
TEST(OrderedPieces, StopsAtAFailedHandOrAThrowingMake) {
  constexpr size_t kPieces = 200, kStop = 20, kThreads = 4, kWaiting = 6;
  for (const bool throwing : {false, true}) {
    SCOPED_TRACE(throwing ? "a make throws" : "a hand fails");
    Watch watch;
    std::atomic<size_t> furthest{0};
    size_t handedPieces = 0;
    bool all = true, thrown = false;
    try {
      all = MakeInOrder(
          kPieces, kThreads, kWaiting,
          [&](size_t piece, std::string& out) {
            watch.Started();
            KeepMost(furthest, piece);
            Pause(piece);
            out = PieceText(piece);
            --watch.making;
            if (throwing && piece == kStop) throw std::bad_alloc();
          },
          [&](const std::string& text) {
            EXPECT_EQ(text, PieceText(handedPieces));
            ++handedPieces;
            return throwing || handedPieces <= kStop;
          });
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    EXPECT_EQ(watch.making.load(), 0u);
    EXPECT_EQ(thrown, throwing);
    EXPECT_EQ(all, throwing);  // not assigned when thrown
    // Pieces made before the one that threw may or may not be handed on by then.
    if (throwing) {
      EXPECT_LE(handedPieces, kStop);
    } else {
      EXPECT_EQ(handedPieces, kStop + 1);
    }
    EXPECT_LE(furthest.load(), kStop + kWaiting);
  }
}

}  // namespace
