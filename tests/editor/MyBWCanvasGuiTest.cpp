/*
 * Drives the MyBWCanvas editor page inside a test frame, working on the one light held in
 * g_currentSet. The tests check where the controls sit and how stored values are shown, and that
 * edits made through text events, real key presses, mouse events and scripted dialogs are written
 * back to the light. They also run the automatic texture-size, area-size, light and object
 * actions. The EditorPage fixture resets the interface colours and the current set before each
 * page is built, and clears the set afterwards. MeshPickers adds a temporary folder holding the
 * OBJ files that the object and frame pickers read.
 */
#include "support/TestImages.h"
#include <wx/wx.h>

#include "settings/Settings.h"
#include "editor/MyBWCanvas.h"
#include "model/CurrentSet.h"
#include "model/Number.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"
#include "widgets/SkinImages.h"

#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include "support/KeyboardDriving.h"
#include <vector>
#include <fstream>
#include <memory>

using guitest::PumpEvents;

namespace {

using testimages::Bitmap;
using testimages::FloatImage;

// Builds a w by h RGBF float image with every pixel set to one colour, writing it row by row
// through FreeImage scanlines; the returned Bitmap holds the allocation.
Bitmap Uniform(int w, int h, FIRGBF colour) {
  Bitmap b(FreeImage_AllocateT(FIT_RGBF, w, h));
  for (int row = 0; row < h; ++row) {
    FIRGBF* p = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b.get(), row));
    for (int col = 0; col < w; ++col) p[col] = colour;
  }
  return b;
}

// Gives each test a fresh page over a set that holds exactly one light.
class EditorPage : public ::testing::Test {
 protected:
  // Colours and the set are reset before the page is built, so the page starts from the defaults
  // and a new light; PumpEvents lets the events from creation run before the test begins.
  void SetUp() override {
    SetDefaultInterfaceColours();
    g_currentSet.Clear();
    // After Clear, AddLight leaves a single light at lights[0], which light() returns.
    g_currentSet.AddLight();
    // The page is not deleted in TearDown: it is a child window of the frame and goes when the
    // frame does.
    page = new MyBWCanvas(frame.get(), nullptr, 1299, wxPoint(0, 0), wxSize(520, 300),
                          wxBORDER_NONE);
    PumpEvents();
  }
  // Clearing the set keeps this test's light from reaching the next test.
  void TearDown() override { g_currentSet.Clear(); }

