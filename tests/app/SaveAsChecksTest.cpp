/*
 * Tests the checks run before Save As. CheckBeforeSaveAs returns its messages in a fixed order and
 * a stop flag, and IsUnsafeSetName decides which set names cannot become file names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SaveAsChecks.h"
#include "model/sIBLClass.h"

namespace {

// One scenario: the DMX value of each channel, how many whitepoints, the set name, whether that
// name will become the file name, and the messages and stop flag expected.
struct Case {
  const char* what;
  std::vector<int> dmxChannels;  // one channel per entry
  int whitepoints;
  const char* name;
  bool nameBecomesFileName;
  std::vector<const SaveAsMessage*> expected;
  bool stop;
};

// Clearing and adding one light before each case keeps channels and whitepoints from earlier cases
// out of the next.
void Fill(sIBLClass& set, const Case& c) {
  set.Clear();
  set.AddLight();
  set.name = wxString::FromUTF8(c.name);
  for (int dmx : c.dmxChannels) {
    set.lights[0]->channels.push_back(std::make_unique<ChannellArray>());
    set.lights[0]->channels.back()->dmxChannel = dmx;
  }
  for (int i = 0; i < c.whitepoints; ++i)
    set.lights[0]->whitepoints.push_back(std::make_unique<WPArray>());
}

TEST(SaveAsChecks, WarningsAndStopInOrder) {
  const SaveAsMessage* none = &kNoWhitepointWarning;
  const SaveAsMessage* dup = &kDuplicateDmxWarning;
  const SaveAsMessage* name = &kNameMissingWarning;
  const SaveAsMessage* unsafe = &kUnsafeNameWarning;
  // Negative DMX values are neither checked nor counted as duplicates, while 0 is a real channel.
  // Only the name messages set stop. A name that is too short gets the name-missing message rather
  // than the unsafe one, as ".." shows. The unsafe check applies only when the name becomes the
  // file name.
  const std::vector<Case> cases = {
      {"no channels", {}, 0, "Lamp", true, {}, false},
      {"all channels without DMX", {-1, -1, -5}, 0, "Lamp", true, {}, false},
      {"negative duplicates never count", {-1, -1}, 1, "Lamp", true, {}, false},
      {"DMX without whitepoint", {3, 4}, 0, "Lamp", true, {none}, false},
      {"DMX with a whitepoint", {3, 4}, 1, "Lamp", true, {}, false},
      {"channel 0 is a DMX channel", {0}, 0, "Lamp", true, {none}, false},
      {"duplicates with whitepoint", {3, -1, 3}, 1, "Lamp", true, {dup}, false},
      {"both warnings", {3, 3}, 0, "Lamp", true, {none, dup}, false},
      {"all three, then stop", {3, 3}, 0, "La", true, {none, dup, name}, true},
      {"empty name", {}, 0, "", false, {name}, true},
      {"three characters are enough", {}, 0, "abc", true, {}, false},
      {"three non-ASCII characters", {}, 0, "\xC3\xA4\xC3\xB6\xC3\xBC", true, {}, false},
      {"slash", {}, 0, "AC/DC", true, {unsafe}, true},
      {"backslash", {3, 3}, 0, "AC\\DC", true, {none, dup, unsafe}, true},
      {"unsafe name with a remembered path", {}, 0, "AC/DC", false, {}, false},
      {"dots are short names", {}, 0, "..", true, {name}, true},
      {"three dots are a file name", {}, 0, "...", true, {}, false},
  };
  sIBLClass set;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(set, c);
    const SaveAsCheck check = CheckBeforeSaveAs(set, c.nameBecomesFileName);
    ASSERT_EQ(check.messages.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Messages are compared by text and caption, not by address, so copies of the constants
      // match.
      EXPECT_EQ(check.messages[i].text, c.expected[i]->text);
      EXPECT_EQ(check.messages[i].caption, c.expected[i]->caption);
    }
    EXPECT_EQ(check.stop, c.stop);
  }
}

// Pins the exact wording, line breaks and capitalisation of each caption.
TEST(SaveAsChecks, TextsAndCaptions) {
  EXPECT_EQ(kNoWhitepointWarning.text,
            "Your Light has DMX Channel defintions but no whitepoint\nPlease add at least 1 "
            "whitepoint\nbefore using the light in your DMX software");
  EXPECT_EQ(kNoWhitepointWarning.caption, "warning");
  EXPECT_EQ(kDuplicateDmxWarning.text,
            "Your Light has multiple Channels\nwith the same DMX channel value Please change "
            "this\nbefore using the light in your DMX software");
  EXPECT_EQ(kDuplicateDmxWarning.caption, "warning");
  EXPECT_EQ(kNameMissingWarning.text, "Please enter a name first");
  EXPECT_EQ(kNameMissingWarning.caption, "Warning");
}

// A lone dot or two dots, or any slash or backslash anywhere, make a name unsafe. Other dot
// patterns do not.
TEST(SaveAsChecks, UnsafeNames) {
  for (const char* bad : {".", "..", "/", "\\", "a/b", "a\\b", "/etc", "x/"})
    EXPECT_TRUE(IsUnsafeSetName(bad)) << bad;
  for (const char* good : {"...", ".lamp", "lamp.", "Lamp 2", "a..b"})
    EXPECT_FALSE(IsUnsafeSetName(good)) << good;
}

}  // namespace
