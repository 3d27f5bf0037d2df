/*
 * Lays out a scrolled panel of fixed-position controls for the light returned by CurrentLight(),
 * and keeps the controls and the light in step. FillFromLight copies the light into every control,
 * and the event handlers write each edit straight back into the light, mostly followed by
 * RepaintPreview. Each colour field remembers the text it last showed (m_colorShown,
 * m_frameColorShown), so the next edit can be compared against it. The fitting commands and mesh
 * pickers read or rebuild the preview's object and frame meshes, using an empty mesh when the
 * preview has none.
 */
#include "editor/MyBWCanvas.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "editor/AreaMesh.h"
#include "editor/ColourText.h"
#include "editor/FixtureFitting.h"
#include "editor/FixturePickers.h"
#include "editor/ObjReader.h"
#include "model/CurrentSet.h"
#include "model/FileNameBytes.h"
#include "model/GeneratedFileNames.h"
#include "model/Number.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"
#include "widgets/NumberBoxText.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"
#include "widgets/ProgramFont.h"

namespace {

// Pixel layout: every field starts at kFieldX, is kRowHeight tall and fits in the kFieldWidth
// column, so the column ends at x 330.
constexpr int kFieldX = 80;
constexpr int kFieldWidth = 250;
constexpr int kRowHeight = 15;
// This leaves room for the 15-pixel file button, which then ends at 330 like the full-width
// fields.
constexpr int kFileFieldWidth = kFieldWidth - 15;          // 235
constexpr int kFileButtonX = kFieldX + kFileFieldWidth;    // 315
// Command buttons start 5 pixels past the field column and, at 130 wide, end at 465, inside the
// 475-pixel panel that Render draws.
constexpr int kCommandX = kFieldX + kFieldWidth + 5;       // 335
constexpr int kCommandWidth = 130;
constexpr int kColourFieldWidth = 100;
// The 15-pixel swatch sits 5 pixels after a 100-pixel colour field, so it spans 185 to 200.
constexpr int kSwatchX = kFieldX + kColourFieldWidth + 5;  // 185
constexpr int kMultiplyX = kFieldX + kColourFieldWidth + 100;  // 280: field x + width - 50
// The multiply field spans 280 to 330, ending flush with the field column; the constructor
// right-aligns its label against 280.
constexpr int kMultiplyWidth = 50;

// Control ids: the event table dispatches on these, so each control needs its own value.
enum : int {
  kIdName = 225,
  kIdImageFile = 226,
  kIdMaskFile = 227,
  kIdColor = 230,
  kIdObjectFile = 231,
  kIdFrameFile = 232,
  kIdFrameColor = 233,
  kIdShape = 235,
  kIdColorSwatch = 236,
  kIdFrameColorSwatch = 237,
  kIdAreaWidth = 238,
  kIdAreaHeight = 239,
  kIdScale = 240,
  kIdImageFileButton = 241,
  kIdMaskFileButton = 242,
  kIdObjectFileButton = 243,
  kIdFrameFileButton = 244,
  kIdAutoTextureSize = 247,
  kIdMultiply = 249,
  kIdAutoLight = 250,
  kIdGenerateMask = 255,
  kIdGenerateObject = 256,
  kIdWidth = 258,
  kIdHeight = 259,
  kIdAutoAreaSize = 262,
  kIdDmxBase = 263,
  kIdDmxOffset = 264,
  kIdCameraKelvin = 265,
};

// Row 0 sits at y 10 and each row is 17 pixels below the last, leaving 2 pixels between 15-pixel
// controls; the last row, 15, spans 265 to 280, inside Render's 300-pixel panel.
int RowY(int row) { return 10 + 17 * row; }

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MyBWCanvas, wxScrolledWindow);

