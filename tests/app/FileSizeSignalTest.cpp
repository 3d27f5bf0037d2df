// A Save As that meets the file-size limit (ulimit -f) fails as on a full disk. Tried in
// a child process: the limit, and the signal the kernel sends with it, stay out of the
// test program.
#include <wx/wx.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "app/FileSizeSignal.h"
#include "app/SideFileWriters.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"
#include "imageloader/FreeImageIO.h"

namespace {

std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    out[entry.path().filename().string()] = TempDir::Read(entry.path().string());
  return out;
}

TEST(FileSizeSignal, ASaveBeyondTheFileSizeLimitFailsAsOnAFullDisk) {
  TempDir dir;
  const std::string folder = dir.str();
  dir.Write("Lamp.ibl", "[Header]\r\nName = \"old\"\r\n");
  dir.Write("Lamp_thumb.jpg", "old icon");
  const auto before = Contents(folder);

  sIBLClass doc;
  doc.AddLight();
  doc.name = "Lamp";
  doc.iconFile = "Lamp_thumb.jpg";
  doc.comment = wxString('x', 200000);  // the set file outgrows the limit below
  InitFreeImageIO();
  FreeImagePtr icon(FreeImage_Allocate(16, 16, 24));
  SideFileSources sources;
  sources.icon = icon.get();

  int said[2];
  ASSERT_EQ(pipe(said), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(said[0]);
    std::signal(SIGXFSZ, SIG_DFL);  // as a program starts
    IgnoreFileSizeSignal();
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    const SaveResult result = SaveSetWithSideFiles(
        doc, wxString::FromUTF8(folder + "/Lamp.ibl"), wxString::FromUTF8(folder), sources);
    const std::string text = SaveFailureText(result).utf8_string();
    (void)!write(said[1], text.data(), text.size());
    _exit(0);
  }
  close(said[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(said[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(message, "This file could not be saved:\n" + folder +
                         "/Lamp.ibl (file too large)\nNothing was saved; the files already "
                         "there are unchanged.");
  EXPECT_EQ(Contents(folder), before) << "old files as they were, no temporaries beside them";
}

}  // namespace