  sIBLLamp& light() { return *g_currentSet.lights[0]; }
  template <class T>
  T* Find(int id) {
    T* w = dynamic_cast<T*>(page->FindWindow(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  // Unlike ChangeValue, SetValue sends wxEVT_TEXT, so the page's text handler runs as it would for
  // typed input.
  void Type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }

  guitest::TestFrame frame{wxSize(600, 400)};
  MyBWCanvas* page = nullptr;
};

// Each control id must sit at its exact pixel rectangle; rows are 17 pixels apart from y 10, so
// the sixteen labels at x 5 run 10, 27, 44, and so on down to 265.
TEST_F(EditorPage, ControlsStandWhereTheLayoutPutsThem) {
  const struct {
    int id, x, y, w, h;
  } cases[] = {
      {225, 80, 10, 250, 15},  {226, 80, 27, 235, 15},  {241, 315, 27, 15, 15},
      {227, 80, 44, 235, 15},  {242, 315, 44, 15, 15},  {255, 335, 44, 130, 15},
      {258, 80, 61, 250, 15},  {259, 80, 78, 250, 15},  {247, 335, 78, 130, 15},
      {238, 80, 95, 250, 15},  {262, 335, 95, 130, 15}, {239, 80, 112, 250, 15},
      {230, 80, 129, 100, 15}, {236, 185, 129, 15, 15}, {249, 280, 129, 50, 15},
      {250, 335, 129, 130, 15}, {231, 80, 146, 235, 15}, {243, 315, 146, 15, 15},
      {256, 335, 146, 130, 15}, {232, 80, 163, 235, 15}, {244, 315, 163, 15, 15},
      {233, 80, 180, 100, 15}, {237, 185, 180, 15, 15}, {240, 80, 197, 250, 15},
      {235, 80, 214, 250, 15}, {265, 80, 231, 100, 15}, {263, 80, 248, 100, 15},
      {264, 80, 265, 100, 15},
  };
  for (const auto& c : cases) {
    wxWindow* w = page->FindWindow(c.id);
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(w->GetPosition(), wxPoint(c.x, c.y)) << c.id;
    EXPECT_EQ(w->GetSize(), wxSize(c.w, c.h)) << c.id;
  }
  EXPECT_EQ(page->GetName(), "test canvas");
  EXPECT_EQ(page->m_glView, nullptr);

  const struct {
    ProgramLabel* label;
    const char* text;
    int x, y;
  } labels[] = {{page->m_nameLabel, "BW Name", 5, 10},
                {page->m_imageFileLabel, "Image File", 5, 27},
                {page->m_maskFileLabel, "Mask File", 5, 44},
                {page->m_widthLabel, "Width", 5, 61},
                {page->m_heightLabel, "Height", 5, 78},
                {page->m_areaWidthLabel, "AreaWidth", 5, 95},
                {page->m_areaHeightLabel, "AreaHeight", 5, 112},
                {page->m_colorLabel, "Light Color", 5, 129},
                {page->m_objectFileLabel, "Object File", 5, 146},
                {page->m_frameFileLabel, "Object Frame", 5, 163},
                {page->m_frameColorLabel, "Frame Color", 5, 180},
                {page->m_scaleLabel, "Scale", 5, 197},
                {page->m_shapeLabel, "Shape", 5, 214},
                {page->m_cameraKelvinLabel, "Camera Kelvin", 5, 231},
                {page->m_dmxBaseLabel, "DMX Base", 5, 248},
                {page->m_dmxOffsetLabel, "DMX Offset", 5, 265}};
  for (const auto& l : labels) {
    ASSERT_NE(l.label, nullptr) << l.text;
    EXPECT_EQ(l.label->GetLabel(), l.text);
    EXPECT_EQ(l.label->GetPosition(), wxPoint(l.x, l.y)) << l.text;
  }
  // The Multiply label ends 5 pixels before its field instead of covering it.
  EXPECT_EQ(page->m_multiplyLabel->GetLabel(), "Multiply");
  // GetRight is inclusive, so adding 1 gives the first column after the label; 275 is 5 pixels
  // before the Multiply field (id 249) at x 280.
  EXPECT_EQ(page->m_multiplyLabel->GetRect().GetRight() + 1, 275);
  EXPECT_EQ(page->m_multiplyLabel->GetPosition().y, 129);
  // The label has to start right of the colour swatch (id 236), which spans x 185 to 200.
  EXPECT_GT(page->m_multiplyLabel->GetPosition().x, 185 + 15);
  EXPECT_EQ(page->m_generateMaskButton->m_label, "Generate Mask");
  EXPECT_EQ(page->m_autoTextureSizeButton->m_label, "Auto Texture Size");
  EXPECT_EQ(page->m_autoAreaSizeButton->m_label, "Auto Area Size");
  EXPECT_EQ(page->m_autoLightButton->m_label, "Auto Light");
  EXPECT_EQ(page->m_generateObjectButton->m_label, "Generate Object");

  // The five sliders share a value of 1, a minimum of 0, style 1 and one bar colour; only Scale
  // has range 10 and a 10-pixel text box, while the others have 40.
  for (MySliderNew* s : {page->m_widthSlider, page->m_heightSlider, page->m_areaWidthSlider,
                         page->m_areaHeightSlider, page->m_scaleSlider}) {
    EXPECT_EQ(s->m_value, 1.0);
    EXPECT_EQ(s->m_min, 0);
    EXPECT_EQ(s->m_style, 1);
    EXPECT_EQ(s->m_range, s == page->m_scaleSlider ? 10 : 40);
    EXPECT_EQ(s->m_text->GetSize().x, s == page->m_scaleSlider ? 10 : 40);
    EXPECT_EQ(wxColour(s->m_barRed, s->m_barGreen, s->m_barBlue), wxColour(60, 110, 60));
  }
  // The shape popup offers two entries and draws its selection in black.
  EXPECT_EQ(page->m_shapePopup->m_count, 2);
  EXPECT_EQ(page->m_shapePopup->m_selColour, wxColour(0, 0, 0));
}

// As GTK draws the page: every label ends before its field, and every number box shows
// what fits of its number while the fixture keeps the number whole.
TEST_F(EditorPage, LabelsAndNumbersFitTheirBoxes) {
  sIBLLamp& l = light();
  l.width = 123.456789;
  l.height = 0.000123;
  l.areaWidth = 40;
  l.areaHeight = 7.5;
  l.scale = 2.5;
  l.multi = 12.345678;
  const double colour[3] = {0.123456, 0.654321, 1};
  std::copy(colour, colour + 3, l.color);
  l.frameColor[0] = 0.5;
  l.frameColor[1] = 0.25;
  l.frameColor[2] = 0.125;
  l.camKelvin = 5600.5;
  l.dmxBase = 511;
  l.dmxOffset = -12;
  page->FillFromLight();

  const struct {
    ProgramLabel* label;
    wxWindow* field;
  } rows[] = {{page->m_nameLabel, page->m_nameText},
              {page->m_imageFileLabel, page->m_imageFileText},
              {page->m_maskFileLabel, page->m_maskFileText},
              {page->m_widthLabel, page->m_widthSlider},
              {page->m_heightLabel, page->m_heightSlider},
              {page->m_areaWidthLabel, page->m_areaWidthSlider},
              {page->m_areaHeightLabel, page->m_areaHeightSlider},
              {page->m_colorLabel, page->m_colorText},
              {page->m_multiplyLabel, page->m_multiplyText},
              {page->m_objectFileLabel, page->m_objectFileText},
              {page->m_frameFileLabel, page->m_frameFileText},
              {page->m_frameColorLabel, page->m_frameColorText},
              {page->m_scaleLabel, page->m_scaleSlider},
              {page->m_shapeLabel, page->m_shapePopup},
              {page->m_cameraKelvinLabel, page->m_cameraKelvinText},
              {page->m_dmxBaseLabel, page->m_dmxBaseText},
              {page->m_dmxOffsetLabel, page->m_dmxOffsetText}};
  for (const auto& r : rows) {
    // ShownLabelSpan gives the label's drawn horizontal extent as a start and end x; it must be
    // non-empty and end at or before the left edge of the field.
    const auto span = guitest::ShownLabelSpan(r.label);
    EXPECT_GT(span.second, span.first) << r.label->GetLabel();
    EXPECT_LE(span.second, r.field->GetPosition().x) << r.label->GetLabel();
    // Drawn in the font chosen for it, a shrunk one too (not rounded to whole points).
    const wxFont font = r.label->GetFont();
    int width = 0;
    // The label's own font is passed, so a shrunk font is measured at its real size; the drawn
    // span must match that width within a pixel.
    page->GetTextExtent(r.label->GetLabel(), &width, nullptr, nullptr, nullptr, &font);
    EXPECT_NEAR(span.second - span.first, width, 1) << r.label->GetLabel();
  }
  // "Multiply" ends 5 pixels before its field.
  EXPECT_NEAR(guitest::ShownLabelSpan(page->m_multiplyLabel).second,
              page->m_multiplyText->GetPosition().x - 5, 1);

  const struct {
    const char* what;
    wxTextCtrl* box;
    std::vector<double> values;
  } boxes[] = {{"Width", page->m_widthSlider->m_text, {l.width}},
               {"Height", page->m_heightSlider->m_text, {l.height}},
               {"AreaWidth", page->m_areaWidthSlider->m_text, {l.areaWidth}},
               {"AreaHeight", page->m_areaHeightSlider->m_text, {l.areaHeight}},
               {"Scale", page->m_scaleSlider->m_text, {l.scale}},
               {"Multiply", page->m_multiplyText, {l.multi}},
               {"Camera Kelvin", page->m_cameraKelvinText, {5600.5}},
               {"DMX Base", page->m_dmxBaseText, {511}},
               {"DMX Offset", page->m_dmxOffsetText, {-12}}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.what);
    // ExpectShowsRounded checks that the box shows its number rounded to what the box can hold.
    guitest::ExpectShowsRounded(b.box, b.values);
  }
  // The colours in full ("%f", the field scrolls), and stored as they were.
  EXPECT_EQ(page->m_colorText->GetValue(), "0.123456,0.654321,1.000000");
  EXPECT_EQ(page->m_frameColorText->GetValue(), "0.500000,0.250000,0.125000");
  // Filling the fields must not round the stored values: each one compares exactly to what was
  // set.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(l.color[i], colour[i]);
  EXPECT_EQ(l.frameColor[2], 0.125);
  EXPECT_EQ(l.width, 123.456789);
  EXPECT_EQ(l.height, 0.000123);
  EXPECT_EQ(l.camKelvin, 5600.5);
}

// Cases run in order and each starts from the colour the one before it left, so a component that
// does not parse keeps its old value. "0.7" has no separator and keeps 255,128,0; in "abc,0.1,"
// only the middle piece changes. Stored components go through float, so 0.1 is expected as
// double(0.1f), and the swatch shows the stored value.
TEST_F(EditorPage, ColourTextIsStoredAndShownOnTheSwatch) {
  const struct {
    const char* text;
    double r, g, b;
  } cases[] = {{"0.5,0.25,1", 0.5, 0.25, 1},  {"0.5 0.25 1", 0.5, 0.25, 1},
               {"1,2 3", 1, 3, 3},            {"0.5,1", 0.5, 1, 1},
               {"255,128,0", 255, 128, 0},    {"0.7", 255, 128, 0},  // no separator: kept
               {"abc,0.1,", 255, 0.1f, 0}};
  for (const auto& c : cases) {
    Type(page->m_colorText, c.text);
    EXPECT_EQ(light().color[0], double(float(c.r))) << c.text;
    EXPECT_EQ(light().color[1], double(float(c.g))) << c.text;
    EXPECT_EQ(light().color[2], double(float(c.b))) << c.text;
    EXPECT_EQ(page->m_colorSwatch->m_red, light().color[0]) << c.text;
    EXPECT_EQ(page->m_colorSwatch->m_blue, light().color[2]) << c.text;
  }
  // The frame colour has its own field and swatch.
  Type(page->m_frameColorText, "0.1,0.2,0.3");
  EXPECT_EQ(light().frameColor[1], double(0.2f));
  EXPECT_EQ(page->m_frameColorSwatch->m_green, double(0.2f));
  // Editing the frame field leaves the light colour at the 255 set by the last case.
  EXPECT_EQ(light().color[0], 255);
}

// Keys through the X server edit one component at a time: the others keep their stored
// value to the bit, though the field's six decimals would round them.
TEST_F(EditorPage, EditingOneColourComponentKeepsTheOthers) {
  struct Field {
    const char* what;
    wxTextCtrl* box;
    double* colour;
  } fields[] = {{"Light Color", page->m_colorText, light().color},
                {"Frame Color", page->m_frameColorText, light().frameColor}};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.what);
    const double stored[3] = {0.123456, 0.5, 0.5};
    std::copy(stored, stored + 3, f.colour);
    // Filling from the light shows six decimals, while the stored doubles stay exactly as copied
    // in.
    page->FillFromLight();
    EXPECT_EQ(f.box->GetValue(), "0.123456,0.500000,0.500000");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.colour[i], stored[i]) << "shown, not stored";

    f.box->SetFocus();
    // Real key presses need keyboard focus, which arrives asynchronously, so the test waits for it
    // before typing.
    ASSERT_TRUE(guitest::WaitUntil([&] { return f.box->HasFocus(); }));
    // The last number: 0.6 over 0.500000.
    guitest::PressKey(WXK_END);
    // END followed by eight backspaces removes "0.500000", which is eight characters, before "0.6"
    // is typed.
    for (int k = 0; k < 8; ++k) guitest::PressKey(WXK_BACK);
    for (char key : std::string("0.6")) guitest::PressKey(key);
    ASSERT_EQ(f.box->GetValue(), "0.123456,0.500000,0.6");
    // The untouched components compare exactly to the stored doubles; only the typed one goes
    // through float.
    EXPECT_EQ(f.colour[0], 0.123456);
    EXPECT_EQ(f.colour[1], 0.5);
    EXPECT_EQ(f.colour[2], double(0.6f));
    // The first number: 0.2 over 0.123456.
    guitest::PressKey(WXK_HOME);
    // HOME followed by eight deletes removes "0.123456" from the front.
    for (int k = 0; k < 8; ++k) guitest::PressKey(WXK_DELETE);
    for (char key : std::string("0.2")) guitest::PressKey(key);
    ASSERT_EQ(f.box->GetValue(), "0.2,0.500000,0.6");
    // A screenshot is kept for each field after both edits.
    guitest::KeepScreenshot(guitest::GrabWindow(page), wxString("colour-edit-") + f.what + ".png");
    EXPECT_EQ(f.colour[0], double(0.2f));
    EXPECT_EQ(f.colour[1], 0.5);
    EXPECT_EQ(f.colour[2], double(0.6f));
  }
  // After the loop the light colour still holds the first field's 0.2, so typing in the frame
  // field never touched it.
  EXPECT_EQ(light().color[0], double(0.2f)) << "each field its own colour";
}

