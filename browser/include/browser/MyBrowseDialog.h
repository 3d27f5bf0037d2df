#pragma once
#include <wx/wx.h>
#include <wx/bmpbuttn.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

class ApplyButton;
class DialogPlacement;
class MyBrowseCanvas;
class MyElmentCanvas;
class MyPopup;

/// Window ids of the set browser's controls.
enum : int {
  kIdBrowseOk = 300,
  kIdBrowseCancel = 301,
  kIdBrowseFolder = 302,
  kIdBrowseSetList = 303,
  kIdBrowseThumbnail = 304,
  kIdBrowseSearch = 305,
  kIdBrowseElements = 306,
  kIdBrowsePreview = 307,
  kIdBrowseSphereView = 308,
  kIdBrowseFlatView = 309,
  kIdBrowseSite = 310,
};

/// The modal set browser: the sets of one configured folder on the left with a search
/// field, the folder choice at the top right, the selected set's details, its element
/// strip and a preview of the element last clicked. The caller hands in the folders
/// (ShowFolders), sets the colours, runs it modally and takes ChosenSetPath while the
/// dialog still exists.
class MyBrowseDialog : public wxDialog {
 public:
  MyBrowseDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = "Browse");
  ~MyBrowseDialog() override;

  /// The 256 x 128 window of the world map around a location, with its red marker;
  /// empty without a world map.
  static wxBitmap MakeLocationMap(float latitude, float longitude);

  /// Offers folders in the folder choice with the first chosen, and lists the sets
  /// found in it.
  void ShowFolders(const wxArrayString& folders);
  /// The file of the set chosen with OK; empty after any other close or without a
  /// chosen set.
  wxString ChosenSetPath() const;
  /// Colours the dialog; the focus rings of its boxes follow.
  bool SetBackgroundColour(const wxColour& colour) override;

  ApplyButton* m_okButton = nullptr;
  ApplyButton* m_cancelButton = nullptr;
  MyBrowseCanvas* m_setList = nullptr;
  MyPopup* m_folderPopup = nullptr;
  wxTextCtrl* m_searchBox = nullptr;
  MyElmentCanvas* m_elementStrip = nullptr;
  wxBitmapButton* m_previewButton = nullptr;
  wxBitmapButton* m_thumbnailButton = nullptr;
  ApplyButton* m_sphereViewButton = nullptr;
  ApplyButton* m_flatViewButton = nullptr;
  wxStaticText* m_xSizeLabel = nullptr;
  wxStaticText* m_ySizeLabel = nullptr;
  wxStaticText* m_bppLabel = nullptr;
  wxStaticText* m_commentLabel = nullptr;
  wxStaticText* m_authorLabel = nullptr;
  wxStaticText* m_authorValue = nullptr;
  wxStaticText* m_locationLabel = nullptr;
  wxStaticText* m_locationValue = nullptr;
  wxStaticText* m_dateLabel = nullptr;
  wxStaticText* m_dateValue = nullptr;
  wxStaticText* m_nameLabel = nullptr;
  wxStaticText* m_siteLabel = nullptr;
  wxStaticText* m_siteValue = nullptr;
  wxTextCtrl* m_commentBox = nullptr;
  int m_accepted = 0;      ///< 1 after OK; 0 after Cancel or any other close
  int m_elementIndex = 0;  ///< strip index of the element last shown in the preview

 private:
  std::unique_ptr<DialogPlacement> m_placement;  // OK and Cancel follow the client size

  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnSetSelected(wxCommandEvent& event);
  void OnElementSelected(wxCommandEvent& event);
  void OnFolderSelect(wxCommandEvent& event);
  void OnSearchText(wxCommandEvent& event);
  void OnViewSphere(wxCommandEvent& event);
  void OnViewFlat(wxCommandEvent& event);
  void OnPaint(wxPaintEvent& event);
  /// Gives the text boxes rings that stand out from the dialog's colour too.
  void FitRingsToBackground();

  /// Empties the details, the thumbnail, the preview and the element strip.
  void ClearDetails();
  /// Shows a picture on the preview, or nothing for an empty bitmap.
  void ShowPreview(const wxBitmap& bitmap);
  void ShowImageControls(bool show);
  /// Drops the list's thumbnails: the sets outlive the dialog's run, the pictures not.
  void ReleaseThumbnails();
  void Finish(int accepted);

  wxDECLARE_EVENT_TABLE();
};
