#pragma once
// DMX channel numbers as a user types them into a window's DMX field, and what the channel
// holds afterwards when it held 7 before: every window that edits one stores the same.
#include <string>

#include <wx/event.h>
#include <wx/textctrl.h>

struct TypedDmxCase {
  const char* text;
  int dmxBase;
  int stored;
};

inline constexpr int kDmxBefore = 7;

inline constexpr TypedDmxCase kTypedDmxCases[] = {
    {"12", 0, 12},
    {"512", 0, 512},
    {"513", 0, kDmxBefore},
    {"99999999999", 0, kDmxBefore},
    {"0", 0, kDmxBefore},
    {"0", 1, 0},
    {"512", 1, kDmxBefore},
    {"12", 500, 12},
    {"13", 500, kDmxBefore},
    {"-1", 0, -1},
    {"-99999999999", 0, kDmxBefore},
    {"x", 0, kDmxBefore},
};

// What the field shows once the user is done with it: the typed text where it was stored,
// the number the channel kept where it was refused.
inline std::string ShownAfterCommit(const TypedDmxCase& c) {
  return c.stored == kDmxBefore ? "7" : c.text;
}

// The two ways a user is done with a field, as the field receives them.
enum class FieldCommit { Leave, Return };

inline void CommitField(wxTextCtrl* field, FieldCommit how) {
  if (how == FieldCommit::Return) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(key);
  } else {
    wxFocusEvent leave(wxEVT_KILL_FOCUS, field->GetId());
    leave.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(leave);
  }
}
