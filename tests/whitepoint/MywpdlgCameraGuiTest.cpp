// The whitepoint dialog's camera side with fake cameras: finding them, reading frames,
// the pick readout and the camera popup.
#include "support/GuiTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "FakeCamera.h"
#include "model/CurrentSet.h"
#include "whitepoint/MyCamview.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyPopup.h"

namespace {

using guitest::PumpEvents;
using guitest::WaitUntil;

// Each test fills in the FakeCameras member before calling Open(), because the dialog probes for
// cameras and reads a first frame while it is being constructed.
class DialogCamera : public ::testing::Test {
 protected:
  // Destroy only queues the top-level dialog for deletion, so the pump lets that deletion run. The
  // working light's lists are cleared because every test shares that global.
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    PumpEvents();
    g_workingLight.ClearLists();
  }

  Mywpdlg& Open() {
    m_dialog = new Mywpdlg(nullptr, wxID_ANY, "Calibrate Whitepoint");
    return *m_dialog;
  }
  // Copies the camera popup's item strings in order, so the whole list can be compared in one
  // EXPECT_EQ.
  std::vector<wxString> PopupItems() const {
    std::vector<wxString> items;
    for (const wxString& item : m_dialog->m_cameraPopup->m_list->m_items) items.push_back(item);
    return items;
  }
  // Reads the labels in the order r, g, b, h, s, v. Before any measurement they hold those
  // letters; after one they hold numbers with six decimals.
  std::vector<wxString> Readout() const {
    std::vector<wxString> texts;
    for (wxStaticText* label : {m_dialog->m_redValue, m_dialog->m_greenValue,
                                m_dialog->m_blueValue, m_dialog->m_hueValue,
                                m_dialog->m_saturationValue, m_dialog->m_valueValue})
      texts.push_back(label->GetLabel());
    return texts;
  }

  FakeCameras m_cameras;
  Mywpdlg* m_dialog = nullptr;
};

TEST_F(DialogCamera, FindsTheCamerasAndOpensTheLowestAt640By480) {
  // Only indices 0 and 2 answer. The slots in between must stay unfound, and the popup names the
  // cameras by their capture index.
  m_cameras.present = {0, 2};
  m_cameras.frames = [](int) { return FakeCameras::Uniform(255, 0, 0); };
  Mywpdlg& dialog = Open();

  EXPECT_EQ(dialog.m_cameraCount, 2);
  for (int i = 0; i < Mywpdlg::kCameraSlots; ++i)
    EXPECT_EQ(dialog.m_cameraFound[i], i == 0 || i == 2 ? 1 : 0) << i;
  EXPECT_EQ(PopupItems(), (std::vector<wxString>{"Camera 0", "Camera 2"}));
  EXPECT_EQ(dialog.m_cameraPopup->m_count, 2);
  // Items exist but none is chosen, which is why the popup text later reads "none" rather than a
  // camera name.
  EXPECT_EQ(dialog.m_cameraPopup->m_selection, -1);
  // The probe's capture tried every index and is gone; the view's is open on camera 0.
  for (int i = 0; i < 50; ++i) {
    const std::string open = "open " + std::to_string(i);
    // Index 0 is opened twice, by the probe and by the view. Every other index up to 49 is opened
    // once, by the probe alone.
    EXPECT_EQ(std::count(m_cameras.calls.begin(), m_cameras.calls.end(), open), i == 0 ? 2 : 1);
  }
  // Two captures were made, the probe's and the view's, and only the view's is still alive.
  EXPECT_EQ(m_cameras.created, 2);
  EXPECT_EQ(m_cameras.live, 1);
  ASSERT_TRUE(dialog.m_camView->m_capture->IsOpened());
  // The size is requested only once, on the view's capture.
  EXPECT_EQ(m_cameras.Count("set 3 640"), 1);
  EXPECT_EQ(m_cameras.Count("set 4 480"), 1);

  // The first frame is in the view and measured: pure red, with hue 0.
  EXPECT_EQ(dialog.m_camView->m_bitmap.GetSize(), wxSize(640, 480));
  // For 255,0,0 the means are 255, 0 and 0. Red is the largest channel and green equals blue, so
  // hue is 0, saturation (255-0)/255 is 1 and value 255/255 is 1.
  EXPECT_EQ(Readout(), (std::vector<wxString>{"255.000000", "0.000000", "0.000000", "0.000000",
                                              "1.000000", "1.000000"}));
  // The clipped flag is expected set for this frame, whose red reaches 255. The split frame later,
  // with no channel at 255, expects 0.
  EXPECT_EQ(dialog.m_pickClipped, 1);

  dialog.Show();
  EXPECT_TRUE(WaitUntil([&] { return dialog.m_cameraPopup->m_text->GetValue() == "none"; }));
}