// Text events are routed per field; wxTextCtrl::SetValue raises them just as typing does, while
// ChangeValue does not.
wxBEGIN_EVENT_TABLE(MyBWCanvas, wxScrolledWindow)
  EVT_PAINT(MyBWCanvas::OnPaint)
  EVT_TEXT(kIdName, MyBWCanvas::OnLightNameText)
  EVT_TEXT(kIdColor, MyBWCanvas::OnLightColorText)
  EVT_TEXT(kIdFrameColor, MyBWCanvas::OnFrameColorText)
  EVT_TEXT(kIdDmxBase, MyBWCanvas::OnDmxBaseText)
  EVT_TEXT(kIdDmxOffset, MyBWCanvas::OnDmxOffsetText)
  EVT_TEXT(kIdCameraKelvin, MyBWCanvas::OnCameraKelvinText)
  EVT_COMMAND(kIdWidth, EVT_SLIDER_CHANGED, MyBWCanvas::OnWidthSlider)
  EVT_COMMAND(kIdHeight, EVT_SLIDER_CHANGED, MyBWCanvas::OnHeightSlider)
  EVT_COMMAND(kIdAreaWidth, EVT_SLIDER_CHANGED, MyBWCanvas::OnAreaWidthSlider)
  EVT_COMMAND(kIdAreaHeight, EVT_SLIDER_CHANGED, MyBWCanvas::OnAreaHeightSlider)
  EVT_COMMAND(kIdScale, EVT_SLIDER_CHANGED, MyBWCanvas::OnScaleSlider)
  EVT_BUTTON(kIdAutoAreaSize, MyBWCanvas::OnAutoAreaSize)
  EVT_BUTTON(kIdAutoTextureSize, MyBWCanvas::OnAutoTextureSize)
  EVT_BUTTON(kIdColorSwatch, MyBWCanvas::OnLightColorButton)
  EVT_BUTTON(kIdAutoLight, MyBWCanvas::OnAutoLight)
  EVT_BUTTON(kIdObjectFileButton, MyBWCanvas::OnLoadObject)
  EVT_BUTTON(kIdGenerateObject, MyBWCanvas::OnGenerateObject)
  EVT_BUTTON(kIdFrameFileButton, MyBWCanvas::OnLoadFrameObject)
  EVT_BUTTON(kIdFrameColorSwatch, MyBWCanvas::OnFrameColorButton)
  EVT_COMBOBOX(kIdShape, MyBWCanvas::OnShape)
wxEND_EVENT_TABLE()

