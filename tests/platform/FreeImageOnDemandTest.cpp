// The FreeImage forwarder against the installed library and against one that lacks
// functions.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <FreeImage.h>

#include "platform/FreeImageOnDemand.h"
#include "support/TempDir.h"

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t times = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
    ++times;
  return times;
}

// A name the library does not have would only show when the program first calls it.
TEST(FreeImageOnDemand, TheLibraryHasEveryFunctionHandedOn) {
  void* const library = dlopen(FreeImageLibraryName(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const std::vector<std::string> names = FreeImageForwardedNames();
  ASSERT_GT(names.size(), 40u);
  std::vector<std::string> missing;
  for (const std::string& name : names)
    if (!dlsym(library, name.c_str())) missing.push_back(name);
  EXPECT_EQ(missing, std::vector<std::string>{});
  dlclose(library);
}

// Through the forwarder, in a fresh process: what the library has answers, what it lacks
// answers as without the library and is named once on the standard error.
TEST(FreeImageOnDemand, AFunctionTheLibraryLacksIsSaidOnceByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto check = [] {
    TempDir dir;
    const std::string said = dir.File("stderr.txt");
    std::fflush(stderr);
    if (!std::freopen(said.c_str(), "w", stderr)) return false;
    setenv("LUMAVAR_FREEIMAGE_LIBRARY", LUMAVAR_FAKE_FREEIMAGE, 1);
    bool answers = true;
    for (int i = 0; i < 2; ++i) {
      answers &= FreeImage_GetWidth(nullptr) == 7;
      answers &= FreeImage_GetHeight(nullptr) == 0;
    }
    std::fflush(stderr);
    const std::string text = TempDir::Read(said);
    return answers && Occurrences(text, "has no FreeImage_GetHeight:") == 1 &&
           Occurrences(text, "FreeImage_GetWidth") == 0 &&
           Occurrences(text, "FreeImage_SetOutputMessage") == 0 &&
           Occurrences(text, "could not be loaded") == 0;
  };
  EXPECT_EXIT(std::_Exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace
