#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>

#include "support/AddressSpaceLimit.h"
#include "support/GrowsWhenOpened.h"
#include "support/TempDir.h"
#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "app/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

// Everything the reader may change, so a test can state exactly what moved.
struct State {
  std::vector<std::string> dirs;
  std::string fileDialogDir, pluginDir, artnetIp;
  int universe = 0, subnet = 0;
  bool browserAtStart = false;
  std::string windowBg, windowFg;  // "r,g,b,a"
  ConfigDialogValues dialog;
};

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

std::string ColourText(const wxColour& c) {
  return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
         std::to_string(c.Blue()) + "," + std::to_string(c.Alpha());
}

bool operator==(const State& a, const State& b) {
  return a.dirs == b.dirs && a.fileDialogDir == b.fileDialogDir && a.pluginDir == b.pluginDir &&
         a.artnetIp == b.artnetIp && a.universe == b.universe && a.subnet == b.subnet &&
         a.browserAtStart == b.browserAtStart && a.windowBg == b.windowBg &&
         a.windowFg == b.windowFg && a.dialog.pluginDir == b.dialog.pluginDir &&
         a.dialog.artnetIp == b.dialog.artnetIp &&
         a.dialog.artnetUniverse == b.dialog.artnetUniverse &&
         a.dialog.artnetSubnet == b.dialog.artnetSubnet;
}

std::ostream& operator<<(std::ostream& os, const State& s) {
  os << "dirs[";
  for (const auto& d : s.dirs) os << "'" << d << "'";
  return os << "] fileDialogDir='" << s.fileDialogDir << "' plugDir='" << s.pluginDir << "' ip='"
            << s.artnetIp << "' uni=" << s.universe << " sub=" << s.subnet
            << " bstart=" << s.browserAtStart << " Cbg=" << s.windowBg << " Cfg=" << s.windowFg
            << " dialog{'" << Utf8(s.dialog.pluginDir) << "','" << Utf8(s.dialog.artnetIp) << "',"
            << s.dialog.artnetUniverse << "," << s.dialog.artnetSubnet << "}";
}

State Capture(const ConfigDialogValues& dialog) {
  State s;
  for (const wxString& d : g_sIBLDirs) s.dirs.push_back(Utf8(d));
  s.fileDialogDir = Utf8(g_fileDialogDir);
  s.pluginDir = Utf8(g_pluginDir);
  s.artnetIp = Utf8(g_artnetIp);
  s.universe = g_artnetUniverse;
  s.subnet = g_artnetSubnet;
  s.browserAtStart = g_launchBrowserAtStart;
  s.windowBg = ColourText(g_colourWindowBg);
  s.windowFg = ColourText(g_colourWindowFg);
  s.dialog = dialog;
  return s;
}