MyBWCanvas::MyBWCanvas(wxWindow* parent, BWGLCanvas* glView, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas"), m_glView(glView) {
  // 15-pixel native fields need the compact entry style before they are made.
  ApplyTextFieldStyle();
  // A label wider than its column would run under its field: all of them take the size
  // the longest fits in, so the column keeps one size. Chosen before any label is made,
  // so each is styled once.
  constexpr int kLabelRoom = kFieldX - 5 - 5;  // 5 pixels clear of the fields
  m_labelFont = FitFontToRoom(*this, ProgramFont(),
                              {"BW Name", "Image File", "Mask File", "Width", "Height",
                               "AreaWidth", "AreaHeight", "Light Color", "Multiply",
                               "Object File", "Object Frame", "Frame Color", "Scale", "Shape",
                               "Camera Kelvin", "DMX Base", "DMX Offset"},
                              wxSize(kLabelRoom, kRowHeight));

  m_nameLabel = AddLabel("BW Name", RowY(0));
  m_nameText = AddTextField(kIdName, kFieldX, RowY(0), kFieldWidth);

  m_imageFileLabel = AddLabel("Image File", RowY(1));
  m_imageFileText = AddTextField(kIdImageFile, kFieldX, RowY(1), kFileFieldWidth);
  m_imageFileButton = AddFileButton(kIdImageFileButton, kFileButtonX, RowY(1));

  m_maskFileLabel = AddLabel("Mask File", RowY(2));
  m_maskFileText = AddTextField(kIdMaskFile, kFieldX, RowY(2), kFileFieldWidth);
  m_maskFileButton = AddFileButton(kIdMaskFileButton, kFileButtonX, RowY(2));
  m_generateMaskButton =
      AddCommandButton(kIdGenerateMask, g_skinGenerateMaskMo, "Generate Mask", kCommandX, RowY(2));

  m_widthLabel = AddLabel("Width", RowY(3));
  m_widthSlider = AddSlider(kIdWidth, RowY(3), 40, 40);

  m_heightLabel = AddLabel("Height", RowY(4));
  m_heightSlider = AddSlider(kIdHeight, RowY(4), 40, 40);
  m_autoTextureSizeButton = AddCommandButton(kIdAutoTextureSize, g_skinAutoTextureSizeMo,
                                             "Auto Texture Size", kCommandX, RowY(4));

  m_areaWidthLabel = AddLabel("AreaWidth", RowY(5));
  m_areaWidthSlider = AddSlider(kIdAreaWidth, RowY(5), 40, 40);
  m_autoAreaSizeButton =
      AddCommandButton(kIdAutoAreaSize, g_skinAutoAreaMo, "Auto Area Size", kCommandX, RowY(5));

  m_areaHeightLabel = AddLabel("AreaHeight", RowY(6));
  m_areaHeightSlider = AddSlider(kIdAreaHeight, RowY(6), 40, 40);

  m_colorLabel = AddLabel("Light Color", RowY(7));
  m_colorText = AddTextField(kIdColor, kFieldX, RowY(7), kColourFieldWidth);
  m_colorSwatch = AddSwatch(kIdColorSwatch, kSwatchX, RowY(7));
  m_multiplyText = AddTextField(kIdMultiply, kMultiplyX, RowY(7), kMultiplyWidth);
  m_multiplyLabel = AddLabel("Multiply", RowY(7));
  // Right-aligned 5 pixels before the field, so the label does not cover the number.
  m_multiplyLabel->Move(kMultiplyX - 5 - m_multiplyLabel->GetSize().x, RowY(7));
  m_autoLightButton =
      AddCommandButton(kIdAutoLight, g_skinAutoLight, "Auto Light", kCommandX, RowY(7));

  m_objectFileLabel = AddLabel("Object File", RowY(8));
  m_objectFileText = AddTextField(kIdObjectFile, kFieldX, RowY(8), kFileFieldWidth);
  m_objectFileButton = AddFileButton(kIdObjectFileButton, kFileButtonX, RowY(8));
  m_generateObjectButton = AddCommandButton(kIdGenerateObject, g_skinGenerateObjectMo,
                                            "Generate Object", kCommandX, RowY(8));

  m_frameFileLabel = AddLabel("Object Frame", RowY(9));
  m_frameFileText = AddTextField(kIdFrameFile, kFieldX, RowY(9), kFileFieldWidth);
  m_frameFileButton = AddFileButton(kIdFrameFileButton, kFileButtonX, RowY(9));

  m_frameColorLabel = AddLabel("Frame Color", RowY(10));
  m_frameColorText = AddTextField(kIdFrameColor, kFieldX, RowY(10), kColourFieldWidth);
  m_frameColorSwatch = AddSwatch(kIdFrameColorSwatch, kSwatchX, RowY(10));

  m_scaleLabel = AddLabel("Scale", RowY(11));
  m_scaleSlider = AddSlider(kIdScale, RowY(11), 10, 10);

  m_shapeLabel = AddLabel("Shape", RowY(12));
  // The index order matters: the selected index is stored as the light's shape, 0 for Square and 1
  // for Circular, and OnShape ignores any other value.
  const wxString shapes[] = {"Square", "Circular"};
  m_shapePopup = new MyPopup(this, kIdShape, wxNullBitmap, 0, 8, 2, shapes,
                             wxPoint(kFieldX, RowY(12)), wxSize(kFieldWidth, kRowHeight),
                             wxBORDER_NONE | wxALIGN_LEFT);
  m_shapePopup->SetForegroundColour(g_colourInputFg);
  m_shapePopup->SetBackgroundColour(g_colourInputBg);
  m_shapePopup->SetFgColour(g_colourInputFg);
  m_shapePopup->SetBgColour(g_colourInputBg);
  m_shapePopup->SetSelColour(wxColour(0, 0, 0));

  m_cameraKelvinLabel = AddLabel("Camera Kelvin", RowY(13));
  m_cameraKelvinText = AddTextField(kIdCameraKelvin, kFieldX, RowY(13), kColourFieldWidth);

  m_dmxBaseLabel = AddLabel("DMX Base", RowY(14));
  m_dmxBaseText = AddTextField(kIdDmxBase, kFieldX, RowY(14), kColourFieldWidth);

  m_dmxOffsetLabel = AddLabel("DMX Offset", RowY(15));
  m_dmxOffsetText = AddTextField(kIdDmxOffset, kFieldX, RowY(15), kColourFieldWidth);

  // Each control is listed with the label that names it; both swatches share their colour field's
  // label.
  LabelFields(this, {{m_nameText, m_nameLabel},
                     {m_imageFileText, m_imageFileLabel},
                     {m_maskFileText, m_maskFileLabel},
                     {m_widthSlider, m_widthLabel},
                     {m_heightSlider, m_heightLabel},
                     {m_areaWidthSlider, m_areaWidthLabel},
                     {m_areaHeightSlider, m_areaHeightLabel},
                     {m_colorText, m_colorLabel},
                     {m_colorSwatch, m_colorLabel},
                     {m_multiplyText, m_multiplyLabel},
                     {m_objectFileText, m_objectFileLabel},
                     {m_frameFileText, m_frameFileLabel},
                     {m_frameColorText, m_frameColorLabel},
                     {m_frameColorSwatch, m_frameColorLabel},
                     {m_scaleSlider, m_scaleLabel},
                     {m_shapePopup, m_shapeLabel},
                     {m_cameraKelvinText, m_cameraKelvinLabel},
                     {m_dmxBaseText, m_dmxBaseLabel},
                     {m_dmxOffsetText, m_dmxOffsetLabel}});
  NamePicker(m_imageFileButton, m_imageFileLabel);
  NamePicker(m_maskFileButton, m_maskFileLabel);
  NamePicker(m_objectFileButton, m_objectFileLabel);
  NamePicker(m_frameFileButton, m_frameFileLabel);
}