// The probe still opens all 50 indices. None answers, and the popup holds the single item "none".
TEST_F(DialogCamera, WithoutCamerasNothingOpensAndTheReadoutKeepsItsLetters) {
  Mywpdlg& dialog = Open();
  EXPECT_EQ(dialog.m_cameraCount, 0);
  EXPECT_EQ(PopupItems(), std::vector<wxString>{"none"});
  EXPECT_EQ(m_cameras.Count("open "), 50);
  EXPECT_EQ(m_cameras.Count("read"), 0);
  // With no open capture, GrabFrame returns false without a single read, whatever the attempt
  // count.
  EXPECT_FALSE(dialog.GrabFrame(5));
  EXPECT_EQ(m_cameras.Count("read"), 0);
  EXPECT_EQ(Readout(), (std::vector<wxString>{"r", "g", "b", "h", "s", "v"}));
  // The view keeps its 10 by 10 starting bitmap because no frame ever arrived.
  EXPECT_EQ(dialog.m_camView->m_bitmap.GetSize(), wxSize(10, 10));
}

TEST_F(DialogCamera, GrabFrameTriesUpToItsAttemptsAndKeepsTheOldFrameOnFailure) {
  m_cameras.present = {0};
  // reads counts every read. emptyBefore makes that many reads return an empty frame before a 320
  // by 240 one comes back.
  int reads = 0, emptyBefore = 0;
  m_cameras.frames = [&](int) {
    ++reads;
    if (emptyBefore > 0) {
      --emptyBefore;
      return CameraFrame();
    }
    return FakeCameras::Uniform(10, 20, 30, 320, 240);
  };
  Mywpdlg& dialog = Open();
  // Opening the dialog already made one read before the cases start.
  ASSERT_EQ(reads, 1);

  struct Case {
    int empty, attempts;
    bool arrives;
    int reads;
  };
  // Each case lists the empty frames, the attempts allowed, whether a frame arrives, and the reads
  // expected. With four empty and five attempts, reads 1 to 4 are empty and read 5 succeeds. With
  // five empty and five attempts, every read fails and the result is false after 5 reads.
  for (const Case& c : {Case{4, 5, true, 5}, Case{5, 5, false, 5}, Case{0, 1, true, 1},
                        Case{3, 1, false, 1}}) {
    SCOPED_TRACE(testing::Message() << c.empty << " empty, " << c.attempts << " attempts");
    // A 7 by 7 bitmap marks the old frame, so a failed grab can be seen to leave it as it was.
    dialog.m_camView->m_bitmap = wxBitmap(7, 7, 24);
    const wxBitmap before = dialog.m_camView->m_bitmap;
    const int autoExposure = m_cameras.Count("set 21 3");
    reads = 0;
    emptyBefore = c.empty;
    EXPECT_EQ(dialog.GrabFrame(c.attempts), c.arrives);
    EXPECT_EQ(reads, c.reads);
    // The call logged as "set 21 3" happens once per GrabFrame call, whether or not a frame
    // arrives.
    EXPECT_EQ(m_cameras.Count("set 21 3"), autoExposure + 1);
    if (c.arrives)
      EXPECT_EQ(dialog.m_camView->m_bitmap.GetSize(), wxSize(320, 240));
    else
      EXPECT_TRUE(dialog.m_camView->m_bitmap.IsSameAs(before));
  }
}

