/*
 * Helpers that drive a real wx/GTK application on an X server from tests. PumpEvents and WaitUntil
 * underlie almost everything else. Synthetic events (SendMouse, SendKey) go straight to a window's
 * own handler. Real input (TurnWheel, MovePointer, ClickLowestRow) travels through the X server
 * and only lands once events are pumped. ScriptedDialogs installs itself as the modal-dialog
 * provider for its lifetime, records each request and answers from queues, while
 * AnswerNextMessageBox and AnswerNextChooser poll GTK's toplevels from a GLib timeout to answer
 * real native dialogs. GrabWindow and the text readers inspect what GTK actually drew or laid out.
 */
#include "support/GuiTest.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/ScreenPixels.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace guitest {

// Each round processes pending events, dispatches loop events for at most 200 ms, then runs idle
// handlers; the default 20 rounds bound one call to a few seconds even when events never stop.
void PumpEvents(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    // A timer that fires faster than its handler runs keeps the loop pending forever,
    // so a round ends after a while even then; wxYield would never return, so without a
    // running loop one is made for the round.
    std::unique_ptr<wxGUIEventLoop> own;
    // Declared after `own` so it is destroyed first: the loop is deactivated before it is deleted.
    std::unique_ptr<wxEventLoopActivator> active;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
      own = std::make_unique<wxGUIEventLoop>();
      active = std::make_unique<wxEventLoopActivator>(own.get());
      loop = own.get();
    }
    // The 200 ms cap is what ends a round while a fast timer keeps Pending() true.
    wxStopWatch round;
    while (loop->Pending() && round.Time() < 200) loop->Dispatch();
    loop->ProcessIdle();
  }
}

// The condition is checked after pumping and before the clock, so one that turns true just as time
// runs out still yields true.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  wxStopWatch watch;
  PumpEvents(2);
  while (!condition()) {
    if (watch.Time() > timeoutMs) return false;
    wxMilliSleep(5);
    PumpEvents(2);
  }
  return true;
}

bool SendMouse(wxWindow* window, wxEventType type, wxPoint pos, int modifiers, bool leftDown,
               int wheelRotation) {
  wxMouseEvent event(type);
  event.SetEventObject(window);
  event.SetId(window->GetId());
  event.SetPosition(pos);
  event.SetAltDown((modifiers & wxMOD_ALT) != 0);
  event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
  event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
  // The left button counts as held for a press or double click even when leftDown is false.
  event.SetLeftDown(leftDown || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
  // A left-up always reports the button released, whatever leftDown says.
  if (type == wxEVT_LEFT_UP) event.SetLeftDown(false);
  // With a delta of 120 and 3 lines per action, a rotation of 120 is one notch scrolling 3 lines
  // and -240 is two notches the other way.
  if (type == wxEVT_MOUSEWHEEL) {
    event.m_wheelRotation = wheelRotation;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
  }
  // Handled only by the window's own handler chain, never by GTK; the result says whether a
  // handler took it.
  return window->GetEventHandler()->ProcessEvent(event);
}

bool SendKey(wxWindow* window, int code, int modifiers) {
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = code;
  key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
  key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
  key.m_altDown = (modifiers & wxMOD_ALT) != 0;
  key.SetEventObject(window);
  return window->GetEventHandler()->ProcessEvent(key);
}

bool TurnWheel(unsigned button) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  if (!display) return false;
  // XFlush sends the press and release but does not wait for them to come back; callers pump or
  // wait before checking the effect.
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
  return true;
}

void Click(wxWindow* window, wxPoint pos) {
  SendMouse(window, wxEVT_LEFT_DOWN, pos);
  SendMouse(window, wxEVT_LEFT_UP, pos);
}

bool MovePointer(wxPoint screen) {
  wxUIActionSimulator sim;
  if (!sim.MouseMove(screen)) return false;
  // The position query is a round trip: what the move made the server send comes first.
  const bool there = WaitUntil([&] { return wxGetMousePosition() == screen; });
  // A final pump handles what the events read while waiting set in motion.
  PumpEvents();
  return there;
}

