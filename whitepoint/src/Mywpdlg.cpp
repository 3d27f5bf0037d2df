/*
 * Builds and runs the whitepoint dialog: a camera view with its camera selector, value slider and
 * live-view switch, the selected whitepoint's text fields, the DMX on/off switches, pick readouts
 * in RGB and HSV, a whitepoint list, a channel-level list, and OK and Cancel. Choosing a
 * whitepoint in the list raises a change event; ShowWhitepointFields then fills the fields and
 * points the channel list at that whitepoint. Typing in a field writes straight into that
 * whitepoint of g_workingLight. Two timers drive the live camera view and the DMX output. Finish
 * stops both and releases the camera, and it runs once per close whether it comes from OK, Cancel
 * or the close box.
 */
#include <wx/wx.h>

#include "whitepoint/Mywpdlg.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "settings/Settings.h"
#include "model/CurrentSet.h"
#include "model/Number.h"
#include "whitepoint/MyWBCanvas.h"
#include "whitepoint/MyWChanCanvas.h"
#include "widgets/FocusRing.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/DialogKeys.h"
#include "widgets/DialogPlacement.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyPopup.h"
#include "widgets/MySlider.h"
#include "widgets/MyXIcns.h"
#include "widgets/ProgramFont.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"

wxBEGIN_EVENT_TABLE(Mywpdlg, wxDialog)
  EVT_PAINT(Mywpdlg::OnPaint)
  EVT_COMBOBOX(Mywpdlg::kCameraPopupId, Mywpdlg::OnCameraSelect)
  EVT_TEXT(Mywpdlg::kCameraValueTextId, Mywpdlg::OnCameraValueText)
  EVT_TEXT(Mywpdlg::kWpNameTextId, Mywpdlg::OnWpNameText)
  EVT_TEXT(Mywpdlg::kWpKelvinTextId, Mywpdlg::OnWpKelvinText)
  EVT_TEXT(Mywpdlg::kWpCameraTextId, Mywpdlg::OnWpCameraText)
  EVT_TEXT(Mywpdlg::kWpLutTextId, Mywpdlg::OnWpLutText)
  EVT_BUTTON(Mywpdlg::kAutoWhitepointId, Mywpdlg::OnAutoWhitepoint)
  EVT_BUTTON(Mywpdlg::kLiveViewId, Mywpdlg::OnLiveView)
  EVT_BUTTON(Mywpdlg::kCancelId, Mywpdlg::OnCancel)
  EVT_BUTTON(Mywpdlg::kOkId, Mywpdlg::OnOK)
  EVT_BUTTON(Mywpdlg::kCameraViewId, Mywpdlg::OnPickChanged)
  EVT_BUTTON(Mywpdlg::kDmxOnId, Mywpdlg::OnDmxOn)
  EVT_BUTTON(Mywpdlg::kDmxOffId, Mywpdlg::OnDmxOff)
  EVT_TIMER(Mywpdlg::kCameraTimerId, Mywpdlg::OnCameraTimer)
  EVT_TIMER(Mywpdlg::kDmxTimerId, Mywpdlg::OnDmxTimer)
  wx__DECLARE_EVT1(EVT_WHITEPOINT_CHANGED, Mywpdlg::kWhitepointListId,
                   wxCommandEventHandler(Mywpdlg::OnWhitepointChanged))
  EVT_CLOSE(Mywpdlg::OnClose)
wxEND_EVENT_TABLE()

