#pragma once
// Two windows compared as a user would meet them: what they were given, and what they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/window.h>

#include "support/ScreenPixels.h"

namespace frametest {

/// What a window and its children were given: class, place, size, colours, text, shown.
inline std::vector<std::string> Described(wxWindow* window) {
  std::vector<std::string> lines;
  const auto colour = [](const wxColour& c) { return c.GetAsString(wxC2S_HTML_SYNTAX).ToStdString(); };
  std::string line = wxString(window->GetClassInfo()->GetClassName()).ToStdString();
  const wxRect rect = window->GetRect();
  line += " " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
          std::to_string(rect.width) + "x" + std::to_string(rect.height);
  line += " " + colour(window->GetForegroundColour()) + " on " + colour(window->GetBackgroundColour());
  line += window->IsShown() ? " shown " : " hidden ";
  if (auto* field = dynamic_cast<wxTextCtrl*>(window))
    line += "\"" + field->GetValue().ToStdString() + "\"";
  else
    line += "\"" + window->GetLabel().ToStdString() + "\"";
  lines.push_back(line);
  for (wxWindow* child : window->GetChildren())
    for (const std::string& below : Described(child)) lines.push_back("  " + below);
  return lines;
}

/// The window's client area on the screen.
inline wxRect OnScreen(wxWindow* window) {
  return wxRect(window->GetScreenPosition(), window->GetClientSize());
}

/// The screen's pixels in rect, three bytes each.
inline std::vector<unsigned char> Pixels(const wxRect& rect) {
  std::vector<unsigned char> rgb;
  EXPECT_TRUE(guitest::ReadScreenPixels(rect.x, rect.y, rect.width, rect.height, rgb));
  return rgb;
}

}  // namespace frametest
