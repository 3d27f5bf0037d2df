#pragma once
// Tells whether a C++ exception was thrown, anywhere in the process, since the watch was
// armed. The decoder executable reports every throw here (its __cxa_throw passes through
// ThrowWatch::Note on its way to the C++ library's); a process without that reports
// nothing and its watch never sees one.

class ThrowWatch {
 public:
  /// Armed for the life of this scope, with nothing seen yet; watch false: not armed.
  explicit ThrowWatch(bool watch);
  ~ThrowWatch();
  ThrowWatch(const ThrowWatch&) = delete;
  ThrowWatch& operator=(const ThrowWatch&) = delete;

  /// True once an exception was thrown while armed.
  static bool Seen();
  /// Reports a throw (called on every one, armed or not).
  static void Note();
};
