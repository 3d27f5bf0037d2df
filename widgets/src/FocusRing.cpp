#include "widgets/FocusRing.h"

#include <gtk/gtk.h>

#include <vector>

#include <wx/brush.h>
#include <wx/event.h>
#include <wx/pen.h>
#include <wx/toplevel.h>

#include "settings/Settings.h"
#include "widgets/ReadableColour.h"

namespace {
constexpr char kRingClass[] = "lumavar-focus-ring";
constexpr char kProviderKey[] = "lumavar-focus-css";
constexpr char kColourKey[] = "lumavar-focus-colour";

bool TopLevelShowsFocus(GtkWidget* widget) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  return GTK_IS_WINDOW(top) && gtk_window_get_focus_visible(GTK_WINDOW(top));
}

// The ring's rule matches only while the class is on, which a focus that came with the
// keyboard in use puts there, as it does for the controls the program draws.
gboolean OnBoxFocusIn(GtkWidget* widget, GdkEvent*, gpointer) {
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  if (TopLevelShowsFocus(widget))
    gtk_style_context_add_class(style, kRingClass);
  else
    gtk_style_context_remove_class(style, kRingClass);
  return FALSE;
}
}  // namespace

wxColour FocusRingColour(const wxColour& background) {
  // A control made before the interface colours are set has none to be judged against.
  const wxColour preferred = g_colourInputSel.IsOk() ? g_colourInputSel : wxColour(0, 0, 0);
  if (!background.IsOk()) return preferred;
  return ReadableOn(background, preferred, 3.0);
}

namespace {
bool StandsOutFromAll(const wxColour& c, const std::vector<wxColour>& colours) {
  for (const wxColour& other : colours)
    if (ContrastRatio(c, other) < 3.0) return false;
  return true;
}

// The selection colour's nearest darker or lighter shade that stands out from every one of
// colours; an invalid colour when none does.
wxColour ShadeStandingOut(const std::vector<wxColour>& colours) {
  const wxColour start = FocusRingColour(wxColour());
  for (int step = 1; step <= 20; ++step)
    for (const wxColour& end : {wxColour(0, 0, 0), wxColour(255, 255, 255)}) {
      const double t = step / 20.0;
      const auto mix = [t](int a, int b) {
        return static_cast<unsigned char>(a + (b - a) * t + 0.5);
      };
      const wxColour c(mix(start.Red(), end.Red()), mix(start.Green(), end.Green()),
                       mix(start.Blue(), end.Blue()));
      if (StandsOutFromAll(c, colours)) return c;
    }
  return wxColour();
}
}  // namespace

FocusRingColours FocusRingColoursOn(const wxColour& inside, const wxColour& around) {
  return FocusRingColoursOn(inside, std::vector<wxColour>{around});
}

FocusRingColours FocusRingColoursOn(const wxColour& inside, const std::vector<wxColour>& around) {
  std::vector<wxColour> grounds;
  for (const wxColour& c : around)
    if (c.IsOk()) grounds.push_back(c);
  if (!inside.IsOk() || grounds.empty()) {
    const wxColour one = FocusRingColour(inside.IsOk() ? inside : grounds.empty() ? wxColour()
                                                                                  : grounds[0]);
    return {one, one};
  }
  std::vector<wxColour> all = grounds;
  all.push_back(inside);
  // One colour where one does: the usual one, else the nearest of the selection colour's
  // darker and lighter shades.
  const wxColour preferred = FocusRingColour(grounds[0]);
  if (StandsOutFromAll(preferred, all)) return {preferred, preferred};
  const wxColour one = ShadeStandingOut(all);
  if (one.IsOk()) return {one, one};
  // Else each row stands out from its own side: where the control and its ground are far
  // apart no one colour does.
  wxColour outer = preferred;
  if (!StandsOutFromAll(outer, grounds)) {
    const wxColour shade = ShadeStandingOut(grounds);
    if (shade.IsOk()) outer = shade;
  }
  return {outer, FocusRingColour(inside)};
}

wxColour ColourAround(const wxWindow& control) {
  const wxWindow* parent = control.GetParent();
  return parent ? parent->GetBackgroundColour() : control.GetBackgroundColour();
}

bool ShowsFocusRing(const wxWindow& window) {
  if (wxWindow::FindFocus() != &window) return false;
  GtkWidget* widget = window.GetHandle();
  return widget && TopLevelShowsFocus(widget);
}

void DrawFocusRing(wxDC& dc, const wxRect& rect, const wxColour& background) {
  DrawFocusRing(dc, rect, background, background);
}

