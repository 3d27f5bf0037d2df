#pragma once
// A file that grows while it is read, as one still being written does: it is made at its
// first size (the text given, then NUL bytes that take no room on disk), and as soon as
// anyone opens it, it is made larger in one step. A reader that reads the size once when it opens the file
// and then follows the file to its end reads the larger size.
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>

#include "support/AddressSpaceLimit.h"

class GrowsWhenOpened {
 public:
  GrowsWhenOpened(std::string path, off_t first, off_t grown, const std::string& text = "")
      : m_path(std::move(path)) {
    m_ready = MakeSparseFile(m_path, first) && WriteStart(text);
    m_watch = inotify_init1(IN_CLOEXEC);
    m_ready = m_ready && m_watch >= 0 && inotify_add_watch(m_watch, m_path.c_str(), IN_OPEN) >= 0;
    if (!m_ready) return;
    m_writer = std::thread([this, grown] {
      alignas(inotify_event) char buffer[4096];
      if (::read(m_watch, buffer, sizeof buffer) <= 0) return;
      const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      [[maybe_unused]] const int truncated = ftruncate(fd, grown);
      ::close(fd);
    });
  }
  ~GrowsWhenOpened() {
    if (m_writer.joinable()) {
      // Opened here when nothing else did, so the writer does not wait for ever.
      const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
      m_writer.join();
      if (fd >= 0) ::close(fd);
    }
    if (m_watch >= 0) ::close(m_watch);
  }
  GrowsWhenOpened(const GrowsWhenOpened&) = delete;
  GrowsWhenOpened& operator=(const GrowsWhenOpened&) = delete;

  /// Whether the file was made and is watched.
  bool Ready() const { return m_ready; }

 private:
  bool WriteStart(const std::string& text) {
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
  }

  std::string m_path;
  int m_watch = -1;
  bool m_ready = false;
  std::thread m_writer;
};