// A frame of 1920 x 1080 is 6 MB: every grab after the first reads into the buffer the
// one before took, and the view shows the latest frame.
TEST_F(DialogCamera, GrabsReadIntoTheBufferOfTheGrabBefore) {
  m_cameras.present = {0};
  int shade = 0;
  m_cameras.frames = [&](int) { return FakeCameras::Uniform(shade, 100, 200, 1920, 1080); };
  Mywpdlg& dialog = Open();
  // The grabs use shades 10, 30 and 50, so the view must end showing red 50.
  for (shade = 10; shade <= 50; shade += 20) ASSERT_TRUE(dialog.GrabFrame(1));
  // 1920 * 1080 * 3 = 6,220,800 bytes, one whole frame at three bytes per pixel.
  const size_t frameBytes = 1920u * 1080 * 3;
  ASSERT_EQ(m_cameras.roomAtRead.size(), 4u);  // the one on opening, then three
  // The first read may start with no buffer. Every later read must be given at least a whole frame
  // of room.
  for (size_t k = 1; k < m_cameras.roomAtRead.size(); ++k)
    EXPECT_GE(m_cameras.roomAtRead[k], frameBytes) << "read " << k;
  const wxImage shown = dialog.m_camView->m_bitmap.ConvertToImage();
  EXPECT_EQ(shown.GetSize(), wxSize(1920, 1080));
  EXPECT_EQ(shown.GetRed(960, 540), 50);
  EXPECT_EQ(shown.GetBlue(960, 540), 200);
}

TEST_F(DialogCamera, ReadoutShowsTheMeansAndAnEmptySquareIsNoMeasurement) {
  m_cameras.present = {0};
  // Left half one colour, right half another, so the square's place decides.
  m_cameras.frames = [](int) {
    CameraFrame frame = FakeCameras::Uniform(100, 150, 200);
    // Paints 200,0,0 from x 320 over all 480 rows, covering the right half.
    FakeCameras::Paint(frame, 320, 0, 320, 480, 200, 0, 0);
    return frame;
  };
  // Opening measures the starting square, which covers both halves equally. That gives means 150,
  // 75 and 100. Value is 150/255 = 0.588235 and saturation is (150-75)/150 = 0.5. Red is the
  // largest, so hue is (75-100)/75/6 = -0.0556, which wraps to 0.944444.
  Mywpdlg& dialog = Open();
  // Half 100,150,200 and half 200,0,0.
  EXPECT_EQ(Readout(), (std::vector<wxString>{"150.000000", "75.000000", "100.000000",
                                              "0.944444", "0.500000", "0.588235"}));
  EXPECT_EQ(dialog.m_pickClipped, 0);

  double red = -1, green = -1, blue = -1;
  // m_pickX is a fraction of the frame width, so 0.1 puts the square inside the left half.
  dialog.m_camView->m_pickX = 0.1f;
  ASSERT_TRUE(dialog.MeasurePick(red, green, blue));
  EXPECT_EQ(red, 100);
  EXPECT_EQ(green, 150);
  EXPECT_EQ(blue, 200);

  const std::vector<wxString> shown = Readout();
  dialog.m_camView->m_pickX = 3.0f;
  // At 3.0 the square lies past the right edge. MeasurePick returns false, red is set to 0, and
  // the readout keeps the previous numbers.
  EXPECT_FALSE(dialog.MeasurePick(red, green, blue));
  EXPECT_EQ(red, 0);
  EXPECT_EQ(Readout(), shown);
}