// Every label starts at x 5, so with the font fitted to the 70-pixel kLabelRoom it ends by x 75, 5
// pixels clear of the fields at 80.
ProgramLabel* MyBWCanvas::AddLabel(const wxString& text, int y) {
  return new ProgramLabel(this, text, wxPoint(5, y), m_labelFont, g_colourWindowFg,
                          g_colourElement1Bg);
}

// Fields use the program font rather than m_labelFont, and all share the 15-pixel row height.
wxTextCtrl* MyBWCanvas::AddTextField(wxWindowID id, int x, int y, int width) {
  return NewStyledTextField(this, id, wxEmptyString, wxPoint(x, y), wxSize(width, kRowHeight),
                            ProgramFont(), g_colourInputFg, g_colourInputBg);
}

ApplyButton* MyBWCanvas::AddFileButton(wxWindowID id, int x, int y) {
  auto* button = new ApplyButton(this, id, Skin(g_skinFileButton),
                                 Skin(g_skinFileButtonMo), 0, wxPoint(x, y),
                                 wxSize(kRowHeight, kRowHeight), wxBORDER_NONE);
  button->SetForegroundColour(g_colourInputFg);
  button->SetBackgroundColour(g_colourInputBg);
  return button;
}

MyXIcns* MyBWCanvas::AddCommandButton(wxWindowID id, const wxBitmap* icon, const wxString& label,
                                      int x, int y) {
  auto* button = new MyXIcns(this, id, Skin(icon), label, wxPoint(x, y),
                             wxSize(kCommandWidth, kRowHeight), wxBORDER_NONE | wxALIGN_LEFT);
  button->SetForegroundColour(g_colourInputFg);
  button->SetBackgroundColour(g_colourInputBg);
  return button;
}

// Each slider spans the field column with m_min at 0 and range as its span: 40 for the size
// sliders and 10 for scale, and each caller passes the same number as boxWidth.
MySliderNew* MyBWCanvas::AddSlider(wxWindowID id, int y, double boxWidth, double range) {
  auto* slider = new MySliderNew(this, id, wxNullBitmap, 1.0, boxWidth, wxPoint(kFieldX, y),
                                 wxSize(kFieldWidth, kRowHeight), wxBORDER_NONE);
  slider->SetBackgroundColour(g_colourInputBg);
  slider->FitBoxText(true);  // the 10- and 40-pixel boxes cannot hold "%f"
  slider->m_min = 0;
  slider->m_range = range;
  slider->m_style = 1;
  slider->m_barRed = 60;
  slider->m_barGreen = 110;
  slider->m_barBlue = 60;
  return slider;
}

