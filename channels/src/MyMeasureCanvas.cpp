/*
 * Builds the header of the measure page, a scrolled canvas that edits the fixture returned by
 * CurrentLight(), and wires its widgets to that fixture. Create makes a comment field, two
 * sliders, a light-type popup and two buttons, and places them through MeasureHeaderPositions. The
 * buttons start off screen until LayoutRows moves them. RefreshHeader copies a sIBLLamp into the
 * widgets. Each On* handler here copies one widget's value back into CurrentLight(), so the
 * widgets and the fixture are changed in both directions through these methods alone. Events reach
 * the handlers through fixed ids in the event table.
 */
#include <wx/wx.h>
#include "channels/MyMeasureCanvas.h"

#include "settings/Settings.h"
#include "channels/MeasurePageLayout.h"
#include "model/CurrentSet.h"
#include "widgets/FocusRing.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"
#include "widgets/ProgramFont.h"

namespace {

// A fixture's light type is an index into this list: OnLightType stores the popup's selection, and
// RefreshHeader shows ItemText of the stored index. Its five items match the count of 5 passed to
// the popup in Create.
const wxString kLightTypes[] = {"None", "Mono", "BiColor", "RGB", "HSV"};
// Used as the selection colour of the light-type popup.
const wxColour kHoverText(240, 150, 20);

// Gives both header sliders one look. The fields are written straight after construction, so
// m_value 1.0, m_min 0 and m_range 10 hold whatever the constructor set them to.
MySliderNew* MakeHeaderSlider(wxWindow* page, wxWindowID id, wxPoint at) {
  auto* slider = new MySliderNew(page, id, wxNullBitmap, 1.0, 50, at,
                                 wxSize(320, 15), wxBORDER_NONE, wxDefaultValidator, "button");
  slider->SetBackgroundColour(g_colourInputBg);
  slider->FitBoxText(true);  // "%f" does not fit the 50-pixel box
  slider->m_value = 1.0;
  slider->m_min = 0;
  slider->m_range = 10;
  slider->m_style = 0;
  slider->m_barRed = 60;
  slider->m_barGreen = 110;
  slider->m_barBlue = 60;
  return slider;
}

}  // namespace

// Needs the default constructor, which builds a page without children; AdjustScrollbars checks for
// that page before placing widgets.
wxIMPLEMENT_DYNAMIC_CLASS(MyMeasureCanvas, wxScrolledWindow);

// Every row widget of one kind shares a single id here, so the row handlers find their row with
// RowOfSender. The DMX channel field has no entry because it stores through its own commit
// callback.
wxBEGIN_EVENT_TABLE(MyMeasureCanvas, wxScrolledWindow)
  EVT_PAINT(MyMeasureCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyMeasureCanvas::OnMouse)
  EVT_COMBOBOX(MyMeasureCanvas::kChannelTypeId, MyMeasureCanvas::OnChannelType)
  EVT_COMBOBOX(MyMeasureCanvas::kChannelNameId, MyMeasureCanvas::OnChannelName)
  EVT_COMBOBOX(MyMeasureCanvas::kLightTypeId, MyMeasureCanvas::OnLightType)
  EVT_TEXT(MyMeasureCanvas::kCommentId, MyMeasureCanvas::OnComment)
  EVT_COMMAND(MyMeasureCanvas::kMeasureDistanceId, EVT_SLIDER_CHANGED,
              MyMeasureCanvas::OnMeasureDistance)
  EVT_COMMAND(MyMeasureCanvas::kBurnTimeId, EVT_SLIDER_CHANGED, MyMeasureCanvas::OnBurntime)
  EVT_COMMAND(MyMeasureCanvas::kChannelValueId, EVT_SLIDER_CHANGED,
              MyMeasureCanvas::OnChannelValue)
  EVT_BUTTON(MyMeasureCanvas::kCalibrateChannelId, MyMeasureCanvas::OnCalibrateChannel)
  EVT_BUTTON(MyMeasureCanvas::kDeleteChannelId, MyMeasureCanvas::OnDeleteChannel)
  EVT_BUTTON(MyMeasureCanvas::kAddChannelId, MyMeasureCanvas::OnAddChannel)
  EVT_BUTTON(MyMeasureCanvas::kEditWhitepointId, MyMeasureCanvas::OnCalibrateWhitepoint)
  EVT_BUTTON(MyMeasureCanvas::kColorButtonId, MyMeasureCanvas::OnColorButton)
wxEND_EVENT_TABLE()

MyMeasureCanvas::MyMeasureCanvas() = default;

// All set-up is done in Create.
MyMeasureCanvas::MyMeasureCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Create(parent, id, pos, size, style);
}