TEST_F(DialogCamera, ChoosingTheSecondItemOpensItsCaptureIndex) {
  m_cameras.present = {0, 2};
  // Camera 2 sends blue and camera 0 sends red, so the readout shows which one is open.
  m_cameras.frames = [](int index) {
    return index == 2 ? FakeCameras::Uniform(0, 0, 90) : FakeCameras::Uniform(90, 0, 0);
  };
  Mywpdlg& dialog = Open();
  m_cameras.calls.clear();

  struct Case {
    int selection;
    std::vector<std::string> calls;
  };
  // Item 1 is "Camera 2", so choosing it opens capture index 2, sets the size and the "set 21 3"
  // call, then reads once. A selection past the last item, or -1, makes no camera call.
  const Case cases[] = {
      {1, {"open 2", "set 3 640", "set 4 480", "set 21 3", "read 2"}},
      {0, {"open 0", "set 3 640", "set 4 480", "set 21 3", "read 0"}},
      {2, {}},   // not an item
      {-1, {}},  // nothing chosen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    m_cameras.calls.clear();
    dialog.m_cameraPopup->m_selection = c.selection;
    wxCommandEvent chosen(wxEVT_COMBOBOX, Mywpdlg::kCameraPopupId);
    chosen.SetEventObject(dialog.m_cameraPopup);
    // The event starts at the popup's own handler and has to propagate up to the dialog, as
    // command events do.
    dialog.m_cameraPopup->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(m_cameras.calls, c.calls);
  }
  dialog.m_cameraPopup->m_selection = 1;
  wxCommandEvent chosen(wxEVT_COMBOBOX, Mywpdlg::kCameraPopupId);
  // This time the event goes straight to the dialog. Item 1 again opens camera 2, whose blue 90
  // appears in the readout.
  dialog.GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(dialog.m_blueValue->GetLabel(), "90.000000");
}

TEST_F(DialogCamera, PressInTheViewMovesTheSquareAndMeasuresThere) {
  m_cameras.present = {0};
  m_cameras.frames = [](int) {
    CameraFrame frame = FakeCameras::Uniform(0, 0, 200);
    // Green fills the 200 by 200 top-left corner and the rest stays blue, so the press point
    // decides which colour is read.
    FakeCameras::Paint(frame, 0, 0, 200, 200, 0, 180, 0);  // green top left
    return frame;
  };
  Mywpdlg& dialog = Open();
  dialog.Show();
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_camView->IsShownOnScreen(); }));
  dialog.Raise();
  PumpEvents();
  // Before the press the square lies outside the green corner, so green reads 0.
  EXPECT_EQ(dialog.m_greenValue->GetLabel(), "0.000000");

  // Live view on: the pick change stops the camera timer and starts it again.
  dialog.m_liveViewCheck->m_state = 1;
  // With an interval of 100000, a 100 after the press can only come from the restart.
  dialog.m_cameraTimer->Start(100000);
  const int readsBefore = m_cameras.Count("read");
  wxUIActionSimulator sim;
  sim.MouseMove(dialog.m_camView->ClientToScreen(wxPoint(100, 100)));
  PumpEvents();
  sim.MouseDown();
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_greenValue->GetLabel() == "180.000000"; }, 5000));
  sim.MouseUp();
  PumpEvents();
  // The press is stored as a fraction of the 640-pixel width: 100 / 640 = 0.15625.
  EXPECT_FLOAT_EQ(dialog.m_camView->m_pickX, 100.0f / 640);
  EXPECT_GE(m_cameras.Count("read"), readsBefore + 1);
  EXPECT_TRUE(dialog.m_cameraTimer->IsRunning());
  EXPECT_EQ(dialog.m_cameraTimer->GetInterval(), 100);

  // A camera that stopped: the timer stays off even with live view on.
  m_cameras.frames = [](int) { return CameraFrame(); };
  wxCommandEvent changed(wxEVT_BUTTON, Mywpdlg::kCameraViewId);
  // Now every read is empty, so the grab run by the change event fails and the timer is not
  // started again.
  dialog.GetEventHandler()->ProcessEvent(changed);
  EXPECT_FALSE(dialog.m_cameraTimer->IsRunning());
}

TEST_F(DialogCamera, CameraTimerGrabsAFrameEachTick) {
  m_cameras.present = {0};
  Mywpdlg& dialog = Open();
  const int reads = m_cameras.Count("read");
  dialog.m_cameraTimer->Start(20);
  // At 20 ms per tick, three more reads must appear within the wait. The timer is then stopped so
  // no tick outlives the dialog.
  EXPECT_TRUE(WaitUntil([&] { return m_cameras.Count("read") >= reads + 3; }));
  dialog.m_cameraTimer->Stop();
}

}  // namespace
