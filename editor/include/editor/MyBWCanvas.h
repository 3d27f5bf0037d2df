#pragma once
#include <wx/wx.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include "model/MeshArray.h"
#include "imageloader/FreeImageHeader.h"
#include "widgets/ProgramLabel.h"

class ApplyButton;
class BWGLCanvas;
class MyColorButton;
class MyPopup;
class MySliderNew;
class MyXIcns;
class sIBLLamp;

/// The fixture editor page of the "Set" tab: a fixed grid of fields that edit the
/// current fixture of g_currentSet in place, beside the 3D view it repaints.
/// The page holds no fixture data; FillFromLight copies the fixture into the fields.
class MyBWCanvas : public wxScrolledWindow {
 public:
  /// A page without controls, for the class-information factory only.
  MyBWCanvas() = default;
  /// glView may be null: the commands that need the view then change nothing of it.
  MyBWCanvas(wxWindow* parent, BWGLCanvas* glView, wxWindowID id,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = 0);

  /// Copies the current fixture into every control of the page.
  void FillFromLight();
  /// Replaces the view's object mesh with the fixture's area (quad or disc) and refills.
  void BuildAreaMesh();
  /// Paints the page's background panel.
  void Render(wxDC& dc);
  void Draw(wxDC& dc) { Render(dc); }

  // The fitting commands on given inputs; the button handlers pass the view's.
  /// width and height from the mesh's extent, shown in the sliders.
  void AutoTextureSize(const MeshArray& mesh);
  /// The area from the extent and the image's lit columns; false (nothing
  /// changed) without a usable image.
  bool AutoAreaSize(const MeshArray& mesh, FIBITMAP* image);
  /// multi and color from the image's mean colour; false when nothing changed.
  bool AutoLight(FIBITMAP* image);
  /// Names the object after the image and builds the area mesh into mesh.
  void GenerateObject(MeshArray& mesh);

  // The two mesh pickers: the dialog half, and the half that applies a chosen path.
  /// Asks for a mesh file ("Load Frame Object", parent the page).
  bool AskForMeshFile(wxString& path);
  /// objectFile, objectSourceFolder and the Object File field from path; mesh
  /// emptied and read from it.
  void ApplyObjectFile(const wxString& path, MeshArray& mesh);
  /// The same for the frame mesh.
  void ApplyFrameFile(const wxString& path, MeshArray& mesh);

  /// Refresh then immediate update of the 3D view (nothing without one).
  void RepaintPreview();

  ProgramLabel* m_nameLabel = nullptr;
  wxTextCtrl* m_nameText = nullptr;
  ProgramLabel* m_imageFileLabel = nullptr;
  wxTextCtrl* m_imageFileText = nullptr;
  ApplyButton* m_imageFileButton = nullptr;
  ProgramLabel* m_maskFileLabel = nullptr;
  wxTextCtrl* m_maskFileText = nullptr;
  ApplyButton* m_maskFileButton = nullptr;
  MyXIcns* m_generateMaskButton = nullptr;
  ProgramLabel* m_widthLabel = nullptr;
  MySliderNew* m_widthSlider = nullptr;
  ProgramLabel* m_heightLabel = nullptr;
  MySliderNew* m_heightSlider = nullptr;
  MyXIcns* m_autoTextureSizeButton = nullptr;
  ProgramLabel* m_areaWidthLabel = nullptr;
  MySliderNew* m_areaWidthSlider = nullptr;
  ProgramLabel* m_areaHeightLabel = nullptr;
  MySliderNew* m_areaHeightSlider = nullptr;
  MyXIcns* m_autoAreaSizeButton = nullptr;
  ProgramLabel* m_colorLabel = nullptr;
  wxTextCtrl* m_colorText = nullptr;
  ProgramLabel* m_multiplyLabel = nullptr;
  wxTextCtrl* m_multiplyText = nullptr;
  MyColorButton* m_colorSwatch = nullptr;
  MyXIcns* m_autoLightButton = nullptr;
  ProgramLabel* m_objectFileLabel = nullptr;
  wxTextCtrl* m_objectFileText = nullptr;
  ApplyButton* m_objectFileButton = nullptr;
  MyXIcns* m_generateObjectButton = nullptr;
  ProgramLabel* m_frameFileLabel = nullptr;
  wxTextCtrl* m_frameFileText = nullptr;
  ApplyButton* m_frameFileButton = nullptr;
  ProgramLabel* m_frameColorLabel = nullptr;
  wxTextCtrl* m_frameColorText = nullptr;
  MyColorButton* m_frameColorSwatch = nullptr;
  ProgramLabel* m_scaleLabel = nullptr;
  MySliderNew* m_scaleSlider = nullptr;
  ProgramLabel* m_shapeLabel = nullptr;
  MyPopup* m_shapePopup = nullptr;
  ProgramLabel* m_cameraKelvinLabel = nullptr;
  wxTextCtrl* m_cameraKelvinText = nullptr;
  ProgramLabel* m_dmxBaseLabel = nullptr;
  wxTextCtrl* m_dmxBaseText = nullptr;
  ProgramLabel* m_dmxOffsetLabel = nullptr;
  wxTextCtrl* m_dmxOffsetText = nullptr;
  BWGLCanvas* m_glView = nullptr;  ///< not owned

