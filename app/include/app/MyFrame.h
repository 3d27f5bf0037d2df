#pragma once
#include <wx/wx.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <array>
#include <functional>

#include "app/BuiltOnFirstUse.h"
#include "app/MyColorButCanvas.h"
#include "app/SettingsFile.h"
#include "widgets/ProgramLabel.h"

class ApplyButton;
class BWGLCanvas;
class MyBWCanvas;
class MyConfigDialog;
class MyMeasureCanvas;
class MyXIcns;

// Window ids of the main window's controls and menu items.
enum : int {
  kIdSaveAs = 203,
  kIdSetTab = 204,
  kIdMeasureTab = 205,
  kIdNameText = 220,
  kIdAuthorText = 221,
  kIdLocationText = 222,
  kIdCommentText = 223,
  kIdLinkText = 224,
  kIdIconFileText = 245,
  kIdIconFileButton = 246,
  kIdOpen = 248,
  kIdGenerateIcon = 251,
  kIdNew = 254,
  kIdConfiguration = 257,
  kIdPreviewFileText = 266,
  kIdPreviewFileButton = 267,
  kIdBrowse = 300,
  kIdEditorPage = 1299,
  kIdAbout = wxID_ABOUT,  // 5014
};

/// The program's one top-level window: the 3D view on the left, the set header, the
/// "Set" and "Measure" tabs and one of the two pages on the right.
class MyFrame : public wxFrame {
 public:
  /// Builds the whole window, reading the settings file (or asking for the settings)
  /// before any other child window exists. The frame is not shown.
  explicit MyFrame(const wxString& title);

  /// Returns the current fixture, the set header and the views to an empty fixture.
  /// Refreshes nothing; callers follow it with RefreshFromDocument.
  void ResetDocument();
  /// Shows g_currentSet in the header fields and the pages.
  void RefreshFromDocument();
  /// One Measurement page row per channel of the current fixture, laid out and painted:
  /// what Open and Browse do after a set was read (the reset removed the old rows).
  void AddMeasurementRows();
  /// Moves the header controls to column x, keeping their heights.
  void LayoutHeader(int x);
  /// Reads the settings file; without one, runs the configuration dialog and writes
  /// the file after its OK.
  void LoadSettingsOrConfigure();
  /// Shows the icon of the 3D view (black while there is none) on the icon preview.
  void UpdateIconButton();
  /// Loads path into the 3D view as the fixture's image (kind 0, texture slot 1), its
  /// mask (kind 1, slot 0, inverted) or the set's icon (kind 3, then the icon preview).
  /// False, nothing changed, when the file does not load; reason as LoadFixtureBitmap has it.
  bool LoadFixtureImage(const wxString& path, int kind, wxString* reason = nullptr);
  /// Renders the 128 x 128 icon from the view's image; nothing without an image.
  void RenderIcon();
  /// The pickers' second halves: load the file, then store the chosen file's name and
  /// folder and show the name (the preview is only named). An image, mask or icon that
  /// does not load is reported in one message and changes nothing.
  void ApplyImageFile(const wxString& path);
  void ApplyMaskFile(const wxString& path);
  void ApplyIconFile(const wxString& path);
  void ApplyPreviewFile(const wxString& path);
  /// Replaces the document by the set file at path (folder: its folder) and loads the
  /// side files it names into the 3D view. A file that cannot be read or holds no set
  /// is reported and leaves the document as it was; false then. Remembers nothing and
  /// adds no channel rows.
  bool OpenSet(const wxString& path, const wxString& folder);
  /// What Open and Browse do with the set file the user chose: OpenSet, and when it
  /// opened, remember its path and folder and build the Measurement rows.
  void OpenChosenSet(const wxString& path);

  /// Colours the window; the focus rings of the controls on it follow.
  bool SetBackgroundColour(const wxColour& colour) override;

  /// The inactive tab's background: the mean of the window and input backgrounds.
  static wxColour InactiveTabColour();
  /// "None", "Mono", "BiColor", "RGB", "HSV" for fixture types 0 to 4; empty otherwise.
  static wxString LightTypeName(int type);