MyColorButton* MyBWCanvas::AddSwatch(wxWindowID id, int x, int y) {
  auto* swatch = new MyColorButton(this, id, 0, 0, 0, 0, wxPoint(x, y),
                                   wxSize(kRowHeight, kRowHeight), wxBORDER_NONE);
  swatch->SetBackgroundColour(g_colourElement1Bg);
  return swatch;
}

// Fields filled with SetValue raise text events, so the name, kelvin and DMX handlers store back
// into the light whatever the shown text reads as.
void MyBWCanvas::FillFromLight() {
  sIBLLamp& l = CurrentLight();
  m_nameText->SetValue(l.name);
  m_imageFileText->SetValue(FileNameText(l.imageFile));
  m_maskFileText->SetValue(FileNameText(l.maskFile));
  m_widthSlider->SetValue(l.width);
  m_heightSlider->SetValue(l.height);
  m_areaWidthSlider->SetValue(l.areaWidth);
  m_areaHeightSlider->SetValue(l.areaHeight);
  // The multiplier is formatted to fit the 50-pixel field.
  m_multiplyText->SetValue(FitNumberText(*m_multiplyText, l.multi));
  // FillColourField also saves the shown text in m_colorShown, which the next edit is compared
  // against, and repaints the preview.
  FillColourField(m_colorText, l.color, 6, m_colorSwatch, m_colorShown);
  // Only ColourIntoSwatch sets the swatch's displayed wxColour; FillColourField updates just its
  // numeric components.
  ColourIntoSwatch(l.color, m_colorSwatch);
  m_frameFileText->SetValue(FileNameText(l.frameFile));
  m_objectFileText->SetValue(FileNameText(l.objectFile));
  FillColourField(m_frameColorText, l.frameColor, 6, m_frameColorSwatch, m_frameColorShown);
  ColourIntoSwatch(l.frameColor, m_frameColorSwatch);
  m_scaleSlider->SetValue(l.scale);
  m_shapePopup->SetSelection(l.shape);
  m_shapePopup->Refresh();
  m_cameraKelvinText->SetValue(FormatFixedWx(l.camKelvin));
  m_dmxOffsetText->SetValue(FormatIntWx(l.dmxOffset));
  m_dmxBaseText->SetValue(FormatIntWx(l.dmxBase));
}

// Keeps the full double components on the swatch and derives its opaque 8-bit display colour from
// each with SwatchStartByte.
void MyBWCanvas::ColourIntoSwatch(const double colour[3], MyColorButton* swatch) {
  swatch->m_red = colour[0];
  swatch->m_green = colour[1];
  swatch->m_blue = colour[2];
  swatch->m_colour = wxColour(SwatchStartByte(colour[0]), SwatchStartByte(colour[1]),
                              SwatchStartByte(colour[2]), 255);
  swatch->Refresh();
}

void MyBWCanvas::BuildAreaMesh() {
  const sIBLLamp& l = CurrentLight();
  // The mesh is rebuilt only when the preview has an object mesh, but the controls are refilled
  // either way; the :: prefix is required because this member of the same name would otherwise
  // hide the free function.
  if (MeshArray* mesh = PreviewObjectMesh()) ::BuildAreaMesh(l.shape, l.width, l.height, *mesh);
  FillFromLight();
}

// The drawn panel is a fixed 475 by 300 rounded rectangle with radius 5, not sized to the window;
// every control computed above lies inside it.
void MyBWCanvas::Render(wxDC& dc) {
  const wxSize size = dc.GetSize();
  dc.SetBackground(wxBrush(g_colourWindowBg));
  dc.Clear();
  dc.SetClippingRegion(0, 0, size.x, size.y);
  dc.SetFont(ProgramFont());
  dc.SetTextForeground(g_colourWindowFg);
  dc.SetTextBackground(g_colourWindowBg);
  dc.SetPen(wxPen(g_colourElement1Bg));
  dc.SetBrush(wxBrush(g_colourElement1Bg));
  dc.DrawRoundedRectangle(0, 0, 475, 300, 5);
  dc.DestroyClippingRegion();
}