void ClickLowestRow(const wxRect& button) {
  // GetBottom is y + height - 1, so a button at y 100 with height 30 is clicked at row 129.
  MovePointer(wxPoint(button.x + button.width / 2, button.GetBottom()));
  wxUIActionSimulator().MouseClick();
  PumpEvents();
}

// 400 ms is kept only when GTK settings cannot be read; otherwise the configured time is saved for
// the destructor.
ScopedSingleClicks::ScopedSingleClicks() : m_savedTime(400) {
  if (GtkSettings* settings = gtk_settings_get_default())
    g_object_get(settings, "gtk-double-click-time", &m_savedTime, nullptr);
  // A double-click time of 0 makes every press a single click for this display.
  gdk_display_set_double_click_time(gdk_display_get_default(), 0);
}

ScopedSingleClicks::~ScopedSingleClicks() {
  gdk_display_set_double_click_time(gdk_display_get_default(), m_savedTime);
}

EventRecorder::EventRecorder(wxWindow* window, wxEventType type) : m_window(window), m_type(type) {
  // The cast makes the handler receive a wxCommandEvent, so type must be an event type that
  // carries one.
  m_window->Bind(static_cast<wxEventTypeTag<wxCommandEvent>>(m_type), &EventRecorder::OnEvent, this);
}

EventRecorder::~EventRecorder() {
  m_window->Unbind(static_cast<wxEventTypeTag<wxCommandEvent>>(m_type), &EventRecorder::OnEvent,
                   this);
}

void EventRecorder::OnEvent(wxCommandEvent& event) {
  entries.push_back(Entry{event.GetId(), event.GetEventObject(), event.GetString(), event.GetInt()});
  if (onEvent) onEvent(event);
  // Skipping lets the event go on to the window's other handlers, so recording leaves the
  // program's behaviour unchanged.
  event.Skip();
}