void DrawFocusRing(wxDC& dc, const wxRect& rect, const wxColour& inside,
                   const wxColour& around) {
  if (inside == around) {
    const wxColour one = FocusRingColour(around);
    DrawFocusRing(dc, rect, FocusRingColours{one, one});
  } else {
    DrawFocusRing(dc, rect, FocusRingColoursOn(inside, around));
  }
}

void DrawFocusRing(wxDC& dc, const wxRect& rect, const wxColour& inside,
                   const std::vector<wxColour>& around) {
  DrawFocusRing(dc, rect, FocusRingColoursOn(inside, around));
}

void DrawFocusRingApart(wxDC& dc, const wxRect& rect, const wxColour& inside,
                        const wxColour& around) {
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(inside, 1));
  wxRect gap = rect;
  gap.Deflate(2);
  if (gap.width > 0 && gap.height > 0) dc.DrawRectangle(gap);
  DrawFocusRing(dc, rect, inside, around);
}

void DrawFocusRing(wxDC& dc, const wxRect& rect, const FocusRingColours& colours) {
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  for (int inset = 0; inset < 2; ++inset) {
    dc.SetPen(wxPen(inset == 0 ? colours.outer : colours.inner, 1));
    wxRect ring = rect;
    ring.Deflate(inset);
    if (ring.width > 0 && ring.height > 0) dc.DrawRectangle(ring);
  }
}


void ShowTextBoxFocus(wxWindow* box, const wxColour& background, const wxColour& around) {
  // A box of many lines takes the focus in the text view inside its scrolled window.
  GtkWidget* widget = box->GetConnectWidget();
  if (!widget) return;
  const bool view = GTK_IS_TEXT_VIEW(widget);
  const char* node = view ? "textview" : "entry";
  const FocusRingColours ring =
      FocusRingColoursOn(background, around.IsOk() ? around : background);
  // Owners set the colours again on every hover change; the style need not follow then.
  const guint key = 1u + (ring.outer.GetRGB() ^ (ring.inner.GetRGB() << 7));
  if (GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), kColourKey)) == key) return;
  g_object_set_data(G_OBJECT(widget), kColourKey, GUINT_TO_POINTER(key));
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  auto* old = static_cast<GtkStyleProvider*>(g_object_get_data(G_OBJECT(widget), kProviderKey));
  if (old)
    gtk_style_context_remove_provider(style, old);
  else
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(OnBoxFocusIn), nullptr);
  // The outer shadow lies over the inner one's outer row. A button draws its focus mark
  // over its face from its outline; where the face and the ground need two colours its
  // one-pixel border takes the outer row and the outline the inner (a button takes no
  // shadow of ours).
  const wxString css =
      GTK_IS_BUTTON(widget)
          ? ring.outer == ring.inner
                ? wxString::Format("button.%s:focus { outline: 2px solid rgb(%d,%d,%d); "
                                   "outline-offset: -2px; }",
                                   kRingClass, ring.inner.Red(), ring.inner.Green(),
                                   ring.inner.Blue())
                : wxString::Format("button.%s:focus { border: 1px solid rgb(%d,%d,%d); "
                                   "outline: 1px solid rgb(%d,%d,%d); outline-offset: -2px; }",
                                   kRingClass, ring.outer.Red(), ring.outer.Green(),
                                   ring.outer.Blue(), ring.inner.Red(), ring.inner.Green(),
                                   ring.inner.Blue())
          : wxString::Format("%s.%s:focus%s { box-shadow: inset 0 0 0 1px rgb(%d,%d,%d), "
                             "inset 0 0 0 2px rgb(%d,%d,%d); }",
                             node, kRingClass, view ? " text" : "", ring.outer.Red(),
                             ring.outer.Green(), ring.outer.Blue(), ring.inner.Red(),
                             ring.inner.Green(), ring.inner.Blue());
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // The widget holds the provider; setting it again releases the one before.
  g_object_set_data_full(G_OBJECT(widget), kProviderKey, provider, g_object_unref);
}

void TakeKeyPresses(wxWindow* control, PressKeys keys, std::function<void()> press) {
  // The ring comes and goes with the focus.
  const auto repaint = [control](wxFocusEvent& event) {
    control->Refresh();
    event.Skip();
  };
  control->Bind(wxEVT_SET_FOCUS, repaint);
  control->Bind(wxEVT_KILL_FOCUS, repaint);
  control->Bind(wxEVT_KEY_DOWN, [keys, press, control](wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const bool returnKey = code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
    const bool acts = code == WXK_SPACE || (keys == PressKeys::SpaceAndReturn && returnKey);
    if (!acts || event.ControlDown() || event.AltDown()) {
      event.Skip();
      return;
    }
    // A key press makes GTK show focus marks from now on; the ring must follow at once.
    control->Refresh();
    press();
  });
}