Mywpdlg::Mywpdlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name) {
  // Both timers are created with new and owned by this dialog; the destructor stops and deletes
  // them.
  m_cameraTimer = new wxTimer(this, kCameraTimerId);
  m_dmxTimer = new wxTimer(this, kDmxTimerId);
  // DMX output starts off: only StartDmxTicks arms this timer, and the switch showing the off
  // state is the visible one.
  m_dmxTimer->Stop();

  ApplyTextFieldStyle();  // the fields are 15 pixels high

  // Created before the camera popup and ProbeCameras, because probing opens the first found camera
  // through m_camView's capture and grabs a frame into it.
  CreateCameraView();
  m_cameraSelectLabel = AddLabel("Camera Select", wxPoint(10, 2));
  // This single "none" entry stays only if no camera opens; ProbeCameras replaces the list when
  // one or more are found.
  const wxString noCamera[] = {"none"};
  m_cameraPopup = new MyPopupNew(this, kCameraPopupId, Skin(g_skinPopupButton), 0, 8, 1,
                                 noCamera, wxPoint(100, 2), wxSize(100, 15));
  m_cameraPopup->SetFont(ProgramFont(7));
  m_cameraPopup->SetForegroundColour(g_colourInputFg);
  m_cameraPopup->SetBackgroundColour(g_colourInputBg);
  m_cameraPopup->SetFgColour(g_colourInputFg);
  m_cameraPopup->SetBgColour(g_colourInputBg);
  m_cameraPopup->SetSelColour(g_colourInputSel);
  m_cameraPopup->SetSelection(0);

  m_cameraValueText = AddField(kCameraValueTextId, wxPoint(220, 2), wxSize(48, 15));
  m_cameraValueSlider = new MySlider(this, kCameraValueSliderId, wxPoint(270, 2),
                                     wxSize(150, 15), wxBORDER_NONE, "button");
  // The slider shares its value with m_cameraValueText; OnCameraValueText copies the parsed text
  // into m_value. The bar colour matches the channel list's level bars.
  m_cameraValueSlider->m_buddyText = m_cameraValueText;
  m_cameraValueSlider->m_min = 0;
  m_cameraValueSlider->m_range = 10;
  m_cameraValueSlider->m_style = 1;
  m_cameraValueSlider->m_barRed = 60;
  m_cameraValueSlider->m_barGreen = 110;
  m_cameraValueSlider->m_barBlue = 60;
  m_cameraValueSlider->SetBackgroundColour(g_colourInputBg);

  m_targetKelvinLabel = AddLabel("Target Kelvin", wxPoint(10, 510));
  m_targetKelvinText = AddField(kTargetKelvinTextId, wxPoint(100, 510), wxSize(120, 15));
  m_wpNameLabel = AddLabel("WP Name", wxPoint(10, 530));
  m_wpNameText = AddField(kWpNameTextId, wxPoint(100, 530), wxSize(200, 15));
  m_wpKelvinLabel = AddLabel("WP Kelvin", wxPoint(10, 547));
  m_wpKelvinText = AddField(kWpKelvinTextId, wxPoint(100, 547), wxSize(200, 15));
  m_wpCameraLabel = AddLabel("WP Camera", wxPoint(10, 564));
  m_wpCameraText = AddField(kWpCameraTextId, wxPoint(100, 564), wxSize(200, 15));
  m_wpLutLabel = AddLabel("WP Lut", wxPoint(10, 581));
  m_wpLutText = AddField(kWpLutTextId, wxPoint(100, 581), wxSize(200, 15));

  m_autoWhitepointButton = new MyXIcns(this, kAutoWhitepointId, Skin(g_skinPlus),
                                       "Auto Whitepoint", wxPoint(450, 510), wxSize(200, 15));
  m_autoWhitepointButton->SetForegroundColour(g_colourInputFg);
  m_autoWhitepointButton->SetBackgroundColour(g_colourInputBg);
  m_liveViewCheck = new MyCheckbox(this, kLiveViewId, Skin(g_skinPlus), "Live View",
                                   wxPoint(420, 2), wxSize(200, 15));
  m_liveViewCheck->SetForegroundColour(g_colourInputFg);
  m_liveViewCheck->SetBackgroundColour(g_colourInputBg);
  // Live view starts off; OnLiveView treats 0 as off and anything else as on.
  m_liveViewCheck->m_state = 0;

  // Both DMX switches sit at the same place and exactly one is shown at a time. OnDmxOn and
  // OnDmxOff swap them, so this one is visible at start.
  m_dmxOnButton = new ApplySwitchButton(this, kDmxOnId, Skin(g_skinDmxOff), Skin(g_skinDmxOffMo),
                                        wxPoint(380, 510), wxSize(56, 22));
  m_dmxOnButton->SetBackgroundColour(g_colourElement1Bg);
  m_dmxOnButton->Show();
  m_dmxOffButton = new ApplySwitchButton(this, kDmxOffId, Skin(g_skinDmxOn), Skin(g_skinDmxOnMo),
                                         wxPoint(380, 510), wxSize(56, 22));
  m_dmxOffButton->SetBackgroundColour(g_colourElement1Bg);
  m_dmxOffButton->Hide();

  m_pickLabel = AddLabel("Pick:", wxPoint(450, 530));
  m_redCaption = AddLabel("r", wxPoint(530, 550));
  m_greenCaption = AddLabel("g", wxPoint(530, 567));
  m_blueCaption = AddLabel("b", wxPoint(530, 584));
  m_redValue = AddLabel("r", wxPoint(550, 550));
  m_greenValue = AddLabel("g", wxPoint(550, 567));
  m_blueValue = AddLabel("b", wxPoint(550, 584));
  m_hueCaption = AddLabel("h", wxPoint(530, 610));
  m_saturationCaption = AddLabel("s", wxPoint(530, 627));
  m_valueCaption = AddLabel("v", wxPoint(530, 644));
  m_hueValue = AddLabel("h", wxPoint(550, 610));
  m_saturationValue = AddLabel("s", wxPoint(550, 627));
  m_valueValue = AddLabel("v", wxPoint(550, 644));

  // ProbeCameras needs m_cameraPopup and m_camView to exist already.
  ProbeCameras();

  // ShowWhitepointFields uses m_channelList without a null check, so both lists must exist before
  // the last step of the constructor.
  m_wpList = new MyWBCanvas(this, kWhitepointListId, wxPoint(660, 510), wxSize(300, 300),
                            wxBORDER_NONE);
  // One scroll unit per pixel in each direction, so the lists' scroll positions are pixel
  // positions.
  m_wpList->SetScrollRate(1, 1);
  m_channelList = new MyWChanCanvas(this, kChannelListId, wxPoint(660, 20), wxSize(300, 480),
                                    wxBORDER_NONE);
  m_channelList->SetScrollRate(1, 1);

  m_okButton = new ApplyButton(this, kOkId, Skin(g_skinButOk), Skin(g_skinButOkMo), 0,
                               wxDefaultPosition, SkinButtonSize(g_skinButOk), wxBORDER_NONE);
  m_okButton->SetBackgroundColour(g_colourTitleBar);
  m_cancelButton = new ApplyButton(this, kCancelId, Skin(g_skinButCancel),
                                   Skin(g_skinButCancelMo), 0, wxDefaultPosition,
                                   SkinButtonSize(g_skinButCancel), wxBORDER_NONE);
  m_cancelButton->SetBackgroundColour(g_colourTitleBar);
  m_placement = std::make_unique<DialogPlacement>(this);
  m_placement->Anchor(m_okButton, 50, 38);
  m_placement->Anchor(m_cancelButton, 90, 38);
  TakeDialogKeys(*this, m_okButton, m_cancelButton);
  // The keyboard reads the dialog as the eye does: the bar above the camera view left to
  // right, the rows below it, the lists on the right, then Cancel and OK.
  m_liveViewCheck->MoveAfterInTabOrder(m_cameraValueSlider);
  m_dmxOnButton->MoveAfterInTabOrder(m_targetKelvinText);
  m_dmxOffButton->MoveAfterInTabOrder(m_dmxOnButton);
  m_autoWhitepointButton->MoveAfterInTabOrder(m_dmxOffButton);
  m_channelList->MoveBeforeInTabOrder(m_wpList);
  m_cancelButton->MoveBeforeInTabOrder(m_okButton);

  LabelFields(this, {{m_cameraPopup, m_cameraSelectLabel},
                     {m_targetKelvinText, m_targetKelvinLabel},
                     {m_wpNameText, m_wpNameLabel},
                     {m_wpKelvinText, m_wpKelvinLabel},
                     {m_wpCameraText, m_wpCameraLabel},
                     {m_wpLutText, m_wpLutLabel}});
  // The camera value has no label of its own; the switch shows what is, not what it does.
  NameField(m_cameraValueText, "Camera Value");
  NameField(m_cameraValueSlider, "Camera Value");
  SetAccessibleName(m_wpList, "Whitepoints");
  NameList(m_channelList, "Channel Levels");
  SetAccessibleName(m_dmxOnButton, "Switch DMX Output On");
  SetAccessibleName(m_dmxOffButton, "Switch DMX Output Off");

  // There is no selection yet at this point, so this hides the whitepoint fields and the channel
  // list until a whitepoint is chosen.
  ShowWhitepointFields();
}

