#pragma once
#include <wx/wx.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <memory>

#include "app/SettingsFile.h"
#include "widgets/ProgramLabel.h"

class ApplyButton;
class DialogPlacement;
class ApplySwitchButton;
class MyColorButCanvas;
class MyTxtCanvas;

/// The settings dialog: sIBL folders, plug-in folder, Art-Net output and the interface
/// colours. One instance lives for the whole run, hidden between modal runs; it is not
/// refilled before it is shown again, so cancelled edits are still there next time.
/// After a modal run m_accepted says whether OK ended it.
class MyConfigDialog : public wxDialog {
 public:
  // Window ids of the controls.
  static constexpr int kPluginDirFieldId = 301;
  static constexpr int kFolderButtonId = 302;
  static constexpr int kOkId = 304;
  static constexpr int kCancelId = 305;
  static constexpr int kOptionButtonId = 349;
  static constexpr int kSubnetFieldId = 356;
  static constexpr int kUniverseFieldId = 357;
  static constexpr int kArtnetIpFieldId = 358;
  /// Caption, system menu and close box; no wxBORDER_NONE, which would take them away on GTK.
  static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

  MyConfigDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                 const wxString& title = "Lumavar Config",
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(450, 580),
                 long style = kStyle, const wxString& name = "ConfigDialog");
  ~MyConfigDialog() override;

  /// Reads the settings file at path into the settings and this dialog, then refills the
  /// controls. False only when nothing is at the path (nothing changed then); a file
  /// that exists but cannot be read gives true with an empty folder list, after a
  /// message when it was refused for its size.
  bool LoadSettings(const wxString& path);
  /// The same read without a dialog: into the settings and values, which start as
  /// NewValues() for what a new dialog would read.
  static bool ReadSettings(const wxString& path, ConfigDialogValues& values);
  /// What a new dialog holds of its own before a file is read.
  static ConfigDialogValues NewValues();
  /// Takes values read for it as its own and refills the controls.
  void TakeSettings(const ConfigDialogValues& values);
  /// Writes the settings file at path; false when the file could not be put in place.
  bool SaveSettings(const wxString& path);
  /// Runs the dialog modally (through the modal-dialog seam); after OK gives the folder
  /// dialogs the first sIBL folder, takes the plug-in folder into g_pluginDir and writes
  /// the file at path. Returns true when OK ended the run; the caller then repaints.
  bool ShowAndSave(const wxString& path);

  /// Fills every control from the settings and sets m_accepted to 0.
  void TransferSettingsToControls();
  /// Recolours the dialog's own controls from the interface colours.
  void ApplyColours();
  /// Shows the folder and plug-in controls (they are never hidden).
  void ShowOptionControls();
  /// Clears to the window background and draws the panel behind OK and Cancel.
  void Draw(wxDC& dc);

  wxString m_pluginDir;
  int m_accepted = 0;  ///< 1 after OK; 0 after Cancel, the close box and every filling
  MyTxtCanvas* m_folderList = nullptr;
  MyColorButCanvas* m_colourEditor = nullptr;
  wxString m_artnetIp;
  int m_artnetUniverse = 0;
  int m_artnetSubnet = 0;

  ProgramLabel* m_titleLabel = nullptr;
  ApplySwitchButton* m_optionButton = nullptr;
  ProgramLabel* m_folderListLabel = nullptr;   ///< "sIBL Directory:"
  ProgramLabel* m_pluginDirLabel = nullptr;    ///< "Plugin Dir"
  wxTextCtrl* m_pluginDirField = nullptr;
  ApplyButton* m_folderButton = nullptr;
  ProgramLabel* m_artnetIpLabel = nullptr;     ///< "PC IP"
  wxTextCtrl* m_artnetIpField = nullptr;
  ProgramLabel* m_universeLabel = nullptr;     ///< "Universe"
  wxTextCtrl* m_universeField = nullptr;
  ProgramLabel* m_subnetLabel = nullptr;       ///< "Subnet"
  wxTextCtrl* m_subnetField = nullptr;
  ApplyButton* m_okButton = nullptr;
  ApplyButton* m_cancelButton = nullptr;

 private:
  void OnFolderButton(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOptionButton(wxCommandEvent& event);
  void OnArtnetIpText(wxCommandEvent& event);
  void OnArtnetUniverseText(wxCommandEvent& event);
  void OnArtnetSubnetText(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnClose(wxCloseEvent& event);
  /// Ends the modal run, or hides the dialog when it is not running modally.
  void Dismiss(int result);

  ProgramLabel* AddLabel(const wxString& text, wxPoint pos, const wxFont& font);
  wxTextCtrl* AddField(int id, const wxString& text, wxPoint pos, wxSize size);

  std::unique_ptr<DialogPlacement> m_placement;  // OK and Cancel follow the client size

  wxDECLARE_EVENT_TABLE();
};
