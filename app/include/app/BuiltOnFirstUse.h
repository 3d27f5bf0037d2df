#pragma once
#include <functional>
#include <utility>

/// A child window built by its first use rather than with its owner: the member reads as
/// a pointer to it, and the first read builds it. It is the owner's child as ever, so it
/// goes with the owner.
template <class Window>
class BuiltOnFirstUse {
 public:
  explicit BuiltOnFirstUse(std::function<Window*()> build) : m_build(std::move(build)) {}
  BuiltOnFirstUse(const BuiltOnFirstUse&) = delete;
  BuiltOnFirstUse& operator=(const BuiltOnFirstUse&) = delete;

  Window* get() {
    if (m_window == nullptr) m_window = m_build();
    return m_window;
  }
  bool built() const { return m_window != nullptr; }

  operator Window*() { return get(); }
  Window* operator->() { return get(); }
  Window& operator*() { return *get(); }

 private:
  std::function<Window*()> m_build;
  Window* m_window = nullptr;
};