  wxString m_currentPath;  ///< set file last opened or saved; Save As writes here
  wxString m_currentDir;   ///< its folder; the side files go here
  bool m_lastSaveFailed = false;  ///< the next Save As asks for a folder
  ProgramLabel* m_headerTitle = nullptr;
  ProgramLabel* m_pageTitle = nullptr;
  ProgramLabel* m_nameLabel = nullptr;
  wxTextCtrl* m_nameText = nullptr;
  wxTextCtrl* m_iconFileText = nullptr;  ///< shown only; typing changes nothing
  ProgramLabel* m_iconFileLabel = nullptr;
  ProgramLabel* m_authorLabel = nullptr;
  wxTextCtrl* m_authorText = nullptr;
  ProgramLabel* m_locationLabel = nullptr;
  wxTextCtrl* m_locationText = nullptr;
  ProgramLabel* m_commentLabel = nullptr;
  wxTextCtrl* m_commentText = nullptr;
  ProgramLabel* m_linkLabel = nullptr;
  wxTextCtrl* m_linkText = nullptr;
  ProgramLabel* m_previewFileLabel = nullptr;
  wxTextCtrl* m_previewFileText = nullptr;  ///< shown only; typing changes nothing
  wxBitmapButton* m_iconButton = nullptr;   ///< 128 x 128 icon preview, no command
  ApplyButton* m_iconFileButton = nullptr;
  ApplyButton* m_previewFileButton = nullptr;
  MyXIcns* m_generateIconButton = nullptr;
  wxButton* m_setTabButton = nullptr;
  wxButton* m_measureTabButton = nullptr;
  /// Hidden at start-up, so built once the window has shown (or when something asks for it
  /// before), as start-up would have built it.
  BuiltOnFirstUse<MyMeasureCanvas> m_measurePage{[this] { return BuildMeasurePage(); }};
  MyBWCanvas* m_editorPage = nullptr;
  /// Built when first shown (at start-up only when there is no settings file), as it
  /// would have been built before the settings were read.
  BuiltOnFirstUse<MyConfigDialog> m_configDialog{[this] { return BuildConfigDialog(); }};
  BWGLCanvas* m_glView = nullptr;
  wxBitmap m_iconBitmap;  ///< the icon preview's picture, 128 x 128, 24 bits
  wxString m_exeDir;      ///< the executable's folder, set when the settings are read

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnNew(wxCommandEvent& event);
  void OnConfiguration(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnNameText(wxCommandEvent& event);
  void OnAuthorText(wxCommandEvent& event);
  void OnLocationText(wxCommandEvent& event);
  void OnCommentText(wxCommandEvent& event);
  void OnLinkText(wxCommandEvent& event);
  void OnLoadPreviewFile(wxCommandEvent& event);
  void OnLoadIconFile(wxCommandEvent& event);
  void OnGenerateIcon(wxCommandEvent& event);
  void OnLoadImageFile(wxCommandEvent& event);
  void OnLoadMaskFile(wxCommandEvent& event);
  void OnGenerateMask(wxCommandEvent& event);
  void OnShowEditorPage(wxCommandEvent& event);
  void OnShowMeasurementPage(wxCommandEvent& event);

  using InterfaceColours = std::array<wxColour, MyColorButCanvas::kSwatchCount>;
  /// The eleven interface colours as they are now.
  static InterfaceColours CurrentColours();
  /// Runs build with the interface colours set to colours, and puts back the present ones.
  static void BuildUnderColours(const InterfaceColours& colours, const std::function<void()>& build);

  void CreateHeaderControls();
  /// Gives the header's controls rings that stand out from the window's colour too.
  void FitRingsToBackground();
  MyConfigDialog* BuildConfigDialog();
  MyMeasureCanvas* BuildMeasurePage();
  void CreateMenus();
  /// Writes the settings file after the configuration dialog's OK; says so when it cannot.
  void SaveAcceptedSettings(const wxString& path);

  // The first-run configuration dialog runs a nested event loop inside the constructor,
  // and the frame gets size events there; layout waits until the children exist.
  bool m_childrenBuilt = false;

  // What the configuration dialog is built from: the eleven interface colours as they
  // were before the settings were read, and what was read for it.
  InterfaceColours m_coloursBeforeSettings;
  ConfigDialogValues m_settingsRead;
  bool m_settingsWereRead = false;
  // What the Measurement page is built from: the colours once the settings were read, as
  // when the other children were built, and whether the frame has laid its pages out.
  InterfaceColours m_coloursOfChildren;
  bool m_pagesLaidOut = false;
  bool m_measurePageQueued = false;  ///< its building waits for the first paint

  wxDECLARE_EVENT_TABLE();
};