ScriptedDialogs::ScriptedDialogs() { SetModalDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { SetModalDialogs(nullptr); }

int ScriptedDialogs::ShowMessage(wxWindow*, const MessageRequest& request) {
  messages.push_back(request);
  return messageAnswer;
}

bool ScriptedDialogs::ChooseFile(wxWindow* parent, const FileRequest& request, wxString& path) {
  files.push_back(request);
  // Removing itself first keeps GetModalDialogs from handing back this object and recursing; it
  // reinstalls itself after the real chooser returns.
  if (realChoosers) {
    SetModalDialogs(nullptr);
    const bool chosen = GetModalDialogs().ChooseFile(parent, request, path);
    SetModalDialogs(this);
    return chosen;
  }
  // An empty queue answers Cancel; a queued empty string also answers Cancel but uses up its place
  // in the queue.
  if (fileAnswers.empty()) return false;
  path = fileAnswers.front();
  fileAnswers.pop_front();
  return !path.empty();
}

bool ScriptedDialogs::ChooseFolder(wxWindow* parent, const FolderRequest& request,
                                   wxString& folder) {
  folders.push_back(request);
  if (realChoosers) {
    SetModalDialogs(nullptr);
    const bool chosen = GetModalDialogs().ChooseFolder(parent, request, folder);
    SetModalDialogs(this);
    return chosen;
  }
  if (folderAnswers.empty()) return false;
  folder = folderAnswers.front();
  folderAnswers.pop_front();
  return !folder.empty();
}

bool ScriptedDialogs::ChooseColour(wxWindow*, const ColourRequest& request, wxColour& colour) {
  colours.push_back(request);
  // Any queued colour, whatever its value, is accepted as the user's choice.
  if (colourAnswers.empty()) return false;
  colour = colourAnswers.front();
  colourAnswers.pop_front();
  return true;
}

int ScriptedDialogs::RunModal(wxDialog& dialog) {
  modalDialogs.push_back(dialog.GetTitle());
  // The dialog is never shown here; without onModal the result is Cancel at once.
  if (onModal) return onModal(dialog);
  return wxID_CANCEL;
}

namespace {
class ScriptedProgress : public ProgressDialog {
 public:
  explicit ScriptedProgress(ScriptedDialogs& owner) : m_owner(owner) {}
  // index is the number of updates already recorded across all progress dialogs, so with
  // cancelProgressAtUpdate 2 the third update returns false; later ones return true again, and -1
  // never matches.
  bool Update(int value, const wxString& message) override {
    const int index = static_cast<int>(m_owner.progressUpdates.size());
    m_owner.progressUpdates.emplace_back(value, message);
    return index != m_owner.cancelProgressAtUpdate;
  }

 private:
  ScriptedDialogs& m_owner;
};
}  // namespace

std::unique_ptr<ProgressDialog> ScriptedDialogs::ShowProgress(wxWindow*,
                                                              const ProgressRequest& request) {
  progress.push_back(request);
  return std::make_unique<ScriptedProgress>(*this);
}

namespace {
wxImage ReadBack(wxWindow* window) {
  const wxSize size = window->GetClientSize();
  const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
  std::vector<unsigned char> rgb;
  ReadScreenPixels(origin.x, origin.y, size.x, size.y, rgb);
  // Created without clearing; when the screen read gives back no bytes, the image keeps whatever
  // it was created with.
  wxImage image(size.x, size.y, false);
  if (!rgb.empty()) std::copy(rgb.begin(), rgb.end(), image.GetData());
  return image;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
  // An invalid image never matches, so the first read in GrabWindow, compared with an empty one,
  // always leads to a second.
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  const size_t bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
  return bytes == 0 || std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}
}  // namespace

wxImage GrabWindow(wxWindow* window) {
  // GTK draws on its top-level window's frame clock, at a time a loaded machine may delay
  // a lot, and a restyled control (a new background colour, a font) may only look right a
  // frame later. So: refresh, wait for the frame that follows, read the screen straight
  // from the X server (a wxScreenDC read-back showed an older picture on later calls),
  // until two frames in a row show the same picture.
  wxWindow* top = wxGetTopLevelParent(window);
  GdkWindow* gdkTop = top ? gtk_widget_get_window(top->GetHandle()) : nullptr;
  GdkFrameClock* clock = gdkTop ? gdk_window_get_frame_clock(gdkTop) : nullptr;
  int frames = 0;
  gulong handler = 0;
  if (clock) {
    // Counts after-paint signals in frames; the unary + turns the lambda into a plain function
    // pointer, and swapped passes &frames as its first argument.
    handler = g_signal_connect_swapped(clock, "after-paint",
                                       G_CALLBACK(+[](int* count) { ++*count; }), &frames);
  }
  PumpEvents();
  wxImage previous, image;
  // At most 12 refresh-and-read attempts; without a frame clock the first read is returned, with
  // one the loop stops once two reads in a row match.
  for (int attempt = 0; attempt < 12; ++attempt) {
    frames = 0;
    window->Refresh();
    // The wait's result is not checked: a frame that never comes still leads to a read after 10 s.
    if (clock) WaitUntil([&] { return frames > 0; }, 10000);
    PumpEvents();
    image = ReadBack(window);
    if (!clock || SamePixels(previous, image)) break;
    previous = image;
  }
  // Disconnected before returning because the handler writes to the local frames counter.
  if (clock) g_signal_handler_disconnect(clock, handler);
  return image;
}

void KeepScreenshot(const wxImage& image, const wxString& name) {
  const char* folder = std::getenv("LUMAVAR_SCREENSHOT_DIR");
  // Only when the variable is set and non-empty and the image is valid; a failed save is ignored.
  if (folder && *folder && image.IsOk())
    image.SaveFile(wxString::FromUTF8(folder) + "/" + name, wxBITMAP_TYPE_PNG);
}

TestFrame::TestFrame(wxSize size, wxColour background) {
  m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(0, 0), size);
  m_frame->SetBackgroundColour(background);
  m_frame->Show();
  // Pumping lets the show be processed before the test uses the frame.
  PumpEvents();
}

TestFrame::~TestFrame() {
  // Destroy only schedules deletion; the pump lets it happen before the next test.
  m_frame->Destroy();
  PumpEvents();
}