Mywpdlg::~Mywpdlg() {
  // Both timers are stopped before the camera is released and the Art-Net nodes are destroyed, so
  // no tick starts during teardown.
  m_cameraTimer->Stop();
  StopDmxTicks();
  ReleaseCamera();
  // Each Art-Net node is destroyed only if it was created; the second node goes before the primary
  // one.
  if (m_artnetSecondNode) artnet_destroy(m_artnetSecondNode);
  if (m_artnetNode) artnet_destroy(m_artnetNode);
  delete m_cameraTimer;
  delete m_dmxTimer;
}

wxStaticText* Mywpdlg::AddLabel(const wxString& text, wxPoint pos) {
  auto* label = new wxStaticText(this, wxID_ANY, text, pos, wxDefaultSize, wxBORDER_NONE);
  label->SetFont(ProgramFont(8));
  // The label is fitted after its font is set, so its size follows the 8-point text.
  FitLabelToText(label);
  label->SetForegroundColour(g_colourWindowFg);
  label->SetBackgroundColour(g_colourWindowBg);
  return label;
}

wxTextCtrl* Mywpdlg::AddField(int id, wxPoint pos, wxSize size) {
  auto* field = new wxTextCtrl(this, id, wxEmptyString, pos, size,
                               wxBORDER_NONE | wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
  field->SetFont(ProgramFont(8));
  field->SetForegroundColour(g_colourInputFg);
  field->SetBackgroundColour(g_colourInputBg);
  ShowTextBoxFocus(field, g_colourInputBg);
  return field;
}

WPArray* Mywpdlg::SelectedWhitepoint() const {
  // Returns null when there is no list, when nothing is selected (-1), or when the selection is
  // past the end. For example, selection 3 with three whitepoints gives null. The returned pointer
  // stays valid only while the vector holds that element.
  const int s = m_wpList ? m_wpList->m_selection : -1;
  if (s < 0 || s >= static_cast<int>(g_workingLight.whitepoints.size())) return nullptr;
  return g_workingLight.whitepoints[s].get();
}

void Mywpdlg::ShowWhitepointFields() {
  const WPArray* wp = SelectedWhitepoint();
  if (wp == nullptr) {
    for (wxTextCtrl* box : {m_wpNameText, m_wpKelvinText, m_wpCameraText, m_wpLutText})
      box->Hide();
    m_channelList->Hide();
    // With no whitepoint the channel list drops its chosen row as well, so it paints and describes
    // no row when it is shown again.
    m_channelList->m_currentRow = -1;
    return;
  }
  // Each box's text event writes the value straight back into the whitepoint.
  m_wpKelvinText->SetValue(FormatFixedWx(wp->kelvin));
  m_wpCameraText->SetValue(wp->camera);
  m_wpNameText->SetValue(wp->name);
  m_wpLutText->SetValue(wp->lut);
  for (wxTextCtrl* box : {m_wpNameText, m_wpKelvinText, m_wpCameraText, m_wpLutText})
    box->Show();
  // The channel list reads levels through this index; SelectedWhitepoint has just confirmed that
  // it is in range.
  m_channelList->m_whitepointIndex = m_wpList->m_selection;
  m_channelList->Show();
  m_channelList->Refresh();
}

void Mywpdlg::OnWhitepointChanged(wxCommandEvent&) { ShowWhitepointFields(); }

// The edit runs only when a whitepoint is selected. The whitepoint list is repainted afterwards so
// that it reflects the change.
void Mywpdlg::EditSelectedWhitepoint(const std::function<void(WPArray&)>& edit) {
  if (WPArray* wp = SelectedWhitepoint()) {
    edit(*wp);
    m_wpList->Refresh();
  }
}

void Mywpdlg::OnWpNameText(wxCommandEvent&) {
  EditSelectedWhitepoint([this](WPArray& wp) { wp.name = m_wpNameText->GetValue(); });
}

void Mywpdlg::OnWpKelvinText(wxCommandEvent&) {
  // Text that starts with no number keeps the Kelvin it had.
  EditSelectedWhitepoint(
      [this](WPArray& wp) { ParseLeadingNumber(m_wpKelvinText->GetValue(), wp.kelvin); });
}

void Mywpdlg::OnWpCameraText(wxCommandEvent&) {
  EditSelectedWhitepoint([this](WPArray& wp) { wp.camera = m_wpCameraText->GetValue(); });
}

void Mywpdlg::OnWpLutText(wxCommandEvent&) {
  EditSelectedWhitepoint([this](WPArray& wp) { wp.lut = m_wpLutText->GetValue(); });
}

void Mywpdlg::OnCameraValueText(wxCommandEvent&) {
  // Text with no leading number leaves the slider's value as it was. A fresh frame is then grabbed
  // into the view.
  ParseLeadingNumber(m_cameraValueText->GetValue(), m_cameraValueSlider->m_value);
  m_cameraValueSlider->Refresh();
  GrabFrame(1);
}

void Mywpdlg::OnLiveView(wxCommandEvent&) {
  // Three cases: if live view is on, it is turned off. If it is off and a frame arrives, it is
  // turned on and repeats every kTickMs. If it is off and no frame can be read, for instance with
  // no open camera, it stays off.
  if (m_liveViewCheck->m_state != 0) {
    m_liveViewCheck->m_state = 0;
    m_cameraTimer->Stop();
  } else if (GrabFrame(1)) {
    m_liveViewCheck->m_state = 1;
    m_cameraTimer->Start(kTickMs, wxTIMER_CONTINUOUS);
  } else {
    m_liveViewCheck->m_state = 0;
    m_cameraTimer->Stop();
  }
  m_liveViewCheck->Refresh();
}

void Mywpdlg::OnDmxOn(wxCommandEvent&) {
  // Clearing m_dmxBusy lets OnDmxTimer send. m_dmxOutputOn is kept so that OnAutoWhitepoint can
  // restart the ticks after its search.
  m_dmxBusy = 0;
  StartDmxTicks();
  m_dmxOnButton->Hide();
  m_dmxOffButton->Show();
  m_dmxOutputOn = 1;
}

void Mywpdlg::OnDmxOff(wxCommandEvent&) {
  // Setting m_dmxBusy makes any tick still queued return without sending.
  m_dmxBusy = 1;
  StopDmxTicks();
  m_dmxOnButton->Show();
  m_dmxOffButton->Hide();
  m_dmxOutputOn = 0;
}

void Mywpdlg::Finish(int accepted) {
  // m_finished tells OnClose that this run has already ended, so the camera and timers are not
  // shut down twice.
  m_accepted = accepted;
  ReleaseCamera();
  m_cameraTimer->Stop();
  StopDmxTicks();
  m_finished = true;
}

void Mywpdlg::OnOK(wxCommandEvent&) {
  Finish(1);
  // Forces the close; the close event still reaches OnClose, which sees m_finished.
  Close(true);
}

void Mywpdlg::OnCancel(wxCommandEvent&) {
  Finish(0);
  Close(true);
}

void Mywpdlg::OnClose(wxCloseEvent& event) {
  // The close box ends the run as Cancel does, so nothing keeps driving the light.
  if (!m_finished) Finish(0);
  // Cleared so that a later close of this same dialog runs Finish again.
  m_finished = false;
  event.Skip();
}

void Mywpdlg::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg, wxBRUSHSTYLE_SOLID));
  dc.Clear();
  const wxSize size = dc.GetSize();
  dc.SetBrush(wxBrush(g_colourTitleBar, wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(g_colourTitleBar, 1, wxPENSTYLE_SOLID));
  // Draws a title-bar-coloured patch in the bottom-right corner. The 120×60 rectangle starts 100
  // px left of the right edge and 30 px above the bottom, so it overhangs both edges and only its
  // top-left corner shows rounded. For example, a 1000×700 bitmap gets a rectangle from (900,670)
  // to (1020,730).
  dc.DrawRoundedRectangle(size.x - 100, size.y - 30, 120, 60, 10);
}

void Mywpdlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize client = GetClientSize();
  // An empty client area has nothing to draw, and a bitmap with a zero side would not be valid.
  if (client.x <= 0 || client.y <= 0) return;
  wxBitmap bitmap(client);
  {
    wxMemoryDC memory(bitmap);
    Render(memory);
  }
  // Drawn with no mask, since the whole bitmap is opaque.
  dc.DrawBitmap(bitmap, 0, 0, false);
}