// The writer's file for the default colours, after the folder and other lines.
const std::string kDefaultColourLines =
    "Cinputfg = 230,230,230\r\n"
    "Cinputbg = 79,79,79\r\n"
    "Cinputsel = 240,170,30\r\n"
    "Cbg = 62,62,62\r\n"
    "Cfg = 180,180,180\r\n"
    "CE1bg = 72,72,72\r\n"
    "CE1fg = 200,200,200\r\n"
    "CE2bg = 90,90,90\r\n"
    "CE2fg = 200,200,200\r\n"
    "Cbut = 30,30,30\r\n"
    "COk = 23,23,23\r\n"
    "\r\n";

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = {g_sIBLDirs,  g_fileDialogDir,  g_pluginDir,         g_artnetIp,
               g_artnetUniverse, g_artnetSubnet, g_launchBrowserAtStart};
    m_savedColours = AllColours();
    SetDefaultInterfaceColours();
    g_sIBLDirs.Clear();
    g_fileDialogDir.clear();
    g_pluginDir.clear();
    g_artnetIp.clear();
    g_artnetUniverse = g_artnetSubnet = 0;
    g_launchBrowserAtStart = false;
  }
  void TearDown() override {
    g_sIBLDirs = m_saved.dirs;
    g_fileDialogDir = m_saved.fileDialogDir;
    g_pluginDir = m_saved.pluginDir;
    g_artnetIp = m_saved.artnetIp;
    g_artnetUniverse = m_saved.universe;
    g_artnetSubnet = m_saved.subnet;
    g_launchBrowserAtStart = m_saved.browserAtStart;
    std::vector<wxColour*> colours = ColourPointers();
    for (size_t i = 0; i < colours.size(); ++i) *colours[i] = m_savedColours[i];
  }

  static std::vector<wxColour*> ColourPointers() {
    return {&g_colourWindowFg,   &g_colourWindowBg,   &g_colourInputFg,    &g_colourInputBg,
            &g_colourInputSel,   &g_colourElement1Fg, &g_colourElement1Bg, &g_colourElement2Fg,
            &g_colourElement2Bg, &g_colourTitleBar,   &g_colourImageBg};
  }
  static std::vector<wxColour> AllColours() {
    std::vector<wxColour> out;
    for (wxColour* c : ColourPointers()) out.push_back(*c);
    return out;
  }

  // Non-empty values everywhere, so that "unchanged" and "emptied" differ.
  void SetStartState(ConfigDialogValues& dialog) {
    g_sIBLDirs.Clear();
    g_sIBLDirs.Add("/before");
    g_fileDialogDir = "/start";
    g_pluginDir = "/old/plug";
    g_artnetIp = "10.0.0.9";
    g_artnetUniverse = 5;
    g_artnetSubnet = 6;
    g_launchBrowserAtStart = false;
    dialog.pluginDir = "/dialog/plug";
    dialog.artnetIp = "10.0.0.8";
    dialog.artnetUniverse = 15;
    dialog.artnetSubnet = 16;
  }

  wxString PathIn(const TempDir& dir) { return wxString::FromUTF8(dir.File("bwE.ini")); }

  // The folders read from a settings file of these bytes.
  wxArrayString FoldersRead(const std::string& bytes) {
    TempDir dir;
    dir.Write("bwE.ini", bytes);
    ConfigDialogValues dialog;
    EXPECT_EQ(ReadSettingsFile(PathIn(dir), dialog), SettingsReadResult::Read);
    return g_sIBLDirs;
  }

  struct {
    wxArrayString dirs;
    wxString fileDialogDir, pluginDir, artnetIp;
    int universe, subnet;
    bool browserAtStart;
  } m_saved;
  std::vector<wxColour> m_savedColours;
};

TEST_F(SettingsFileTest, PathIsExecutableFolderDoubleSlashName) {
  ScopedExecutableFolder folder("/opt/lumavar");
  EXPECT_EQ(GetSettingsFilePath(), "/opt/lumavar//bwE.ini");
}