ShownText ReadShownText(wxTextCtrl* box) {
  ShownText shown;
  GtkWidget* widget = box->GetHandle();
  // Anything but a single-line GtkEntry gives an empty text with width and room 0.
  if (!GTK_IS_ENTRY(widget)) return shown;
  // GTK lays the text out once the box has its place, and again after a style change (the
  // framework gives a borderless box a style sheet of its own): wait until the text area is
  // the one the box's place and its current style make. A loaded machine may take a while.
  GtkEntry* entry = GTK_ENTRY(widget);
  // Settled when GTK's allocation matches the wx size and the text area is the allocation less
  // padding and border on both sides, e.g. 100 wide with padding 4+4 and border 1+1 needs an area
  // 90 wide.
  const auto settled = [&] {
    if (gtk_widget_get_allocated_width(widget) != box->GetSize().x) return false;
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    GdkRectangle area{};
    gtk_entry_get_text_area(entry, &area);
    return area.width == gtk_widget_get_allocated_width(widget) - padding.left - padding.right -
                             border.left - border.right;
  };
  // A timeout is recorded as a failure, but the text is still read as it stands.
  EXPECT_TRUE(WaitUntil(settled, 10000));
  shown.text = wxString::FromUTF8(gtk_entry_get_text(entry));
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(gtk_entry_get_layout(entry), nullptr, &logical);
  shown.width = logical.width;
  GdkRectangle area{};
  gtk_entry_get_text_area(entry, &area);
  shown.room = area.width;
  return shown;
}

void ExpectShowsRounded(wxTextCtrl* box, const std::vector<double>& values) {
  const ShownText shown = ReadShownText(box);
  const wxArrayString pieces = wxSplit(shown.text, ',');
  ASSERT_EQ(pieces.size(), values.size()) << shown.text;
  bool decimalsLeft = false;
  for (size_t i = 0; i < values.size(); ++i) {
    double read = 0;
    ASSERT_TRUE(pieces[i].ToCDouble(&read)) << shown.text;
    const int dot = pieces[i].Find('.');
    // The count of characters after the dot: "3.14" has size 4 and its dot at 1, giving 2.
    const int decimals = dot == wxNOT_FOUND ? 0 : static_cast<int>(pieces[i].size()) - dot - 1;
    decimalsLeft = decimalsLeft || decimals > 0;
    // Tolerance is half a unit in the last shown place: 2 decimals allow 0.005, none allow 0.5;
    // the 1e-9 absorbs binary rounding.
    EXPECT_NEAR(read, values[i], 0.5 * std::pow(10.0, -decimals) + 1e-9) << shown.text;
  }
  // The fit is only required while some piece still shows decimals, since a box of whole numbers
  // has nothing left to drop.
  if (decimalsLeft) {
    EXPECT_LE(shown.width, shown.room) << shown.text;
  }
}

std::pair<int, int> ShownLabelSpan(wxWindow* label) {
  PumpEvents();
  GtkWidget* widget = label->GetHandle();
  if (!GTK_IS_LABEL(widget)) {
    // A label the program draws: the columns on screen where its text differs from its
    // background.
    const wxImage shot = GrabWindow(label);
    const wxColour background = label->GetBackgroundColour();
    int first = -1, last = -1;
    // Columns are scanned left to right; a column counts as text as soon as any pixel in it
    // differs from the background.
    for (int x = 0; x < shot.GetWidth(); ++x)
      for (int y = 0; y < shot.GetHeight(); ++y)
        if (PixelAt(shot, x, y) != background) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    // A label with no column differing from its background gives the empty span {0, 0}.
    if (first < 0) return {0, 0};
    const int left = label->GetPosition().x;
    // Adding the label's position turns client columns into parent coordinates; the end is one
    // past the last text column.
    return {left + first, left + last + 1};
  }
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(widget)), nullptr, &logical);
  GtkAllocation allocation{};
  gtk_widget_get_allocation(widget, &allocation);
  int x = 0, y = 0;
  gtk_label_get_layout_offsets(GTK_LABEL(widget), &x, &y);
  // The layout offset is taken relative to the widget's allocation, so offsets x 15 and allocation
  // x 10 on a label at parent x 40 give a left end of 45.
  const int left = label->GetPosition().x + (x - allocation.x);
  return {left, left + logical.width};
}

