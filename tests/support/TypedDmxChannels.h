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

// Numbers typed key by key over a channel holding kDmxBefore: while typing the channel
// holds kDmxBefore throughout ("513" passes through 5 and 51, "12.9" through 12); once the
// field is committed it holds stored, and the field shows that number.
inline constexpr TypedDmxCase kTypedKeysCases[] = {
    {"513", 0, kDmxBefore},  {"600", 0, kDmxBefore}, {"99999999999", 0, kDmxBefore},
    {"12.9", 0, kDmxBefore}, {"12", 0, 12},          {"512", 0, 512},
    {"-1", 0, -1},           {"12", 500, 12},        {"13", 500, kDmxBefore},
};

// How the user is done with a field: Tab or Return pressed in it, or the focus put
// elsewhere (a click on another field).
enum class KeyCommit { Tab, Return, Leave };

inline const char* CommitName(KeyCommit how) {
  return how == KeyCommit::Tab ? "Tab" : how == KeyCommit::Return ? "Return" : "left";
}
