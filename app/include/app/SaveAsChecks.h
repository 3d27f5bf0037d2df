#pragma once
#include <vector>

#include <wx/string.h>

class sIBLClass;

// What Save As tells the user before anything is written.

struct SaveAsMessage {
  wxString text;
  wxString caption;
};

extern const SaveAsMessage kNoWhitepointWarning;
extern const SaveAsMessage kDuplicateDmxWarning;
extern const SaveAsMessage kNameMissingWarning;
extern const SaveAsMessage kUnsafeNameWarning;

struct SaveAsCheck {
  std::vector<SaveAsMessage> messages;  ///< shown in this order
  bool stop = false;                    ///< true: nothing may be written
};

/// True when the set's name cannot serve as a file name: it holds "/" or "\"
/// or is "." or "..".
bool IsUnsafeSetName(const wxString& name);

/// The checks over the set's first fixture and name: DMX channels without a whitepoint
/// and duplicate DMX channels warn, a name of fewer than 3 characters stops. An unsafe
/// name stops only when the set file's name is to be made from it (nameBecomesFileName).
SaveAsCheck CheckBeforeSaveAs(const sIBLClass& set, bool nameBecomesFileName);
