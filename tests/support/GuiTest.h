#pragma once
// Helpers for window tests: a wxApp runs (GuiTestMain.cpp), windows are real
// GTK windows on a private Xvfb server, and modal dialogs are answered by script.
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <wx/wx.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/window.h>

#include "widgets/ModalDialogs.h"

/// Lets test failures print colours as numbers.
inline void PrintTo(const wxColour& colour, std::ostream* os) {
  *os << "rgb(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue())
      << ")";
}

namespace guitest {

/// Runs pending events and idle handlers until nothing is left (bounded).
void PumpEvents(int rounds = 20);

/// Runs the event loop until condition() holds or timeoutMs passed; returns condition().
/// For what the X server answers asynchronously (sizes, exposes, scrolling), which a
/// loaded machine may take a while to deliver.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

/// Sends a synthetic mouse event of the given type to the window at pos (client coordinates).
/// modifiers is wxMOD_ALT, wxMOD_SHIFT, ...; leftDown says whether the left button is held.
bool SendMouse(wxWindow* window, wxEventType type, wxPoint pos, int modifiers = 0,
               bool leftDown = false, int wheelRotation = 0);
/// Sends a key-down event of code, with the modifiers held (wxMOD_SHIFT, ...), to window's
/// own handler, as a pressed key reaches it.
bool SendKey(wxWindow* window, int code, int modifiers = wxMOD_NONE);
/// A left press and release at pos.
void Click(wxWindow* window, wxPoint pos);
/// One notch of the real wheel where the pointer is, through the X server (XTest): button 4
/// turns up, 5 down. False without an X display.
bool TurnWheel(unsigned button);

/// Moves the real pointer to a screen point and waits until the X server reports it
/// there; the events the move caused have then been handled. False when it never did.
bool MovePointer(wxPoint screen);

/// A real click on the middle of a button's lowest pixel row (button in screen
/// coordinates): the row a dialog cut short at its bottom loses first.
void ClickLowestRow(const wxRect& button);

/// Real clicks in quick succession stay single clicks while in scope: GTK would merge a
/// second press within its double-click time into a double click. Restores the time.
class ScopedSingleClicks {
 public:
  ScopedSingleClicks();
  ~ScopedSingleClicks();
  ScopedSingleClicks(const ScopedSingleClicks&) = delete;
  ScopedSingleClicks& operator=(const ScopedSingleClicks&) = delete;

 private:
  int m_savedTime;
};

/// Records the command events of one type that reach a window (usually an owner).
class EventRecorder {
 public:
  EventRecorder(wxWindow* window, wxEventType type);
  ~EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  struct Entry {
    int id;
    wxObject* object;
    wxString string;
    int integer;
  };
  std::vector<Entry> entries;
  /// Called for every recorded event, after it was recorded.
  std::function<void(wxCommandEvent&)> onEvent;
  size_t count() const { return entries.size(); }

 private:
  void OnEvent(wxCommandEvent& event);
  wxWindow* m_window;
  wxEventType m_type;
};

/// Answers modal dialogs by script and records what was asked. Installed while in scope.
class ScriptedDialogs : public ModalDialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  std::vector<MessageRequest> messages;
  std::vector<FileRequest> files;
  std::vector<FolderRequest> folders;
  std::vector<ColourRequest> colours;
  std::vector<wxString> modalDialogs;  ///< titles of the program's own dialogs run modally

  int messageAnswer = wxOK;
  /// Answers for file, folder and colour dialogs, taken in order; an empty queue means Cancel.
  std::deque<wxString> fileAnswers;
  std::deque<wxString> folderAnswers;
  std::deque<wxColour> colourAnswers;
  /// File and folder requests go to the program's real choosers (still recorded), for
  /// tests that answer them as a user would (AnswerNextChooser).
  bool realChoosers = false;
  /// Runs one of the program's own dialogs instead of ShowModal; its result is returned.
  /// Without one, the dialog is answered wxID_CANCEL at once.
  std::function<int(wxDialog&)> onModal;
  /// Progress dialogs opened, and every update shown in them as (value, message).
  std::vector<ProgressRequest> progress;
  std::vector<std::pair<int, wxString>> progressUpdates;
  /// The update (counted from 0 over all progress dialogs) at which the user cancels; -1 never.
  int cancelProgressAtUpdate = -1;

