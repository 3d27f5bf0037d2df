#pragma once
// The floors of the picture benchmarks run in a helper process: this program started
// again, as "--floor-worker", with the memory settings the picture decoder runs with
// (its GLIBC_TUNABLES, read from the running decoder). A decode's time is mostly the
// first touch of its picture's pages, which those settings can change by several times,
// so a floor in this process, with the benchmark's own, would be no floor for the
// decoder's work. LUMAVAR_BENCH_FLOOR_HUGE_PAGES=1 gives the floor huge pages besides
// (glibc.malloc.hugetlb=1), which the decoder has not, for a figure of what they are worth.
//
// The worker answers one request a line on its standard input, "<job>\t<argument>",
// with "<wall ms> <processor ms> <width> <height>" of that job, timed in the worker.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImageIO.h"
#include "support/TempDir.h"

extern char** environ;

namespace floorprocess {

constexpr const char* kWorkerFlag = "--floor-worker";

/// A job of the worker: does its work on argument and gives the picture's size, 0 x 0
/// when it did not load.
using Job = std::function<void(const std::string& argument, int& width, int& height)>;

/// The bare decode the picture floors share: FreeImage in the worker, the type from the
/// file's content, the picture freed after, as a caller done with it would. argument is
/// "<flags> <path>".
inline void BareDecode(const std::string& argument, int& width, int& height) {
  const size_t space = argument.find(' ');
  const int flags = std::atoi(argument.substr(0, space).c_str());
  const std::string path = argument.substr(space + 1);
  FIBITMAP* image = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), flags);
  width = image ? int(FreeImage_GetWidth(image)) : 0;
  height = image ? int(FreeImage_GetHeight(image)) : 0;
  FreeImage_Unload(image);
}

inline bool IsWorker(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], kWorkerFlag) == 0; }

/// The worker's loop, until its input ends. Its output is the answers alone.
inline int Serve(std::map<std::string, Job> jobs) {
  jobs.emplace("decode", BareDecode);
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t tab = line.find('\t');
    const auto job = jobs.find(line.substr(0, tab));
    int width = 0, height = 0;
    paired::Times times;
    if (job != jobs.end() && tab != std::string::npos) {
      timespec cpu0, cpu1;
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
      const auto start = std::chrono::steady_clock::now();
      job->second(line.substr(tab + 1), width, height);
      const auto end = std::chrono::steady_clock::now();
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
      times = {std::chrono::duration<double, std::milli>(end - start).count(),
               paired::Ms(cpu1) - paired::Ms(cpu0)};
    }
    std::cout << times.wall << ' ' << times.cpu << ' ' << width << ' ' << height << std::endl;
  }
  return 0;
}

/// Whether the floor is to have huge pages the decoder has not.
inline bool FloorHugePages() {
  const char* const asked = std::getenv("LUMAVAR_BENCH_FLOOR_HUGE_PAGES");
  return asked && std::strcmp(asked, "1") == 0;
}

/// The GLIBC_TUNABLES value of the first process below this one that has it (the
/// decoder; the worker is started after), empty when none has.
inline std::string DescendantTunables() {
  for (const pid_t pid : paired::Descendants()) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string entry;
    while (std::getline(file, entry, '\0'))
      if (entry.compare(0, 15, "GLIBC_TUNABLES=") == 0) return entry.substr(15);
  }
  return std::string();
}

class Worker {
 public:
  /// The one worker, started at the first call: after a small picture through the loader,
  /// so that the decoder runs and its settings can be read.
  static Worker& Instance() {
    static Worker* const worker = new Worker;  // lives as long as the program
    return *worker;
  }

  /// Runs a job in the worker; its figures, and the picture's size in width x height.
  paired::Times Run(const std::string& job, const std::string& argument, int& width, int& height) {
    paired::Times times;
    width = height = 0;
    if (!m_to || !m_from) return times;
    std::fprintf(m_to, "%s\t%s\n", job.c_str(), argument.c_str());
    std::fflush(m_to);
    if (std::fscanf(m_from, "%lf %lf %d %d", &times.wall, &times.cpu, &width, &height) != 4)
      width = height = 0;
    return times;
  }

  /// The bare decode of path (with FreeImage's flags) in the worker; an error on state
  /// unless the picture came out width x height.
  paired::Times Decode(benchmark::State& state, const std::string& path, int width, int height,
                       int flags = 0) {
    int w = 0, h = 0;
    const paired::Times times = Run("decode", std::to_string(flags) + " " + path, w, h);
    if (w != width || h != height) state.SkipWithError("the floor's picture did not load whole");
    return times;
  }

  /// The settings the worker was given, for the benchmark's label.
  const std::string& Tunables() const { return m_tunables; }
  /// Whether the settings came from a running decoder (else it was not found, and the
  /// worker runs without any, like this process).
  bool FoundDecoder() const { return m_foundDecoder; }

 private:
  Worker() {
    StartDecoder();
    m_tunables = DescendantTunables();
    m_foundDecoder = !paired::Descendants().empty();
    if (FloorHugePages())
      m_tunables = "glibc.malloc.hugetlb=1" + (m_tunables.empty() ? "" : ":" + m_tunables);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "GLIBC_TUNABLES=", 15) != 0) environment.emplace_back(*e);
    if (!m_tunables.empty()) environment.push_back("GLIBC_TUNABLES=" + m_tunables);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    int request[2], answer[2];
    if (::pipe2(request, O_CLOEXEC) != 0) return;
    if (::pipe2(answer, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, request[0], 0);
    posix_spawn_file_actions_adddup2(&actions, answer[1], 1);
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return;
    char* const argv[] = {self, const_cast<char*>(kWorkerFlag), nullptr};
    const int failed = posix_spawn(&m_pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(request[0]);
    ::close(answer[1]);
    if (failed) {
      ::close(request[1]);
      ::close(answer[0]);
      return;
    }
    m_to = ::fdopen(request[1], "w");
    m_from = ::fdopen(answer[0], "r");
  }

  static void StartDecoder() {
    static TempDir dir;
    const std::string path = dir.File("start.png");
    FIBITMAP* image = FreeImage_Allocate(8, 8, 24);
    FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
    FreeImage_Unload(image);
    FreeImagePtr(LoadImageThroughIO(wxString::FromUTF8(path)));
  }

  pid_t m_pid = 0;
  FILE* m_to = nullptr;
  FILE* m_from = nullptr;
  std::string m_tunables;
  bool m_foundDecoder = false;
};

/// The label a paired picture benchmark carries: what the floor's process was given, and
/// whether that is more than the decoder has.
inline std::string Label() {
  const Worker& worker = Worker::Instance();
  if (!worker.FoundDecoder()) return "no decoder process found; floor without tunables";
  const std::string given =
      "floor GLIBC_TUNABLES=" + (worker.Tunables().empty() ? "(none)" : worker.Tunables());
  const bool both = worker.Tunables().find("glibc.malloc.hugetlb") != std::string::npos;
  return given + (FloorHugePages() ? " (huge pages: floor only)"
                  : both           ? " (huge pages: both sides)"
                                   : " (huge pages: neither side)");
}

}  // namespace floorprocess