 private:
  ProgramLabel* AddLabel(const wxString& text, int y);
  wxFont m_labelFont;  // one size for every label of the page, the size the longest fits
  wxTextCtrl* AddTextField(wxWindowID id, int x, int y, int width);
  ApplyButton* AddFileButton(wxWindowID id, int x, int y);
  MyXIcns* AddCommandButton(wxWindowID id, const wxBitmap* icon, const wxString& label, int x,
                            int y);
  MySliderNew* AddSlider(wxWindowID id, int y, double boxWidth, double range);
  MyColorButton* AddSwatch(wxWindowID id, int x, int y);

  void OnPaint(wxPaintEvent& event);
  void OnLightNameText(wxCommandEvent& event);
  void OnLightColorText(wxCommandEvent& event);
  void OnFrameColorText(wxCommandEvent& event);
  void OnDmxBaseText(wxCommandEvent& event);
  void OnDmxOffsetText(wxCommandEvent& event);
  void OnCameraKelvinText(wxCommandEvent& event);
  void OnWidthSlider(wxCommandEvent& event);
  void OnHeightSlider(wxCommandEvent& event);
  void OnAreaWidthSlider(wxCommandEvent& event);
  void OnAreaHeightSlider(wxCommandEvent& event);
  void OnScaleSlider(wxCommandEvent& event);
  void OnAutoAreaSize(wxCommandEvent& event);
  void OnAutoTextureSize(wxCommandEvent& event);
  void OnLightColorButton(wxCommandEvent& event);
  void OnAutoLight(wxCommandEvent& event);
  void OnLoadObject(wxCommandEvent& event);
  void OnGenerateObject(wxCommandEvent& event);
  void OnLoadFrameObject(wxCommandEvent& event);
  void OnFrameColorButton(wxCommandEvent& event);
  void OnShape(wxCommandEvent& event);

  void SwatchIntoColour(MyColorButton* swatch, double colour[3], wxTextCtrl* field,
                        wxString& shown);
  void ColourIntoSwatch(const double colour[3], MyColorButton* swatch);
  void ShowColourOnSwatch(const double colour[3], MyColorButton* swatch);
  /// Shows the colour in the field with the given decimals (the field scrolls where the
  /// text is longer) and on the swatch; shown keeps the text, against which an edit of
  /// the field is read.
  void FillColourField(wxTextCtrl* field, const double colour[3], int decimals,
                       MyColorButton* swatch, wxString& shown);
  /// The field's text as the page last wrote it or the user left it: a component whose
  /// number an edit leaves as it was keeps its stored value.
  wxString m_colorShown;
  wxString m_frameColorShown;

  // What the page reads of its 3D view; null without one.
  MeshArray* PreviewObjectMesh();
  MeshArray* PreviewFrameMesh();
  FIBITMAP* PreviewImage();

  wxDECLARE_DYNAMIC_CLASS(MyBWCanvas);
  wxDECLARE_EVENT_TABLE();
};