void MyBWCanvas::OnPaint(wxPaintEvent&) {
  // The wxPaintDC is created before the size check because a paint handler must always create one,
  // or Windows keeps sending paint events.
  wxPaintDC dc(this);
  PrepareDC(dc);
  const wxSize size = GetClientSize();
  // A zero-sized client area would need a zero-sized bitmap, so nothing is drawn.
  if (size.x <= 0 || size.y <= 0) return;
  wxBitmap buffer(size.x, size.y);
  {
    // The inner scope closes this DC first, releasing the bitmap before it is selected into the
    // source DC, because a bitmap can be selected into only one memory DC at a time.
    wxMemoryDC memory(buffer);
    Render(memory);
  }
  wxMemoryDC source(buffer);
  dc.Blit(0, 0, size.x, size.y, &source, 0, 0, wxCOPY);
}

// Every keystroke replaces the light's name with the field's full text.
void MyBWCanvas::OnLightNameText(wxCommandEvent& event) { CurrentLight().name = event.GetString(); }

// Updates only the swatch's numeric components, leaving its display colour as it was, then
// repaints the preview so it shows the new colour.
void MyBWCanvas::ShowColourOnSwatch(const double colour[3], MyColorButton* swatch) {
  swatch->m_red = colour[0];
  swatch->m_green = colour[1];
  swatch->m_blue = colour[2];
  swatch->Refresh();
  RepaintPreview();
}

void MyBWCanvas::FillColourField(wxTextCtrl* field, const double colour[3], int decimals,
                                 MyColorButton* swatch, wxString& shown) {
  // Whole, not rounded to fit: a component the user does not edit must read back as it is.
  shown = FormatColourText(colour, decimals);
  // ChangeValue sends no text event, so the colour handlers do not re-parse this text while it is
  // being filled.
  field->ChangeValue(shown);
  ShowColourOnSwatch(colour, swatch);
}

// m_colorShown must still hold the previous text when EditColourText runs, since it is passed as
// the old text; it is replaced only afterwards.
void MyBWCanvas::OnLightColorText(wxCommandEvent& event) {
  EditColourText(m_colorShown, event.GetString(), CurrentLight().color);
  m_colorShown = event.GetString();
  ShowColourOnSwatch(CurrentLight().color, m_colorSwatch);
}

void MyBWCanvas::OnFrameColorText(wxCommandEvent& event) {
  EditColourText(m_frameColorShown, event.GetString(), CurrentLight().frameColor);
  m_frameColorShown = event.GetString();
  ShowColourOnSwatch(CurrentLight().frameColor, m_frameColorSwatch);
}

// Text that does not read as a number leaves dmxBase as it was; SaturateToInt is used instead of a
// plain cast, which would be undefined for a double outside int range.
void MyBWCanvas::OnDmxBaseText(wxCommandEvent&) {
  double value = 0;
  if (ReadFieldNumber(m_dmxBaseText->GetValue(), value)) CurrentLight().dmxBase = SaturateToInt(value);
}

void MyBWCanvas::OnDmxOffsetText(wxCommandEvent&) {
  double value = 0;
  if (ReadFieldNumber(m_dmxOffsetText->GetValue(), value)) CurrentLight().dmxOffset = SaturateToInt(value);
}

// Unlike the DMX fields, the kelvin value is stored as a double without conversion.
void MyBWCanvas::OnCameraKelvinText(wxCommandEvent&) {
  double value = 0;
  if (ReadFieldNumber(m_cameraKelvinText->GetValue(), value)) CurrentLight().camKelvin = value;
}

// When the slider reports m_altDrag as 1, the height follows as well, so dragging to 12 sets both
// width and height to 12 and moves the height slider to match.
void MyBWCanvas::OnWidthSlider(wxCommandEvent&) {
  sIBLLamp& l = CurrentLight();
  l.width = m_widthSlider->m_value;
  if (m_widthSlider->m_altDrag == 1) {
    l.height = m_widthSlider->m_value;
    m_heightSlider->SetValue(l.width);
    m_heightSlider->Refresh();
  }
  RepaintPreview();
}