TEST_F(SettingsFileTest, WriterProducesExactBytesReplacingOldFile) {
  TempDir dir;
  ScopedExecutableFolder folder(wxString::FromUTF8(dir.str()));
  const wxString path = GetSettingsFilePath();
  dir.Write("bwE.ini", std::string(2000, 'x'));  // longer than the new file

  g_sIBLDirs.Add("/data/sets");
  g_sIBLDirs.Add("/mnt/more sets");
  g_pluginDir = "/global/plug";  // the dialog's values are the ones written
  g_artnetIp = "1.1.1.1";
  g_artnetUniverse = 99;
  g_colourWindowBg = wxColour(1, 2, 3, 40);  // alpha is not stored
  ConfigDialogValues dialog{"/opt/plug", "192.168.1.20", 3, -2};

  ASSERT_TRUE(WriteSettingsFile(path, dialog));
  std::string expected =
      "sIBLDir = /data/sets\r\n"
      "sIBLDir = /mnt/more sets\r\n"
      "plugDir = /opt/plug\r\n"
      "ArtnetIP = 192.168.1.20\r\n"
      "ArtnetUni = 3\r\n"
      "ArtnetSub = -2\r\n" +
      kDefaultColourLines;
  expected.replace(expected.find("Cbg = 62,62,62"), 14, "Cbg = 1,2,3");
  EXPECT_EQ(TempDir::Read(dir.File("bwE.ini")), expected);

  g_sIBLDirs.Clear();
  ASSERT_TRUE(WriteSettingsFile(path, ConfigDialogValues{}));
  std::string bare = TempDir::Read(dir.File("bwE.ini"));
  EXPECT_EQ(bare.substr(0, bare.find("Cinputfg")),
            "plugDir = \r\nArtnetIP = \r\nArtnetUni = 0\r\nArtnetSub = 0\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

TEST_F(SettingsFileTest, WrittenFileReadsBackToIdenticalBytes) {
  TempDir dir;
  const wxString path = PathIn(dir);
  const char* folders[] = {"/data/Cfg/sets", "/x=y", "/a b/sIBLDir = z ", " lead",
                           "/\xC3\x9C" "berlicht/\xC3\xA9t\xC3\xA9", "/COk = 1,2,3"};
  for (const char* f : folders) g_sIBLDirs.Add(wxString::FromUTF8(f));
  g_colourInputSel = wxColour(0, 255, 7);
  g_colourTitleBar = wxColour(255, 0, 128);
  ConfigDialogValues dialog{"/plug=in/ArtnetUni", "ArtnetSub = 4", 2147483647, -2147483647 - 1};
  ASSERT_TRUE(WriteSettingsFile(path, dialog));
  const std::string first = TempDir::Read(dir.File("bwE.ini"));

  SetDefaultInterfaceColours();
  ConfigDialogValues readBack;
  SetStartState(readBack);
  ASSERT_EQ(ReadSettingsFile(path, readBack), SettingsReadResult::Read);
  ASSERT_EQ(g_sIBLDirs.size(), std::size(folders));
  for (size_t i = 0; i < std::size(folders); ++i)
    EXPECT_EQ(Utf8(g_sIBLDirs[i]), folders[i]);
  EXPECT_EQ(Utf8(readBack.pluginDir), "/plug=in/ArtnetUni");
  EXPECT_EQ(g_pluginDir, readBack.pluginDir);
  EXPECT_EQ(Utf8(readBack.artnetIp), "ArtnetSub = 4");
  EXPECT_EQ(readBack.artnetUniverse, INT_MAX);
  EXPECT_EQ(g_artnetSubnet, INT_MIN);

  ASSERT_TRUE(WriteSettingsFile(path, readBack));
  EXPECT_EQ(TempDir::Read(dir.File("bwE.ini")), first);
}

TEST_F(SettingsFileTest, ForeignFileComesBackInWriterOrderWithoutExtraLines) {
  TempDir dir;
  dir.Write("bwE.ini",
            "COk = 9,9,9\n"
            "; a comment\n"
            "Bstart = 1\n"
            "ArtnetSub = 4\n"
            "sIBLDir = /one\n"
            "unknown = 5\n"
            "Cinputfg = 1,2,3\n"
            "ArtnetIP = 10.0.0.1\n"
            "sIBLDir = /two\n"
            "plugDir = /p\n"
            "ArtnetUni = 2\n");
  ConfigDialogValues dialog;
  ASSERT_EQ(ReadSettingsFile(PathIn(dir), dialog), SettingsReadResult::Read);
  EXPECT_TRUE(g_launchBrowserAtStart);
  ASSERT_TRUE(WriteSettingsFile(PathIn(dir), dialog));

  std::string expected =
      "sIBLDir = /one\r\n"
      "sIBLDir = /two\r\n"
      "plugDir = /p\r\n"
      "ArtnetIP = 10.0.0.1\r\n"
      "ArtnetUni = 2\r\n"
      "ArtnetSub = 4\r\n" +
      kDefaultColourLines;
  expected.replace(expected.find("Cinputfg = 230,230,230"), 22, "Cinputfg = 1,2,3");
  expected.replace(expected.find("COk = 23,23,23"), 14, "COk = 9,9,9");
  EXPECT_EQ(TempDir::Read(dir.File("bwE.ini")), expected);
}

TEST_F(SettingsFileTest, ReaderLineRules) {
  using Change = std::function<void(State&)>;
  struct Case {
    const char* file;
    Change change;
  } cases[] = {
      // folders; one folder sets the file dialog's folder, two or none do not
      {"sIBLDir = /a\r\n", [](State& s) { s.dirs = {"/a"}; s.fileDialogDir = "/a"; }},
      {"sIBLDir = /a\r\nsIBLDir = /b\r\n", [](State& s) { s.dirs = {"/a", "/b"}; }},
      {"", [](State&) {}},
      {"\r\nnothing here\r\n", [](State&) {}},
      {"sIBLDir=C:\\x", [](State& s) { s.dirs = {":\\x"}; s.fileDialogDir = ":\\x"; }},
      {"sIBLDir = /data/Cfg/sets", [](State& s) { s.dirs = {"/data/Cfg/sets"}; s.fileDialogDir = s.dirs[0]; }},
      {"sIBLDir = /x=y", [](State& s) { s.dirs = {"/x=y"}; s.fileDialogDir = "/x=y"; }},
      {"sIBLDir = ", [](State& s) { s.dirs = {""}; s.fileDialogDir = ""; }},
      {"my sIBLDir = a = b", [](State& s) { s.dirs = {"b"}; s.fileDialogDir = "b"; }},
      // the one character after a hand-written "=" goes, however many bytes it takes
      {"sIBLDir=\xC3\xA9/a", [](State& s) { s.dirs = {"/a"}; s.fileDialogDir = "/a"; }},
      {"sIBLDir = /sets/caf\xC3\xA9", [](State& s) { s.dirs = {"/sets/caf\xC3\xA9"}; s.fileDialogDir = s.dirs[0]; }},
      // plain texts: nothing trimmed, empty after "=" gives an empty text, no "=" no value
      {"ArtnetIP = 10.1.2.3 ", [](State& s) { s.artnetIp = "10.1.2.3 "; s.dialog.artnetIp = "10.1.2.3 "; }},
      {"plugDir = ", [](State& s) { s.pluginDir = ""; s.dialog.pluginDir = ""; }},
      {"plugDir=", [](State& s) { s.pluginDir = ""; s.dialog.pluginDir = ""; }},
      {"plugDir", [](State&) {}},
      {"sIBLdir = /lower", [](State&) {}},
      // numbers: toward zero, trailing text ignored, garbage or out of range keeps the value
      {"ArtnetUni = 3.9", [](State& s) { s.universe = s.dialog.artnetUniverse = 3; }},
      {"ArtnetUni = -1.5", [](State& s) { s.universe = s.dialog.artnetUniverse = -1; }},
      {"ArtnetSub = 7 ", [](State& s) { s.subnet = s.dialog.artnetSubnet = 7; }},
      {"ArtnetSub =  7x", [](State& s) { s.subnet = s.dialog.artnetSubnet = 7; }},
      {"ArtnetUni = abc", [](State&) {}},
      {"ArtnetUni = ", [](State&) {}},
      {"ArtnetUni = 2147483648", [](State&) {}},
      {"ArtnetUni = -2147483648.7", [](State& s) { s.universe = s.dialog.artnetUniverse = INT_MIN; }},
      {"ArtnetUni/ArtnetSub= 4", [](State& s) { s.universe = s.dialog.artnetUniverse = s.subnet = s.dialog.artnetSubnet = 4; }},
      {"ArtnetSub=4", [](State&) {}},  // "4" loses its first character
      {"Bstart = 2", [](State& s) { s.browserAtStart = true; }},
      {"Bstart = 2\nBstart = 0.5", [](State&) {}},
      {"Bstart = 2\nBstart = 0", [](State&) {}},
      {"Bstart = 2\nBstart = off", [](State& s) { s.browserAtStart = true; }},
      // colours: first "=", modulo 256, missing commas repeat the last text, garbage keeps it
      {"Cbg = 180,180,180", [](State& s) { s.windowBg = "180,180,180,255"; }},
      {"Cbg = 300,256,-1", [](State& s) { s.windowBg = "44,0,255,255"; }},
      {"Cbg = 7", [](State& s) { s.windowBg = "7,7,7,255"; }},
      {"Cbg = 7,8", [](State& s) { s.windowBg = "7,8,8,255"; }},
      {"Cbg = 1.9, 2 ,3,4", [](State& s) { s.windowBg = "1,2,3,255"; }},
      {"Cbg=1,2,3", [](State& s) { s.windowBg = "1,2,3,255"; }},
      {"x Cbg = 1,2,3 = 9", [](State& s) { s.windowBg = "1,2,3,255"; }},
      {"Cbg = 1,x,3", [](State&) {}},
      {"Cbg = 1,2,4294967296", [](State&) {}},
      {"Cbg", [](State&) {}},
      {"CbgCfg = 5,6,7", [](State& s) { s.windowBg = s.windowFg = "5,6,7,255"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("file: ") + c.file);
    TempDir dir;
    dir.Write("bwE.ini", c.file);
    SetDefaultInterfaceColours();
    ConfigDialogValues dialog;
    SetStartState(dialog);
    State expected = Capture(dialog);
    expected.dirs.clear();  // every read starts from an empty folder list
    c.change(expected);
    ASSERT_EQ(ReadSettingsFile(PathIn(dir), dialog), SettingsReadResult::Read);
    EXPECT_EQ(Capture(dialog), expected);
  }
}

TEST_F(SettingsFileTest, EncodingsAndLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> dirs;
  } cases[] = {
      // with the mark left in, the first line would lose its "/a=" to the hand-written rule
      {"UTF-8 with BOM, LF", "\xEF\xBB\xBFsIBLDir = /a=b\nsIBLDir = /caf\xC3\xA9\n",
       {"/a=b", "/caf\xC3\xA9"}},
      {"Latin-1", "sIBLDir = /caf\xE9\r\nsIBLDir = /\xFC\r\n", {"/caf\xC3\xA9", "/\xC3\xBC"}},
      {"CR only", "sIBLDir = /a\rsIBLDir = /b\r", {"/a", "/b"}},
      {"no final line end", "sIBLDir = /a\r\nsIBLDir = /b", {"/a", "/b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> dirs;
    for (const wxString& d : FoldersRead(c.bytes)) dirs.push_back(Utf8(d));
    EXPECT_EQ(dirs, c.dirs);
  }
}

// Folder names come back as the characters the file holds, whatever the number of bytes
// each takes in UTF-8 and whatever the file's encoding, at the edges of each length too.
TEST_F(SettingsFileTest, FolderCharactersOfEveryLength) {
  auto utf16le = [](const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> dirs;
  } cases[] = {
      {"UTF-8, one to four bytes",
       "sIBLDir = /a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\nsIBLDir = /plain\r\n",
       {L"/a\u00E9\u20AC\U0001F600", L"/plain"}},
      {"UTF-8, first and last of each length",
       "sIBLDir = \xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\r\n",
       {L"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"}},
      {"hand-written, four-byte character dropped after \"=\"",
       "sIBLDir=\xF0\x9F\x98\x80/\xE2\x82\xAC\r\n", {L"/\u20AC"}},
      {"UTF-16 with a surrogate pair", utf16le(u"sIBLDir = /\U0001F600\u00E9\r\n"),
       {L"/\U0001F600\u00E9"}},
      {"Latin-1", "sIBLDir = /\x80\xFF\r\n", {L"/\u0080\u00FF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> dirs;
    for (const wxString& d : FoldersRead(c.bytes)) dirs.push_back(d.ToStdWstring());
    EXPECT_EQ(dirs, c.dirs);
  }
}

// Files far larger than one read of the disk: every line comes back whole whether a
// 4 KiB boundary falls between the CR and LF of its end, inside it, or many times inside
// one long line, and whichever encoding the file has.
TEST_F(SettingsFileTest, LargeFilesComeBackLineForLine) {
  struct Layout {
    const char* name;
    size_t head;                // length of a first folder line's name
    std::vector<size_t> names;  // lengths of the folder names after it
    std::string mark;           // a byte-order mark, or a Latin-1 byte in the first folder
  };
  // "sIBLDir = " and CR LF take 12 bytes: a name of 4084 makes a line of 4096, and a first
  // line of 4097 puts the CR of every line end just before a 4 KiB boundary.
  const std::vector<size_t> pages(64, 4084);
  const Layout layouts[] = {
      {"CR at the end of each 4 KiB, LF after it", 4085, pages, ""},
      {"a boundary inside each line", 2000, pages, ""},
      {"one line over many boundaries", 10, {300000, 5, 70000}, ""},
      {"with the mark of UTF-8", 4082, pages, "\xEF\xBB\xBF"},
      {"Latin-1", 4085, pages, "\xE9"},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    std::vector<size_t> lengths = {l.head};
    lengths.insert(lengths.end(), l.names.begin(), l.names.end());
    std::string bytes = l.mark == "\xE9" ? "" : l.mark;
    std::vector<std::string> dirs;
    for (size_t i = 0; i < lengths.size(); ++i) {
      std::string name(lengths[i], static_cast<char>('a' + i % 26));
      name[0] = '/';
      if (i == 0 && l.mark == "\xE9") name[1] = '\xE9';
      bytes += "sIBLDir = " + name + "\r\n";
      dirs.push_back(i == 0 && l.mark == "\xE9" ? "/\xC3\xA9" + name.substr(2) : name);
    }
    std::vector<std::string> read;
    for (const wxString& d : FoldersRead(bytes)) read.push_back(Utf8(d));
    EXPECT_EQ(read.size(), dirs.size());
    EXPECT_TRUE(read == dirs);  // not printed: megabytes of folder names
  }
}

TEST_F(SettingsFileTest, MissingFileTouchesNothingUnreadableEmptiesFolders) {
  TempDir dir;
  ConfigDialogValues dialog;
  SetStartState(dialog);
  const State before = Capture(dialog);
  EXPECT_EQ(ReadSettingsFile(PathIn(dir), dialog), SettingsReadResult::NotThere);
  EXPECT_EQ(Capture(dialog), before);

  // something there that is no readable file; a pipe must not block the reader
  using Make = std::function<void(const std::string&)>;
  struct Case {
    const char* name;
    Make make;
  } cases[] = {
      {"folder", [](const std::string& p) { fs::create_directory(p); }},
      {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir there;
    c.make(there.File("bwE.ini"));
    SetStartState(dialog);
    EXPECT_EQ(ReadSettingsFile(PathIn(there), dialog), SettingsReadResult::Unreadable);
    State emptied = before;
    emptied.dirs.clear();
    EXPECT_EQ(Capture(dialog), emptied);
  }
}

// A settings file over the limit is unreadable from its size alone, with hardly any
// memory taken, and the reason names the limit; one at the limit is still read.
TEST_F(SettingsFileTest, FilesOverTheLimitAreUnreadable) {
  TempDir dir;
  const off_t limit = off_t{1} << 20;
  const char kOver[] = "unreadable|larger than 1 MB, the limit for the settings file";
  const struct {
    off_t size;
    const char* said;
  } cases[] = {{off_t{4} << 30, kOver}, {(off_t{64} << 20) + 1, kOver}, {limit + 1, kOver},
               {limit, "read|"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_TRUE(MakeSparseFile(dir.File("bwE.ini"), c.size));
    const LimitedRun run = RunWithAddressSpaceLimit(size_t{512} << 20, [&] {
      ConfigDialogValues dialog;
      std::string refusal;
      const bool read = ReadSettingsFile(PathIn(dir), dialog, &refusal) == SettingsReadResult::Read;
      return std::string(read ? "read" : "unreadable") + "|" + refusal;
    });
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.said, c.said);
    if (c.said == kOver) {
      EXPECT_LT(run.peakGrowth, 4 << 20);
    }
  }
}

// A file at the limit when opened that grows past it while it is read: unreadable, with
// the limit's reason, rather than followed as long as it grows.
TEST_F(SettingsFileTest, AFileThatGrowsWhileReadIsUnreadable) {
  TempDir dir;
  const off_t limit = off_t{1} << 20;
  const GrowsWhenOpened growing(dir.File("bwE.ini"), limit, 8 * limit, "sIBLDir = /sets\r\n");
  ASSERT_TRUE(growing.Ready());
  ConfigDialogValues dialog;
  std::string refusal;
  EXPECT_EQ(ReadSettingsFile(PathIn(dir), dialog, &refusal), SettingsReadResult::Unreadable);
  EXPECT_EQ(refusal, "larger than 1 MB, the limit for the settings file");
  EXPECT_TRUE(g_sIBLDirs.empty());
}

// The settings file standing as a link is replaced by a regular file and what the link
// pointed to keeps its bytes; a device or pipe in its place is refused.
TEST_F(SettingsFileTest, WriterNeverWritesThroughALinkOrIntoADevice) {
  TempDir outside;
  const std::string far = outside.Write("bwE.ini", "far");
  const struct {
    const char* what;
    std::function<void(const std::string& path, const std::string& device)> make;
    bool written;
  } cases[] = {
      {"link to a file outside", [&](auto& p, auto&) { fs::create_symlink(far, p); }, true},
      {"link to a device node", [](auto& p, auto& d) { fs::create_symlink(d, p); }, true},
      {"dangling link", [&](auto& p, auto&) { fs::create_symlink(outside.File("none"), p); }, true},
      {"pipe", [](auto& p, auto&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
      {"device node", [](auto& p, auto&) { ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string device = dir.File("device");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
      GTEST_SKIP() << "cannot make a device node: " << std::strerror(errno);
    const std::string path = dir.File("bwE.ini");
    c.make(path, device);
    EXPECT_EQ(WriteSettingsFile(PathIn(dir), {}), c.written);
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(path)), c.written);
    EXPECT_EQ(TempDir::Read(far), "far");
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside.File("none"))));
    EXPECT_TRUE(fs::is_character_file(device));
  }
}

TEST_F(SettingsFileTest, FailedWriteReportsFalseAndKeepsOldFile) {
  TempDir dir;
  g_sIBLDirs.Add("/new/folder/with/a/long/enough/name");

  // no such folder, and a folder where the file should be
  EXPECT_FALSE(WriteSettingsFile(wxString::FromUTF8(dir.File("missing/bwE.ini")), {}));
  fs::create_directory(dir.File("bwE.ini"));
  EXPECT_FALSE(WriteSettingsFile(PathIn(dir), {}));
  EXPECT_TRUE(fs::is_directory(dir.File("bwE.ini")));
  fs::remove(dir.File("bwE.ini"));

  // a disk that fills up in the middle of the write
  const std::string old = "sIBLDir = /old\r\n";
  dir.Write("bwE.ini", old);
  fs::permissions(dir.File("bwE.ini"), fs::perms(0640));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = WriteSettingsFile(PathIn(dir), {});
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(TempDir::Read(dir.File("bwE.ini")), old);

  // a write that succeeds keeps the old file's permissions
  ASSERT_TRUE(WriteSettingsFile(PathIn(dir), {}));
  EXPECT_EQ(fs::status(dir.File("bwE.ini")).permissions(), fs::perms(0640));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

}  // namespace
