#pragma once
// Numbers a process's /proc files give by name: "VmHWM:" of its status, "rchar:" of its io.
#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace proc {

/// The number after field at the start of a line of /proc/<pid>/<file> (pid 0: this
/// process); -1 when the file (the process is gone) or the line is missing.
inline long long Field(pid_t pid, const char* file, const std::string& field) {
  std::ifstream in("/proc/" + (pid != 0 ? std::to_string(pid) : std::string("self")) + "/" + file);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, field.size(), field) == 0)
      return std::strtoll(line.c_str() + field.size(), nullptr, 10);
  return -1;
}

/// A field of the status that it gives in kB ("VmHWM:", "VmRSS:"), in bytes; 0 when missing.
inline uint64_t StatusBytes(pid_t pid, const char* field) {
  const long long kb = Field(pid, "status", field);
  return kb < 0 ? 0 : uint64_t(kb) * 1024;
}

}  // namespace proc