// Returns false only when the underlying window cannot be created, and then it makes no children.
bool MyMeasureCanvas::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style) {
  if (!wxScrolledWindow::Create(parent, id, pos, size, style, "test canvas")) return false;
  // -1 means no row is under the pointer, so OnMouse treats the first row it hits as a new row.
  m_currentRow = -1;
  ApplyTextFieldStyle();  // the 15-pixel text fields of the header and the rows
  // Positions for an unscrolled page; LayoutRows moves every widget again for the current scroll
  // origin.
  const HeaderWidgetPositions header = MeasureHeaderPositions(wxPoint(0, 0));

  m_commentText = new wxTextCtrl(this, kCommentId, wxEmptyString, header.commentText,
                                 wxSize(320, 15), wxBORDER_NONE, wxDefaultValidator, "text");
  m_commentText->SetFont(ProgramFont());
  m_commentText->SetForegroundColour(g_colourInputFg);
  m_commentText->SetBackgroundColour(g_colourInputBg);
  ShowTextBoxFocus(m_commentText, g_colourInputBg);

  m_measureDistanceSlider =
      MakeHeaderSlider(this, kMeasureDistanceId, header.measureDistanceSlider);
  m_burnTimeSlider = MakeHeaderSlider(this, kBurnTimeId, header.burnTimeSlider);

  // The count of 5 matches kLightTypes.
  m_lightTypePopup = new MyPopup(this, kLightTypeId, wxNullBitmap, 1, 8, 5, kLightTypes,
                                 header.lightTypePopup, wxSize(320, 15), wxBORDER_NONE | wxBU_LEFT);
  m_lightTypePopup->SetWindowStyle(wxBU_LEFT);
  m_lightTypePopup->SetFgColour(g_colourInputFg);
  m_lightTypePopup->SetBgColour(g_colourInputBg);
  m_lightTypePopup->SetSelColour(kHoverText);
  // Emptied without a text event: building the page must not write the fixture's type.
  m_lightTypePopup->m_text->ChangeValue(wxEmptyString);

  // Created off screen and placed by LayoutRows below the last channel row.
  m_addChannelButton = new ApplyButton(this, kAddChannelId, Skin(g_skinPlus), Skin(g_skinPlusMo),
                                       0, wxPoint(-200, -200), wxSize(15, 15), wxBORDER_NONE);
  m_addChannelButton->SetForegroundColour(g_colourInputFg);
  m_addChannelButton->SetBackgroundColour(g_colourInputBg);
  m_editWhitepointButton =
      new ApplyButton(this, kEditWhitepointId, Skin(g_skinCalibrate), Skin(g_skinCalibrateMo), 0,
                      wxPoint(-200, -200), wxSize(15, 15), wxBORDER_NONE);
  m_editWhitepointButton->SetForegroundColour(g_colourInputFg);
  m_editWhitepointButton->SetBackgroundColour(g_colourInputBg);
  // Both stand on the page's painted bars.
  m_addChannelButton->SetRingSurround(g_colourElement1Bg);
  m_editWhitepointButton->SetRingSurround(g_colourElement1Bg);
  m_editWhitepointButton->MoveBeforeInTabOrder(m_addChannelButton);  // it stands above

  // Their labels are painted on the page.
  NameField(m_commentText, "Comment");
  NameField(m_measureDistanceSlider, "Measure Distance");
  NameField(m_burnTimeSlider, "Burntime");
  NameField(m_lightTypePopup, "LightType");
  // The buttons show a glyph: named for what they do.
  SetAccessibleName(m_addChannelButton, "Add Channel");
  SetAccessibleName(m_editWhitepointButton, "Edit Whitepoint");

  // Moves the header widgets to their layout positions, along with the whitepoint button and the
  // Add Channel button below any rows. Render later resets the virtual size from the channel
  // count.
  LayoutRows();
  SetScrollRate(10, 10);
  SetVirtualSize(size);
  return true;
}

MyMeasureCanvas::~MyMeasureCanvas() = default;

// The comment uses ChangeValue, so no EVT_TEXT is sent and OnComment does not write the value
// straight back. The popup's selection and its shown text are both set, because its text does not
// follow m_selection on its own.
void MyMeasureCanvas::RefreshHeader(const sIBLLamp& light) {
  m_commentText->ChangeValue(light.comment);
  m_lightTypePopup->m_selection = light.type;
  m_lightTypePopup->m_text->SetValue(m_lightTypePopup->ItemText(light.type));
  m_lightTypePopup->Refresh();
  m_measureDistanceSlider->SetValue(light.measureDistance);
  m_burnTimeSlider->SetValue(light.burnTime);
}

// Stores the popup's selection index as the type. Unlike the slider handlers, this handler does
// not repaint.
void MyMeasureCanvas::OnLightType(wxCommandEvent&) {
  CurrentLight().type = m_lightTypePopup->m_selection;
}

// Stores the slider's value and repaints the page.
void MyMeasureCanvas::OnMeasureDistance(wxCommandEvent&) {
  CurrentLight().measureDistance = m_measureDistanceSlider->m_value;
  Refresh();
}

void MyMeasureCanvas::OnComment(wxCommandEvent&) {
  // Kept in the fixture, which the set file carries as its comment line.
  CurrentLight().comment = m_commentText->GetValue();
}

// Stores the slider's value and repaints the page, as OnMeasureDistance does.
void MyMeasureCanvas::OnBurntime(wxCommandEvent&) {
  CurrentLight().burnTime = m_burnTimeSlider->m_value;
  Refresh();
}