TEST_F(EditorPage, SwatchPickStoresTheThreeDecimalColour) {
  // ScriptedDialogs answers the colour dialogs in turn; once its answers run out, a dialog is
  // cancelled.
  guitest::ScriptedDialogs dialogs;
  dialogs.colourAnswers = {wxColour(204, 102, 0), wxColour(10, 20, 30)};
  guitest::SendMouse(page->m_colorSwatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  ASSERT_EQ(dialogs.colours.size(), 1u);
  EXPECT_EQ(dialogs.colours[0].title, "Choose Color");
  // Each byte is divided by 255 and shown with three decimals: 204 gives 0.800, 102 gives 0.400
  // and 0 gives 0.000. The stored value is then the float of that text.
  EXPECT_EQ(page->m_colorText->GetValue(), "0.800,0.400,0.000");
  EXPECT_EQ(light().color[0], double(0.8f));
  EXPECT_EQ(light().color[1], double(0.4f));
  EXPECT_EQ(light().color[2], 0.0);

  guitest::SendMouse(page->m_frameColorSwatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  // The second answer goes to the frame swatch: 10/255 = 0.0392 gives 0.039, 20/255 gives 0.078
  // and 30/255 = 0.1176 gives 0.118.
  EXPECT_EQ(page->m_frameColorText->GetValue(), "0.039,0.078,0.118");
  EXPECT_EQ(light().frameColor[2], double(0.118f));

  // Cancel changes nothing.
  guitest::SendMouse(page->m_colorSwatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  EXPECT_EQ(page->m_colorText->GetValue(), "0.800,0.400,0.000");
  EXPECT_EQ(light().color[0], double(0.8f));
}

// Cases run in order on the same light, so a text with no leading number keeps what the previous
// case stored.
TEST_F(EditorPage, NumberFieldsTruncateAndKeepTheOldValueWithoutANumber) {
  light().dmxBase = 5;
  light().dmxOffset = 6;
  light().camKelvin = 3200;
  const struct {
    wxTextCtrl* field;
    const char* text;
    int* intTarget;
    double* doubleTarget;
    double expected;
  } cases[] = {
      {page->m_dmxBaseText, "12.9", &light().dmxBase, nullptr, 12},
      {page->m_dmxBaseText, "abc", &light().dmxBase, nullptr, 12},
      {page->m_dmxBaseText, "", &light().dmxBase, nullptr, 12},
      {page->m_dmxBaseText, "1e20", &light().dmxBase, nullptr, 2147483647},
      {page->m_dmxOffsetText, "-3.7", &light().dmxOffset, nullptr, -3},
      {page->m_dmxOffsetText, "1e999", &light().dmxOffset, nullptr, -3},
      {page->m_cameraKelvinText, "5400K", nullptr, &light().camKelvin, 5400},
      {page->m_cameraKelvinText, "K", nullptr, &light().camKelvin, 5400},
      {page->m_cameraKelvinText, " 6500.5", nullptr, &light().camKelvin, 6500.5},
  };
  for (const auto& c : cases) {
    Type(c.field, c.text);
    if (c.intTarget) {
      EXPECT_EQ(*c.intTarget, c.expected) << c.text;
    }
    if (c.doubleTarget) {
      EXPECT_EQ(*c.doubleTarget, c.expected) << c.text;
    }
  }
  Type(page->m_nameText, "Key Light");
  EXPECT_EQ(light().name, "Key Light");
  // Display fields store nothing.
  light().multi = 2;
  light().imageFile = "a.exr";
  Type(page->m_multiplyText, "9");
  Type(page->m_imageFileText, "b.exr");
  Type(page->m_objectFileText, "b.obj");
  EXPECT_EQ(light().multi, 2);
  EXPECT_EQ(light().imageFile, "a.exr");
  EXPECT_EQ(light().objectFile, "");
  page->FillFromLight();
  guitest::ExpectShowsRounded(page->m_multiplyText, {2});
  EXPECT_EQ(page->m_imageFileText->GetValue(), "a.exr");
}

// A press on the slider's track with or without Alt, as a drag step.
void DragTo(MySliderNew* slider, int x, bool alt) {
  guitest::SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(x, 5));
  guitest::SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(x, 5), alt ? wxMOD_ALT : 0, true);
  guitest::SendMouse(slider, wxEVT_LEFT_UP, wxPoint(x, 5));
  guitest::SendMouse(slider, wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
}

// Member pointers let one loop cover the width/height pair and the area pair, each dragged from
// both sides.
TEST_F(EditorPage, AltLinksTheSliderPairs) {
  const struct {
    MySliderNew* MyBWCanvas::*dragged;
    MySliderNew* MyBWCanvas::*partner;
    double sIBLLamp::*stored;
    double sIBLLamp::*linked;
  } pairs[] = {
      {&MyBWCanvas::m_widthSlider, &MyBWCanvas::m_heightSlider, &sIBLLamp::width, &sIBLLamp::height},
      {&MyBWCanvas::m_heightSlider, &MyBWCanvas::m_widthSlider, &sIBLLamp::height, &sIBLLamp::width},
      {&MyBWCanvas::m_areaWidthSlider, &MyBWCanvas::m_areaHeightSlider, &sIBLLamp::areaWidth,
       &sIBLLamp::areaHeight},
      {&MyBWCanvas::m_areaHeightSlider, &MyBWCanvas::m_areaWidthSlider, &sIBLLamp::areaHeight,
       &sIBLLamp::areaWidth},
  };
  for (const auto& p : pairs) {
    MySliderNew* dragged = page->*p.dragged;
    MySliderNew* partner = page->*p.partner;
    // All four sizes, and the partner slider, are reset to 0.5 so that any change made through the
    // link shows.
    light().width = light().height = light().areaWidth = light().areaHeight = 0.5;
    partner->SetValue(0.5);

    // A plain press at x 120 raises only the dragged slider above 1; its partner and the linked
    // value stay at 0.5.
    DragTo(dragged, 120, false);
    const double first = dragged->m_value;
    ASSERT_GT(first, 1.0);
    EXPECT_EQ(light().*p.stored, first);
    EXPECT_EQ(light().*p.linked, 0.5);
    EXPECT_EQ(partner->m_value, 0.5);

    // With Alt, a press further right at 180 sets the dragged slider, its partner and both stored
    // values to the same new value.
    DragTo(dragged, 180, true);
    const double second = dragged->m_value;
    ASSERT_GT(second, first);
    EXPECT_EQ(light().*p.stored, second);
    EXPECT_EQ(light().*p.linked, second);
    EXPECT_EQ(partner->m_value, second);
  }
  // Scale has no partner, but an Alt press still stores its slider's value.
  DragTo(page->m_scaleSlider, 150, true);
  EXPECT_EQ(light().scale, page->m_scaleSlider->m_value);
  EXPECT_GT(light().scale, 1.0);
}

// A selection outside 0 and 1 leaves the stored shape as the previous case set it: 5 and -1 keep
// 0, and 2 keeps the 1 before it.
TEST_F(EditorPage, ShapeChoiceStoresOnlyKnownShapes) {
  const struct {
    int selection;
    int shape;
  } cases[] = {{1, 1}, {0, 0}, {5, 0}, {-1, 0}, {1, 1}, {2, 1}};
  for (const auto& c : cases) {
    page->m_shapePopup->m_selection = c.selection;
    // 235 is the shape popup's id from the layout table, so the event reaches the page's shape
    // handler.
    wxCommandEvent choice(wxEVT_COMBOBOX, 235);
    choice.SetEventObject(page->m_shapePopup);
    page->m_shapePopup->ProcessWindowEvent(choice);
    EXPECT_EQ(light().shape, c.shape) << c.selection;
  }
}

TEST_F(EditorPage, FillFromLightWritesEveryField) {
  sIBLLamp& l = light();
  l.name = "Panel";
  l.imageFile = "panel.exr";
  l.maskFile = "panel_mask.jpg";
  l.objectFile = "panel_object.obj";
  l.frameFile = "frame.obj";
  l.width = 1.5;
  l.height = 0.75;
  l.areaWidth = 1.25;
  l.areaHeight = 0.5;
  l.multi = 2.5;
  l.color[0] = 2;
  l.color[1] = -1;
  l.color[2] = 0.5;
  l.frameColor[0] = 0.25;
  l.scale = 2.5;
  l.shape = 1;
  l.camKelvin = 5600;
  l.dmxBase = 17;
  l.dmxOffset = -2;
  // Every field is filled from the light, with Kelvin in "%f" and the DMX numbers as integers.
  page->FillFromLight();

  const struct {
    wxTextCtrl* field;
    const char* text;
  } texts[] = {{page->m_nameText, "Panel"},
               {page->m_imageFileText, "panel.exr"},
               {page->m_maskFileText, "panel_mask.jpg"},
               {page->m_objectFileText, "panel_object.obj"},
               {page->m_frameFileText, "frame.obj"},
               {page->m_cameraKelvinText, "5600.000000"},
               {page->m_dmxBaseText, "17"},
               {page->m_dmxOffsetText, "-2"}};
  for (const auto& t : texts) EXPECT_EQ(t.field->GetValue(), t.text);
  guitest::ExpectShowsRounded(page->m_multiplyText, {2.5});
  EXPECT_EQ(page->m_colorText->GetValue(), "2.000000,-1.000000,0.500000");
  EXPECT_EQ(page->m_frameColorText->GetValue(), "0.250000,0.000000,0.000000");
  EXPECT_EQ(page->m_widthSlider->m_value, 1.5);
  EXPECT_EQ(page->m_heightSlider->m_value, 0.75);
  EXPECT_EQ(page->m_areaWidthSlider->m_value, 1.25);
  EXPECT_EQ(page->m_areaHeightSlider->m_value, 0.5);
  EXPECT_EQ(page->m_scaleSlider->m_value, 2.5);
  EXPECT_EQ(page->m_shapePopup->m_selection, 1);
  EXPECT_EQ(page->m_shapePopup->m_text->GetValue(), "Circular");
  // The swatch paints the colour as stored and opens its dialog inside the byte range.
  EXPECT_EQ(page->m_colorSwatch->m_red, 2);
  EXPECT_EQ(page->m_colorSwatch->m_green, -1);
  EXPECT_EQ(page->m_colorSwatch->m_colour, wxColour(255, 0, 127));
  EXPECT_EQ(page->m_frameColorSwatch->m_colour, wxColour(63, 0, 0));
  // Written back through the fields' handlers unchanged.
  EXPECT_EQ(l.dmxBase, 17);
  EXPECT_EQ(l.dmxOffset, -2);
  EXPECT_EQ(l.camKelvin, 5600);
  EXPECT_EQ(l.color[2], 0.5);
}

TEST_F(EditorPage, PaintsOnePanelOnTheWindowBackground) {
  g_colourWindowBg = wxColour(10, 20, 30);
  g_colourElement1Bg = wxColour(200, 100, 50);
  // RenderDraw paints the page into a 520 by 320 image. The panel colour must cover x 2 to 473 and
  // reach y 298, while the window colour shows at x 477, at y 302 and at both corners.
  const wxImage image = guitest::RenderDraw(*page, wxSize(520, 320));
  const struct {
    int x, y;
    wxColour colour;
  } cases[] = {{240, 150, g_colourElement1Bg}, {2, 150, g_colourElement1Bg},
               {240, 298, g_colourElement1Bg}, {473, 150, g_colourElement1Bg},
               {477, 150, g_colourWindowBg},  {240, 302, g_colourWindowBg},
               {0, 0, g_colourWindowBg},      {519, 319, g_colourWindowBg}};
  for (const auto& c : cases)
    EXPECT_EQ(wxColour(image.GetRed(c.x, c.y), image.GetGreen(c.x, c.y), image.GetBlue(c.x, c.y)),
              c.colour)
        << c.x << "," << c.y;
  // The globals changed above are put back for whatever runs after.
  SetDefaultInterfaceColours();
}

// The page on screen with the shipped skins: the panel, the fields in the input
// colours and the skin buttons show. LUMAVAR_PAGE_SCREENSHOT=<file.png> keeps the picture.
TEST_F(EditorPage, ShowsOnScreenWithTheSkins) {
  // The skins are loaded from the source folder named by LUMAVAR_SOURCE_DIR, so the test fails
  // without that variable.
  const char* source = std::getenv("LUMAVAR_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  LoadSkinImages(wxString::FromUTF8(source));
  {
    guitest::TestFrame shown(wxSize(560, 340), g_colourWindowBg);
    auto* onScreen = new MyBWCanvas(shown.get(), nullptr, 1299, wxPoint(0, 0), wxSize(520, 300),
                                    wxBORDER_NONE);
    onScreen->SetForegroundColour(g_colourWindowFg);
    onScreen->SetBackgroundColour(g_colourWindowBg);
    // The virtual size is taller than the page, so it can scroll like the real page.
    onScreen->SetVirtualSize(480, 1000);
    sIBLLamp& l = light();
    l.name = "Key Light";
    l.imageFile = "lamp.day.exr";
    l.maskFile = "lamp_mask.jpg";
    l.objectFile = "lamp_object.obj";
    l.width = 10;
    l.height = 5;
    l.areaWidth = 8;
    l.areaHeight = 4;
    l.multi = 2;
    l.color[0] = 1;
    l.color[1] = 0.5;
    l.color[2] = 0.25;
    l.frameColor[0] = l.frameColor[1] = l.frameColor[2] = 0.2;
    l.scale = 2.5;
    l.shape = 1;
    l.camKelvin = 5600;
    l.dmxBase = 1;
    onScreen->FillFromLight();
    shown->Refresh();
    PumpEvents();
    const wxImage grab = guitest::GrabWindow(onScreen);
    if (const char* out = std::getenv("LUMAVAR_PAGE_SCREENSHOT"))
      grab.SaveFile(wxString::FromUTF8(out), wxBITMAP_TYPE_PNG);
    auto at = [&](int x, int y) {
      return wxColour(grab.GetRed(x, y), grab.GetGreen(x, y), grab.GetBlue(x, y));
    };
    EXPECT_EQ(at(3, 290), g_colourElement1Bg);     // the panel, below the last row
    EXPECT_EQ(at(500, 150), g_colourWindowBg);     // right of the panel
    EXPECT_EQ(at(200, 12), g_colourInputBg);       // the name field's background
    // The light colour 1, 0.5, 0.25 scaled by 255 and truncated gives 255, 127, 63.
    EXPECT_EQ(at(192, 136), wxColour(255, 127, 63));  // inside the light colour swatch
  }
  FreeSkinImages();
}

// A flat quad in the x–z plane with y at 0, its four corners going round from (x0, z0).
MeshArray Mesh(double x0, double x1, double z0, double z1) {
  MeshArray m;
  m.x = {x0, x1, x1, x0};
  m.z = {z0, z0, z1, z1};
  m.y = {0, 0, 0, 0};
  return m;
}

TEST_F(EditorPage, AutoTextureSizeTakesTheMeshExtent) {
  // The extent is x1 − x0 = 1 and z1 − z0 = 0.5; these become width and height and are shown on
  // the sliders. An empty mesh gives 0 for both.
  page->AutoTextureSize(Mesh(-0.5, 0.5, -0.25, 0.25));
  EXPECT_EQ(light().width, 1.0);
  EXPECT_EQ(light().height, 0.5);
  EXPECT_EQ(page->m_heightSlider->m_value, 0.5);
  // The 40-pixel box shows the value rounded to what fits.
  double shown = 0;
  ASSERT_TRUE(page->m_heightSlider->m_text->GetValue().ToCDouble(&shown));
  EXPECT_DOUBLE_EQ(shown, 0.5);
  page->AutoTextureSize(MeshArray());
  EXPECT_EQ(light().width, 0.0);
  EXPECT_EQ(light().height, 0.0);
}

TEST_F(EditorPage, AutoAreaSizeScalesTheExtentByTheLitColumns) {
  // A black 100 by 4 image with one lit column at x 20 in every row.
  Bitmap image = Uniform(100, 4, FIRGBF{0, 0, 0});
  for (int row = 0; row < 4; ++row)
    reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(image.get(), row))[20] = FIRGBF{1, 1, 1};
  // The 1 by 0.5 extent comes out scaled to 0.8 by 0.4, the same factor on both axes.
  ASSERT_TRUE(page->AutoAreaSize(Mesh(-0.5, 0.5, -0.25, 0.25), image.get()));
  EXPECT_DOUBLE_EQ(light().areaWidth, 0.8);
  EXPECT_DOUBLE_EQ(light().areaHeight, 0.4);
  EXPECT_EQ(page->m_areaHeightSlider->m_value, light().areaHeight);

  // No mesh with an image: the area becomes 0.
  ASSERT_TRUE(page->AutoAreaSize(MeshArray(), image.get()));
  EXPECT_EQ(light().areaWidth, 0.0);

  // No image, or a black one.
  light().areaWidth = light().areaHeight = 3;
  // Without an image the call fails and the area keeps 3, while a black image succeeds and sets
  // the area to 0.
  EXPECT_FALSE(page->AutoAreaSize(Mesh(0, 1, 0, 1), nullptr));
  EXPECT_EQ(light().areaWidth, 3);
  Bitmap black = Uniform(10, 10, FIRGBF{0, 0, 0});
  EXPECT_TRUE(page->AutoAreaSize(Mesh(0, 1, 0, 1), black.get()));
  EXPECT_EQ(light().areaWidth, 0.0);
  EXPECT_EQ(light().areaHeight, 0.0);
}

TEST_F(EditorPage, AutoLightFillsMultiplierAndColour) {
  Bitmap image = Uniform(8, 8, FIRGBF{2.0f, 1.0f, 0.5f});
  // For a uniform 2, 1, 0.5 image the multiplier is 2 and the colour is the pixel divided by it:
  // 1, 0.5, 0.25.
  ASSERT_TRUE(page->AutoLight(image.get()));
  EXPECT_EQ(light().multi, 2.0);
  EXPECT_EQ(light().color[0], 1.0);
  EXPECT_EQ(light().color[1], 0.5);
  EXPECT_EQ(light().color[2], 0.25);
  guitest::ExpectShowsRounded(page->m_multiplyText, {2});
  EXPECT_EQ(page->m_colorText->GetValue(), "1.000000,0.500000,0.250000");
  EXPECT_EQ(page->m_colorSwatch->m_green, 0.5);

  Bitmap black = Uniform(8, 8, FIRGBF{0, 0, 0});
  // A black image and a null image both fail and leave the previous multiplier and colour.
  EXPECT_FALSE(page->AutoLight(black.get()));
  EXPECT_FALSE(page->AutoLight(nullptr));
  EXPECT_EQ(light().multi, 2.0);
  EXPECT_EQ(light().color[1], 0.5);
}

TEST_F(EditorPage, GenerateObjectNamesAndBuildsTheMesh) {
  const struct {
    const char* image;
    const char* object;
    int shape;
    size_t vertices;
  } cases[] = {{"lamp.day.exr", "lamp_object.obj", 0, 4},
               {"lamp", "lamp_object.obj", 1, 33},
               {"", "_object.obj", 0, 4}};
  for (const auto& c : cases) {
    light().imageFile = c.image;
    light().objectSourceFolder = "/old/folder";
    light().shape = c.shape;
    light().width = 2;
    light().height = 1;
    MeshArray mesh = Mesh(-9, 9, -9, 9);
    // The old ±9 mesh is replaced, and the object's source folder is emptied.
    page->GenerateObject(mesh);
    EXPECT_EQ(light().objectFile, c.object);
    EXPECT_EQ(light().objectSourceFolder, "");
    EXPECT_EQ(page->m_objectFileText->GetValue(), c.object);
    EXPECT_EQ(mesh.VertexCount(), c.vertices) << c.image;
    // Measured again, the generated mesh is as large as the fixture.
    page->AutoTextureSize(mesh);
    EXPECT_NEAR(light().width, 2, 1e-9) << c.image;
    EXPECT_NEAR(light().height, 1, 1e-9) << c.image;
  }
}

class MeshPickers : public EditorPage {
 protected:
  // Writes text to a file in the temporary folder and returns its path; the unnamed ofstream is
  // closed at the end of its statement, so the file is complete on return.
  wxString WriteObj(const char* name, const char* text) {
    const wxString path = wxString::FromUTF8(dir.File(name));
    std::ofstream(dir.File(name)) << text;
    return path;
  }
  TempDir dir;
};

TEST_F(MeshPickers, ChosenMeshReplacesTheOldOne) {
  const wxString path = WriteObj("lamp.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 3\n");
  for (bool frameMesh : {false, true}) {
    MeshArray mesh = Mesh(-9, 9, -9, 9);
    if (frameMesh)
      page->ApplyFrameFile(path, mesh);
    else
      page->ApplyObjectFile(path, mesh);
    // The file's third vertex "1 0 1" arrives as x 1, mesh z 0 (the file's y) and mesh y 1 (the
    // file's z).
    EXPECT_EQ(mesh.VertexCount(), 3u);
    EXPECT_EQ(mesh.FaceCount(), 1u);
    EXPECT_EQ(mesh.x[1], 1.0);
    EXPECT_EQ(mesh.z[2], 0.0);  // the file's z is the mesh's y
    EXPECT_EQ(mesh.y[2], 1.0);
  }
  // Only the file name is stored and shown, while the folder goes into the source-folder field.
  EXPECT_EQ(light().objectFile, "lamp.obj");
  EXPECT_EQ(light().frameFile, "lamp.obj");
  EXPECT_EQ(light().objectSourceFolder, wxString::FromUTF8(dir.str()));
  EXPECT_EQ(light().frameSourceFolder, wxString::FromUTF8(dir.str()));
  EXPECT_EQ(page->m_objectFileText->GetValue(), "lamp.obj");
  EXPECT_EQ(page->m_frameFileText->GetValue(), "lamp.obj");

  // A file that does not open still names the mesh and leaves it empty.
  MeshArray mesh = Mesh(0, 1, 0, 1);
  // A missing file still sets the object name, but the mesh is left with no vertices.
  page->ApplyObjectFile(wxString::FromUTF8(dir.File("gone.obj")), mesh);
  EXPECT_EQ(mesh.VertexCount(), 0u);
  EXPECT_EQ(light().objectFile, "gone.obj");
}

TEST_F(MeshPickers, ButtonsAskThroughTheDialogAndCancelChangesNothing) {
  // With no answers scripted, both file dialogs are cancelled.
  guitest::ScriptedDialogs dialogs;
  g_fileDialogDir = "/data/sets";
  light().objectFile = "keep.obj";
  light().frameFile = "keep_frame.obj";
  page->FillFromLight();
  for (ApplyButton* button : {page->m_objectFileButton, page->m_frameFileButton}) {
    guitest::Click(button, wxPoint(5, 5));
    PumpEvents();
  }
  ASSERT_EQ(dialogs.files.size(), 2u);
  // Both buttons ask with the same title, start in g_fileDialogDir and offer every file type.
  for (const FileRequest& r : dialogs.files) {
    EXPECT_EQ(r.title, "Load Frame Object");
    EXPECT_EQ(r.defaultDir, "/data/sets");
    EXPECT_EQ(r.defaultFile, "");
    EXPECT_EQ(r.wildcard, "all files (*.*)|*.*");
    EXPECT_TRUE(r.style & wxFD_OPEN);
  }
  EXPECT_EQ(light().objectFile, "keep.obj");
  EXPECT_EQ(light().frameFile, "keep_frame.obj");
  EXPECT_EQ(page->m_objectFileText->GetValue(), "keep.obj");

  // The one answer goes to the object button, so only the object file changes and the frame file
  // stays.
  dialogs.fileAnswers = {WriteObj("new.obj", "v 0 0 0\n")};
  guitest::Click(page->m_objectFileButton, wxPoint(5, 5));
  PumpEvents();
  EXPECT_EQ(light().objectFile, "new.obj");
  EXPECT_EQ(page->m_objectFileText->GetValue(), "new.obj");
  EXPECT_EQ(light().frameFile, "keep_frame.obj");
  // The global folder is cleared for later tests.
  g_fileDialogDir.clear();
}

}  // namespace