void MyBWCanvas::OnHeightSlider(wxCommandEvent&) {
  sIBLLamp& l = CurrentLight();
  l.height = m_heightSlider->m_value;
  RepaintPreview();
  if (m_heightSlider->m_altDrag == 1) {
    l.width = m_heightSlider->m_value;
    m_widthSlider->SetValue(l.width);
    m_widthSlider->Refresh();
  }
}

// The area sliders use the same m_altDrag link to keep area width and area height equal.
void MyBWCanvas::OnAreaWidthSlider(wxCommandEvent&) {
  sIBLLamp& l = CurrentLight();
  const double value = m_areaWidthSlider->m_value;
  l.areaWidth = value;
  if (m_areaWidthSlider->m_altDrag == 1) {
    l.areaHeight = value;
    m_areaHeightSlider->SetValue(value);
  }
  RepaintPreview();
}

void MyBWCanvas::OnAreaHeightSlider(wxCommandEvent&) {
  sIBLLamp& l = CurrentLight();
  const double value = m_areaHeightSlider->m_value;
  l.areaHeight = value;
  if (m_areaHeightSlider->m_altDrag == 1) {
    l.areaWidth = value;
    m_areaWidthSlider->SetValue(value);
  }
  RepaintPreview();
}

void MyBWCanvas::OnScaleSlider(wxCommandEvent&) {
  CurrentLight().scale = m_scaleSlider->m_value;
  RepaintPreview();
}

// Any selection other than 0 or 1 leaves the shape and the preview as they were.
void MyBWCanvas::OnShape(wxCommandEvent&) {
  const int selection = m_shapePopup->m_selection;
  if (selection != 0 && selection != 1) return;
  CurrentLight().shape = selection;
  RepaintPreview();
}

// Moves a colour picked in the swatch into the light, rounding each component through
// RoundToSingle before it is stored.
void MyBWCanvas::SwatchIntoColour(MyColorButton* swatch, double colour[3], wxTextCtrl* field,
                                  wxString& shown) {
  // The components are copied out of the swatch before colour is written.
  const double picked[3] = {swatch->m_red, swatch->m_green, swatch->m_blue};
  for (int i = 0; i < 3; ++i) RoundToSingle(picked[i], colour[i]);
  // A pick stores the colour its three-decimal text shows.
  ParseColourText(FormatColourText(colour, 3), colour);
  // Filling the field with 3 decimals as well makes both the shown text and the saved shown string
  // match the stored colour.
  FillColourField(field, colour, 3, swatch, shown);
  RepaintPreview();
}

void MyBWCanvas::OnLightColorButton(wxCommandEvent&) {
  SwatchIntoColour(m_colorSwatch, CurrentLight().color, m_colorText, m_colorShown);
}

void MyBWCanvas::OnFrameColorButton(wxCommandEvent&) {
  SwatchIntoColour(m_frameColorSwatch, CurrentLight().frameColor, m_frameColorText,
                   m_frameColorShown);
}

// Fitting commands.

void MyBWCanvas::AutoTextureSize(const MeshArray& mesh) {
  // The light's width and height become the mesh's extent, and the sliders are moved to show them.
  const MeshExtent extent = ComputeMeshExtent(mesh);
  sIBLLamp& l = CurrentLight();
  l.width = extent.Width();
  l.height = extent.Height();
  m_widthSlider->SetValue(l.width);
  m_heightSlider->SetValue(l.height);
}

bool MyBWCanvas::AutoAreaSize(const MeshArray& mesh, FIBITMAP* image) {
  const MeshExtent extent = ComputeMeshExtent(mesh);
  double factor = 0;
  // On failure the method returns before the light is touched, so the area keeps its old size.
  if (!LitColumnAreaFactor(image, factor)) return false;
  sIBLLamp& l = CurrentLight();
  // Both sides are scaled by the one factor: a factor of 0.5 on a mesh 20 wide and 8 high gives an
  // area of 10 by 4.
  l.areaWidth = factor * extent.Width();
  l.areaHeight = factor * extent.Height();
  m_areaWidthSlider->SetValue(l.areaWidth);
  m_areaHeightSlider->SetValue(l.areaHeight);
  return true;
}

