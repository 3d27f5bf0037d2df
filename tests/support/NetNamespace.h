#pragma once
// A network namespace of the test's own with a veth pair, and tshark capturing in it: an
// independent reader of what the program puts on the wire. Needs root, iproute2, tshark.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace nettest {

inline int Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

/// "ip netns add" with a veth pair va/vb, va holding address (a CIDR, broadcast derived);
/// removed at the end of the scope. ok says whether it could be made.
class Namespace {
 public:
  Namespace(const std::string& prefix, const std::string& address)
      : name(prefix + std::to_string(getpid())) {
    ok = Shell("ip netns add " + name) == 0 &&
         Shell("ip -n " + name + " link add va type veth peer name vb") == 0 &&
         Shell("ip -n " + name + " addr add " + address + " brd + dev va") == 0 &&
         Shell("ip -n " + name + " link set va up") == 0 &&
         Shell("ip -n " + name + " link set vb up") == 0;
  }
  ~Namespace() { Shell("ip netns del " + name); }
  Namespace(const Namespace&) = delete;
  Namespace& operator=(const Namespace&) = delete;
  std::string name;
  bool ok = false;
};

/// Moves the calling thread into a network namespace for the scope.
class InNamespace {
 public:
  explicit InNamespace(const std::string& name) {
    m_home = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    entered = fd >= 0 && m_home >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
  }
  ~InNamespace() {
    if (entered) setns(m_home, CLONE_NEWNET);
    if (m_home >= 0) close(m_home);
  }
  InNamespace(const InNamespace&) = delete;
  InNamespace& operator=(const InNamespace&) = delete;
  bool entered = false;

 private:
  int m_home = -1;
};

/// tshark on va inside the namespace, printing the given fields (tshark's -e list) of the
/// first Art-Net packet as one comma-separated line. ready once tshark says it captures.
class ArtNetCapture {
 public:
  ArtNetCapture(const Namespace& ns, const std::string& fields, int seconds)
      : m_errFile("/tmp/" + ns.name + ".err") {
    const std::string command = "ip netns exec " + ns.name + " tshark -i va -c 1 -a duration:" +
                                std::to_string(seconds) + " -f 'udp port 6454' -T fields " +
                                fields + " -E separator=, 2>" + m_errFile;
    m_pipe = popen(command.c_str(), "r");
    for (int i = 0; m_pipe && i < 150 && !ready; ++i) {
      std::ifstream err(m_errFile);
      std::stringstream s;
      s << err.rdbuf();
      ready = s.str().find("Capturing on") != std::string::npos;
      if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~ArtNetCapture() {
    if (m_pipe) pclose(m_pipe);
    std::remove(m_errFile.c_str());
  }
  ArtNetCapture(const ArtNetCapture&) = delete;
  ArtNetCapture& operator=(const ArtNetCapture&) = delete;

  /// Blocks until tshark prints its line (or gives up); without the line end.
  std::string ReadLine() {
    char line[4096] = {};
    std::string out = m_pipe && fgets(line, sizeof line, m_pipe) ? line : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  bool ready = false;

 private:
  std::string m_errFile;
  FILE* m_pipe = nullptr;
};

}  // namespace nettest
