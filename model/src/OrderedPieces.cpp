#include "model/OrderedPieces.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Make = std::function<void(size_t, std::string&)>;
using Hand = std::function<bool(const std::string&)>;

bool MakeAndHandOneByOne(size_t pieces, const Make& make, const Hand& hand) {
  std::string out;
  for (size_t piece = 0; piece < pieces; ++piece) {
    out.clear();
    make(piece, out);
    if (!hand(out)) return false;
  }
  return true;
}

// Piece k is made in slot k % waiting; a slot is free again once its piece is handed on.
class Run {
 public:
  Run(size_t pieces, size_t waiting, const Make& make)
      : m_pieces(pieces), m_waiting(waiting), m_make(make), m_slots(waiting), m_ready(waiting, 0) {}

  void Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_room.wait(lock, [this] { return m_stop || m_next == m_pieces || CanTake(); });
      if (!MakeNext(lock)) return;
    }
  }

  bool HandAll(const Hand& hand) {
    for (size_t piece = 0; piece < m_pieces; ++piece) {
      const size_t slot = piece % m_waiting;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Rather than wait, the calling thread makes a piece itself: on a busy machine the
        // threads may not have run yet, and the save then keeps at least its own share.
        while (!m_ready[slot] && MakeNext(lock)) {
        }
        m_made.wait(lock, [&] { return m_stop || m_ready[slot]; });
        if (!m_ready[slot]) return false;
      }
      if (!hand(m_slots[slot])) return false;
      {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ready[slot] = 0;
        ++m_handed;
      }
      m_room.notify_one();
    }
    return true;
  }

  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_room.notify_all();
  }

  // Read once every thread has ended.
  std::exception_ptr Failure() const { return m_failure; }

 private:
  bool CanTake() const { return m_next < m_pieces && m_next < m_handed + m_waiting; }

  // Makes the next piece if one may be started, with lock held on entry and on return.
  // False when none may, or when the make threw: the run stops then.
  bool MakeNext(std::unique_lock<std::mutex>& lock) {
    if (m_stop || !CanTake()) return false;
    const size_t piece = m_next++;
    std::string& out = m_slots[piece % m_waiting];
    lock.unlock();
    try {
      out.clear();
      m_make(piece, out);
    } catch (...) {
      lock.lock();
      if (!m_failure) m_failure = std::current_exception();
      m_stop = true;
      m_made.notify_one();
      m_room.notify_all();
      return false;
    }
    lock.lock();
    m_ready[piece % m_waiting] = 1;
    if (piece == m_handed) m_made.notify_one();
    return true;
  }

  const size_t m_pieces, m_waiting;
  const Make& m_make;
  std::vector<std::string> m_slots;
  std::mutex m_mutex;
  std::condition_variable m_made, m_room;
  std::vector<char> m_ready;
  size_t m_next = 0, m_handed = 0;
  bool m_stop = false;
  std::exception_ptr m_failure;
};

// Stops and joins the threads however the hand-over ends, a throw from hand included.
struct Joined {
  Run& run;
  std::vector<std::thread>& threads;
  ~Joined() {
    run.Stop();
    for (std::thread& thread : threads) thread.join();
  }
};

}  // namespace

bool MakeInOrder(size_t pieces, size_t threads, size_t waiting, const Make& make,
                 const Hand& hand) {
  waiting = std::max<size_t>(waiting, 1);
  // More threads than pieces, or than pieces that may wait, would only wait themselves.
  threads = std::min({threads, pieces, waiting});
  if (pieces < 2 || threads == 0) return MakeAndHandOneByOne(pieces, make, hand);
  Run run(pieces, waiting, make);
  std::vector<std::thread> started;
  started.reserve(threads);
  bool handed;
  {
    const Joined joined{run, started};
    try {
      for (size_t k = 0; k < threads; ++k) started.emplace_back([&run] { run.Work(); });
    } catch (const std::system_error&) {
      // As many threads as the system gives; with none the pieces are made right here.
    }
    if (started.empty()) return MakeAndHandOneByOne(pieces, make, hand);
    handed = run.HandAll(hand);
  }
  if (run.Failure()) std::rethrow_exception(run.Failure());
  return handed;
}