void ExpectPlacements(const wxWindow& parent, const std::vector<Placement>& controls) {
  for (const Placement& c : controls) {
    SCOPED_TRACE(c.what);
    // A null window is reported and skipped, so the remaining controls are still checked.
    if (c.window == nullptr) {
      ADD_FAILURE() << "no window";
      continue;
    }
    EXPECT_EQ(c.window->GetParent(), &parent);
    // An id of 0 skips the id check; a negative size.x likewise skips the size check.
    if (c.id) {
      EXPECT_EQ(c.window->GetId(), c.id);
    }
    EXPECT_EQ(c.window->GetPosition(), c.pos);
    if (c.size.x >= 0) {
      EXPECT_EQ(c.window->GetSize(), c.size);
    }
    EXPECT_EQ(c.window->IsShown(), c.shown);
  }
}

namespace {
struct MessageBoxWatch {
  wxString* title;
  gint64 until;
};

gboolean AnswerMessageBoxIfUp(gpointer data) {
  auto* watch = static_cast<MessageBoxWatch*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* box = nullptr;
  // When several message dialogs are mapped, the last one in GTK's list is the one answered.
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
      box = GTK_WIDGET(w->data);
  g_list_free(windows);
  // Keeps polling every 20 ms until a box is up or the deadline passes.
  if (!box && g_get_monotonic_time() < watch->until) return G_SOURCE_CONTINUE;
  if (box) {
    const gchar* title = gtk_window_get_title(GTK_WINDOW(box));
    *watch->title = wxString::FromUTF8(title ? title : "");
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  }
  // The callback owns the watch and frees it once it stops the timeout.
  delete watch;
  return G_SOURCE_REMOVE;
}
}  // namespace

void AnswerNextMessageBox(wxString* title, int timeoutMs) {
  // GLib's monotonic time is in microseconds, so the default 10000 ms sets a deadline 10,000,000
  // µs ahead; title must stay valid until the callback ends.
  auto* watch = new MessageBoxWatch{title, g_get_monotonic_time() + gint64(timeoutMs) * 1000};
  g_timeout_add(20, AnswerMessageBoxIfUp, watch);
}

namespace {
struct ChooserWatch {
  std::string path;
  bool* answered;
  gint64 until;
  GtkWidget* chooser = nullptr;
};

// First the chooser is given the path; once it holds it (the folder loads in the
// background) its OK is pressed.
gboolean AnswerChooserIfUp(gpointer data) {
  auto* watch = static_cast<ChooserWatch*>(data);
  // Taken once per call, so a call that started before the deadline still gets to try the chooser.
  const bool late = g_get_monotonic_time() >= watch->until;
  // The chooser is searched for, and given the path, only once; later calls just check whether it
  // took the path.
  if (!watch->chooser) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
      if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
        watch->chooser = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (watch->chooser) {
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(watch->chooser);
      // A folder chooser is opened on the folder's parent so the folder itself can be selected
      // there.
      if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) {
        gchar* parent = g_path_get_dirname(watch->path.c_str());
        gtk_file_chooser_set_current_folder(chooser, parent);
        g_free(parent);
      }
      gtk_file_chooser_select_filename(chooser, watch->path.c_str());
    }
  }
  if (watch->chooser) {
    gchar* held = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(watch->chooser));
    const bool holds = held && watch->path == held;
    g_free(held);
    // Polls until the chooser reports exactly the path, since the folder loads in the background.
    if (!holds && !late) return G_SOURCE_CONTINUE;
    *watch->answered = holds;
    gtk_dialog_response(GTK_DIALOG(watch->chooser), holds ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
  } else if (!late) {
    return G_SOURCE_CONTINUE;
  }
  delete watch;
  return G_SOURCE_REMOVE;
}
}  // namespace

void AnswerNextChooser(const std::string& pathBytes, bool* answered, int timeoutMs) {
  *answered = false;
  auto* watch = new ChooserWatch{pathBytes, answered, g_get_monotonic_time() + gint64(timeoutMs) * 1000};
  g_timeout_add(20, AnswerChooserIfUp, watch);
}

}  // namespace guitest
