#include "support/GuiTest.h"

#include <wx/dialog.h>

#include "widgets/ModalDialogs.h"

namespace {

using namespace guitest;

TEST(ModalDialogs, ScriptedDialogsRecordAndAnswer) {
  ScriptedDialogs dialogs;
  EXPECT_EQ(&GetModalDialogs(), &dialogs);
  dialogs.messageAnswer = wxYES;
  EXPECT_EQ(ShowMessageBox("Could not load", "Message"), wxYES);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Could not load");
  EXPECT_EQ(dialogs.messages[0].caption, "Message");
  EXPECT_EQ(dialogs.messages[0].style, wxOK);

  dialogs.fileAnswers.push_back("/tmp/a.ibl");
  wxString path;
  FileRequest request;
  request.title = "Load sIBL";
  EXPECT_TRUE(GetModalDialogs().ChooseFile(nullptr, request, path));
  EXPECT_EQ(path, "/tmp/a.ibl");
  EXPECT_FALSE(GetModalDialogs().ChooseFile(nullptr, request, path));  // queue empty: Cancel
  EXPECT_EQ(dialogs.files.size(), 2u);

  wxColour colour;
  EXPECT_FALSE(GetModalDialogs().ChooseColour(nullptr, ColourRequest{"Choose Color", *wxRED}, colour));
  dialogs.colourAnswers.push_back(*wxGREEN);
  EXPECT_TRUE(GetModalDialogs().ChooseColour(nullptr, ColourRequest{"Choose Color", *wxRED}, colour));
  EXPECT_EQ(colour, *wxGREEN);
}

TEST(ModalDialogs, OwnDialogsRunThroughTheSeam) {
  ScriptedDialogs dialogs;
  TestFrame frame;
  wxDialog dialog(frame.get(), wxID_ANY, "Configuration");
  EXPECT_EQ(GetModalDialogs().RunModal(dialog), wxID_CANCEL);
  dialogs.onModal = [](wxDialog& d) { return d.GetTitle() == "Configuration" ? wxID_OK : -1; };
  EXPECT_EQ(GetModalDialogs().RunModal(dialog), wxID_OK);
  ASSERT_EQ(dialogs.modalDialogs.size(), 2u);
  EXPECT_EQ(dialogs.modalDialogs[1], "Configuration");
}

// The real message box shows its caption as its window title, "Message" too, which the
// framework takes for its own default and would leave out.
TEST(ModalDialogs, RealMessageBoxesHaveTheirCaptionAsTitle) {
  TestFrame frame;
  for (const char* caption : {"Message", "Warning", "warning", "Missing Skins"}) {
    for (wxWindow* parent : {static_cast<wxWindow*>(frame.get()), static_cast<wxWindow*>(nullptr)}) {
      SCOPED_TRACE(caption);
      wxString title = "(no box)";
      AnswerNextMessageBox(&title);
      EXPECT_EQ(ShowMessageBox("Could not load", caption, wxOK | wxCENTRE, parent), wxOK);
      EXPECT_EQ(title, caption);
    }
  }
}

TEST(ModalDialogs, InstalledOnlyWhileInScope) {
  ModalDialogs* real = &GetModalDialogs();
  {
    ScriptedDialogs dialogs;
    EXPECT_NE(&GetModalDialogs(), real);
  }
  EXPECT_EQ(&GetModalDialogs(), real);
}

// The harness itself: events reach an owner, and the screen can be read back.
TEST(GuiHarness, RecordsEventsAndReadsTheScreen) {
  TestFrame frame(wxSize(200, 100), wxColour(10, 200, 30));
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  wxCommandEvent event(wxEVT_BUTTON, 42);
  frame->GetEventHandler()->ProcessEvent(event);
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.entries[0].id, 42);

  wxImage shot = GrabWindow(frame.get());
  ASSERT_TRUE(shot.IsOk());
  int x = shot.GetWidth() / 2, y = shot.GetHeight() / 2;
  EXPECT_EQ(shot.GetRed(x, y), 10);
  EXPECT_EQ(shot.GetGreen(x, y), 200);
  EXPECT_EQ(shot.GetBlue(x, y), 30);
}

}  // namespace
