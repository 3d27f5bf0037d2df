#pragma once
#include <functional>
#include <memory>

#include <wx/wx.h>
#include <wx/timer.h>

#include "platform/ArtNet.h"
#include "whitepoint/DmxDevice.h"
#include "whitepoint/TickSchedule.h"

class ApplyButton;
class DialogPlacement;
class ApplySwitchButton;
class MyCamview;
class MyCheckbox;
class MyPopupNew;
class MySlider;
class MyWBCanvas;
class MyWChanCanvas;
class MyXIcns;
class WPArray;

/// "Calibrate Whitepoint": edits the whitepoints of g_workingLight while the light is
/// driven over DMX and watched through a camera. The launcher fills m_artnetNode and
/// m_dmxDevice before the modal run and reads m_accepted after it.
class Mywpdlg : public wxDialog {
 public:
  /// Window and timer ids.
  enum {
    kCameraPopupId = 300,
    kCameraValueSliderId = 301,
    kCameraValueTextId = 302,
    kTargetKelvinTextId = 303,
    kOkId = 304,
    kCancelId = 305,
    kWpNameTextId = 306,
    kWpKelvinTextId = 307,
    kWpCameraTextId = 308,
    kWpLutTextId = 309,
    kAutoWhitepointId = 386,
    kLiveViewId = 387,
    kCameraTimerId = 388,
    kCameraViewId = 389,
    kDmxOffId = 390,
    kDmxOnId = 391,
    kDmxTimerId = 392,
    kWhitepointListId = 304,
    kChannelListId = 305,
  };
  static constexpr int kCameraSlots = 50;
  static constexpr int kTickMs = 100;

  Mywpdlg(wxWindow* parent, wxWindowID id, const wxString& title,
          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(1000, 880),
          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, const wxString& name = "Calin");
  /// Stops both timers, releases the camera and frees the dialog's Art-Net nodes.
  ~Mywpdlg() override;

  /// Shows the selected whitepoint in the four boxes and the channel list, or hides them.
  void ShowWhitepointFields();
  /// Draws the dialog background.
  void Render(wxDC& dc);

  // Camera (defined with the camera view).
  /// Reads up to attempts frames into the camera view; true when one arrived.
  bool GrabFrame(int attempts);
  /// Mean colour (0..255) of the pick square; also shown in the six value labels.
  /// False when there is no frame or the square holds none of its pixels.
  bool MeasurePick(double& red, double& green, double& blue);

  int m_accepted = 0;
  MyCamview* m_camView = nullptr;
  int m_dmxOutputOn = 0;
  int m_dmxBusy = 0;
  MyCheckbox* m_liveViewCheck = nullptr;
  ApplySwitchButton* m_dmxOnButton = nullptr;
  ApplySwitchButton* m_dmxOffButton = nullptr;
  artnet_node m_artnetNode = nullptr;
  ApplyButton* m_okButton = nullptr;
  ApplyButton* m_cancelButton = nullptr;
  MyPopupNew* m_cameraPopup = nullptr;
  wxTextCtrl* m_cameraValueText = nullptr;
  MySlider* m_cameraValueSlider = nullptr;
  DmxDevice m_dmxDevice;
  wxStaticText* m_targetKelvinLabel = nullptr;
  wxTextCtrl* m_targetKelvinText = nullptr;
  wxStaticText* m_wpNameLabel = nullptr;
  wxStaticText* m_wpKelvinLabel = nullptr;
  wxStaticText* m_wpCameraLabel = nullptr;
  wxStaticText* m_wpLutLabel = nullptr;
  wxStaticText* m_pickLabel = nullptr;
  wxStaticText* m_redCaption = nullptr;
  wxStaticText* m_greenCaption = nullptr;
  wxStaticText* m_blueCaption = nullptr;
  wxStaticText* m_redValue = nullptr;
  wxStaticText* m_greenValue = nullptr;
  wxStaticText* m_blueValue = nullptr;
  wxStaticText* m_hueValue = nullptr;
  wxStaticText* m_saturationValue = nullptr;
  wxStaticText* m_valueValue = nullptr;
  wxStaticText* m_hueCaption = nullptr;
  wxStaticText* m_saturationCaption = nullptr;
  wxStaticText* m_valueCaption = nullptr;
  wxTextCtrl* m_wpKelvinText = nullptr;
  wxTextCtrl* m_wpCameraText = nullptr;
  wxTextCtrl* m_wpNameText = nullptr;
  wxTextCtrl* m_wpLutText = nullptr;
  MyXIcns* m_autoWhitepointButton = nullptr;
  MyWBCanvas* m_wpList = nullptr;
  MyWChanCanvas* m_channelList = nullptr;
  wxStaticText* m_cameraSelectLabel = nullptr;
  int m_cameraFound[kCameraSlots] = {};
  int m_cameraCount = 0;
  int m_pickClipped = 0;
  wxTimer* m_cameraTimer = nullptr;
  wxTimer* m_dmxTimer = nullptr;
  /// The launcher's second node: never sends, freed with the dialog so no socket stays bound.
  artnet_node m_artnetSecondNode = nullptr;

 private:
  // Camera (defined with the camera view).
  /// Creates m_camView, id 389, at (10, 20), 640 x 480.
  void CreateCameraView();
  /// Probes the capture indices, fills the camera popup and opens the first camera found.
  void ProbeCameras();
  /// Closes the camera view's capture.
  void ReleaseCamera();
  void OnCameraSelect(wxCommandEvent& event);
  void OnPickChanged(wxCommandEvent& event);
  void OnCameraTimer(wxTimerEvent& event);
  // Automatic whitepoint search (defined on its own).
  void OnAutoWhitepoint(wxCommandEvent& event);

  wxStaticText* AddLabel(const wxString& text, wxPoint pos);
  wxTextCtrl* AddField(int id, wxPoint pos, wxSize size);
  /// The selected whitepoint of g_workingLight, or null.
  WPArray* SelectedWhitepoint() const;
  /// Applies edit to the selected whitepoint, if any, and redraws the list.
  void EditSelectedWhitepoint(const std::function<void(WPArray&)>& edit);
  /// OK's and Cancel's steps: the flag, the camera released, both timers stopped.
  void Finish(int accepted);

  void OnPaint(wxPaintEvent& event);
  std::unique_ptr<DialogPlacement> m_placement;  // OK and Cancel follow the client size
  void OnCameraValueText(wxCommandEvent& event);
  void OnWpNameText(wxCommandEvent& event);
  void OnWpKelvinText(wxCommandEvent& event);
  void OnWpCameraText(wxCommandEvent& event);
  void OnWpLutText(wxCommandEvent& event);
  void OnLiveView(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnDmxOn(wxCommandEvent& event);
  void OnDmxOff(wxCommandEvent& event);
  void OnDmxTimer(wxTimerEvent& event);
  /// Runs the DMX timer as a one-shot re-armed to deadlines 100 ms apart.
  void StartDmxTicks();
  void StopDmxTicks();
  void OnWhitepointChanged(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  bool m_finished = false;  // OK or Cancel ran; the close that follows is theirs
  TickSchedule m_dmxSchedule{std::chrono::milliseconds(kTickMs)};
  bool m_dmxTicking = false;  // the DMX timer re-arms itself at each tick

  wxDECLARE_EVENT_TABLE();
};