bool MyBWCanvas::AutoLight(FIBITMAP* image) {
  sIBLLamp& l = CurrentLight();
  // The mean colour and multiplier are written straight into the light; only on success are the
  // controls refilled.
  if (!MeanImageColour(image, l.multi, l.color)) return false;
  // FillFromLight repaints the preview through the colour fields, so OnAutoLight needs no repaint
  // of its own.
  FillFromLight();
  return true;
}

// Names the generated object in the light, then builds the area mesh from its shape, width and
// height into the given mesh.
void MyBWCanvas::GenerateObject(MeshArray& mesh) {
  sIBLLamp& l = CurrentLight();
  NameGeneratedObject(l);
  ::BuildAreaMesh(l.shape, l.width, l.height, mesh);
  FillFromLight();
}

void MyBWCanvas::OnAutoTextureSize(wxCommandEvent&) {
  // With no preview object mesh, the extent is taken from one shared empty mesh that lives for the
  // whole program.
  static const MeshArray kNoMesh;
  const MeshArray* mesh = PreviewObjectMesh();
  AutoTextureSize(mesh ? *mesh : kNoMesh);
  RepaintPreview();
}

void MyBWCanvas::OnAutoAreaSize(wxCommandEvent&) {
  static const MeshArray kNoMesh;
  const MeshArray* mesh = PreviewObjectMesh();
  // The preview is repainted only when the area fit succeeded.
  if (AutoAreaSize(mesh ? *mesh : kNoMesh, PreviewImage())) RepaintPreview();
}

void MyBWCanvas::OnAutoLight(wxCommandEvent&) { AutoLight(PreviewImage()); }

void MyBWCanvas::OnGenerateObject(wxCommandEvent&) {
  // With no preview object mesh, the object is built into this local and discarded, but the light
  // is still named and the controls refilled.
  MeshArray scratch;
  MeshArray* mesh = PreviewObjectMesh();
  GenerateObject(mesh ? *mesh : scratch);
  RepaintPreview();
}

// Mesh pickers.

bool MyBWCanvas::AskForMeshFile(wxString& path) {
  // The object picker and the frame picker both call this, so both dialogs carry the same title.
  return AskForFixtureFile(this, "Load Frame Object", path);
}

void MyBWCanvas::ApplyObjectFile(const wxString& path, MeshArray& mesh) {
  sIBLLamp& l = CurrentLight();
  // The light keeps only the bare file name in objectFile and its folder in objectSourceFolder,
  // while the mesh is read from the full path.
  SplitChosenPath(path, l.objectFile, l.objectSourceFolder);
  m_objectFileText->SetValue(FileNameText(l.objectFile));
  // The mesh is emptied first, so what it holds afterwards comes only from the chosen file.
  mesh.Clear();
  ::ReadObjFile(path, mesh);
}

void MyBWCanvas::ApplyFrameFile(const wxString& path, MeshArray& mesh) {
  sIBLLamp& l = CurrentLight();
  // This follows ApplyObjectFile but stores into the frame fields, and the caller passes the
  // preview's frame mesh.
  SplitChosenPath(path, l.frameFile, l.frameSourceFolder);
  m_frameFileText->SetValue(FileNameText(l.frameFile));
  mesh.Clear();
  ::ReadObjFile(path, mesh);
}

void MyBWCanvas::OnLoadObject(wxCommandEvent&) {
  wxString path;
  // A cancelled dialog returns at once, leaving the light and the mesh as they were.
  if (!AskForMeshFile(path)) return;
  MeshArray scratch;
  MeshArray* mesh = PreviewObjectMesh();
  ApplyObjectFile(path, mesh ? *mesh : scratch);
  RepaintPreview();
}

void MyBWCanvas::OnLoadFrameObject(wxCommandEvent&) {
  wxString path;
  if (!AskForMeshFile(path)) return;
  MeshArray scratch;
  // The frame is loaded into the preview's frame mesh, or into a local that is discarded when the
  // preview has none.
  MeshArray* mesh = PreviewFrameMesh();
  ApplyFrameFile(path, mesh ? *mesh : scratch);
  RepaintPreview();
}