  int ShowMessage(wxWindow* parent, const MessageRequest& request) override;
  bool ChooseFile(wxWindow* parent, const FileRequest& request, wxString& path) override;
  bool ChooseFolder(wxWindow* parent, const FolderRequest& request, wxString& folder) override;
  bool ChooseColour(wxWindow* parent, const ColourRequest& request, wxColour& colour) override;
  int RunModal(wxDialog& dialog) override;
  std::unique_ptr<ProgressDialog> ShowProgress(wxWindow* parent,
                                               const ProgressRequest& request) override;
};

/// For tests of the real dialogs: once a native message box is up, notes its window title
/// in *title and answers it OK. Polls the toplevels from the message box's own loop and
/// stops looking after timeoutMs.
void AnswerNextMessageBox(wxString* title, int timeoutMs = 10000);

/// For tests of the real file and folder choosers: once one is up, chooses the file or
/// folder known to the file system by pathBytes and presses its OK button. Stops looking
/// after timeoutMs; *answered says whether it found a chooser.
void AnswerNextChooser(const std::string& pathBytes, bool* answered, int timeoutMs = 10000);

/// Renders what a window's Draw(wxDC&) paints into an image of the given size.
template <class W>
wxImage RenderDraw(W& window, wxSize size) {
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    window.Draw(dc);
  }
  return bitmap.ConvertToImage();
}

/// The colour of one pixel of an image.
inline wxColour PixelAt(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
inline wxColour PixelAt(const wxImage& image, wxPoint at) { return PixelAt(image, at.x, at.y); }

/// A bitmap of one colour, for skins and pictures in tests.
inline wxBitmap SolidBitmap(int width, int height, const wxColour& colour) {
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
  }
  return bitmap;
}

/// What the screen shows of a window's client area, read back from the X server.
wxImage GrabWindow(wxWindow* window);

/// Keeps a picture for a person to look at, as name in the folder LUMAVAR_SCREENSHOT_DIR
/// names; nothing without it.
void KeepScreenshot(const wxImage& image, const wxString& name);

/// What a native single-line text box shows, as GTK lays it out: its text, the width that
/// text is drawn in pixels with the box's own font, and the width of the area the box
/// draws text in.
struct ShownText {
  wxString text;
  int width = 0;
  int room = 0;
};
ShownText ReadShownText(wxTextCtrl* box);

/// What a box shows of a number or a list of them (a colour's three, split at ","): every
/// piece is the value rounded to the decimals shown, and the text GTK draws fits the box
/// unless no decimal is left to drop.
void ExpectShowsRounded(wxTextCtrl* box, const std::vector<double>& values);

/// Where a label's text is drawn (a native one's as GTK lays it out, one the program draws
/// as it shows on screen), in its parent's client coordinates: the left end and one past
/// the right end of the drawn text.
std::pair<int, int> ShownLabelSpan(wxWindow* label);

/// Where a control of a window should sit. id 0 takes any id; a negative size.x takes the
/// control's natural size.
struct Placement {
  const char* what;
  wxWindow* window;
  int id;
  wxPoint pos;
  wxSize size;
  bool shown = true;
};
/// Checks that every control is a child of parent at its place and shown as given;
/// failures name the control.
void ExpectPlacements(const wxWindow& parent, const std::vector<Placement>& controls);

/// A shown top-level frame for test windows, destroyed at the end of the scope.
class TestFrame {
 public:
  explicit TestFrame(wxSize size = wxSize(800, 600), wxColour background = wxColour(62, 62, 62));
  ~TestFrame();
  TestFrame(const TestFrame&) = delete;
  TestFrame& operator=(const TestFrame&) = delete;
  wxFrame* get() const { return m_frame; }
  wxFrame* operator->() const { return m_frame; }

 private:
  wxFrame* m_frame;
};

}  // namespace guitest
