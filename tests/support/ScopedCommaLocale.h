#pragma once
// Runs a piece of a test under a locale that writes numbers with a decimal comma.
#include <clocale>
#include <string>

/// Switches one locale category (numbers by default) to the first comma locale the
/// machine has, and puts back what was in force when it goes out of scope, so a failed
/// assertion or a skip never leaves the comma behind. Without such a locale nothing
/// changes and Active() is false; the test then skips.
class ScopedCommaLocale {
 public:
  explicit ScopedCommaLocale(int category = LC_NUMERIC) : m_category(category) {
    const char* current = std::setlocale(category, nullptr);
    m_saved = current ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
      if (std::setlocale(category, name)) {
        m_active = true;
        break;
      }
  }
  ~ScopedCommaLocale() { std::setlocale(m_category, m_saved.c_str()); }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

  bool Active() const { return m_active; }

 private:
  int m_category;
  std::string m_saved;
  bool m_active = false;
};
