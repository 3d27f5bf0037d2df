/*
 * Checks the seam through which the program shows dialogs. While a ScriptedDialogs is in scope,
 * GetModalDialogs returns it. It records each message box, file, colour and modal dialog request
 * and answers from its preset fields, queues or onModal callback. Other tests run the real
 * dialogs, answered by AnswerNextMessageBox and AnswerNextChooser, to check box titles and file
 * names that are not UTF-8. The last test checks that the GUI harness delivers events to an
 * EventRecorder and reads the screen back.
 */
#include "support/GuiTest.h"

#include <filesystem>
#include <string>

#include <wx/dialog.h>

#include "model/FileNameBytes.h"
#include "support/TempDir.h"
#include "widgets/ModalDialogs.h"

namespace {

using namespace guitest;

TEST(ModalDialogs, ScriptedDialogsRecordAndAnswer) {
  ScriptedDialogs dialogs;
  EXPECT_EQ(&GetModalDialogs(), &dialogs);
  dialogs.messageAnswer = wxYES;
  // messageAnswer is what ShowMessageBox returns; with no style passed, the recorded style is
  // wxOK.
  EXPECT_EQ(ShowMessageBox("Could not load", "Message"), wxYES);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Could not load");
  EXPECT_EQ(dialogs.messages[0].caption, "Message");
  EXPECT_EQ(dialogs.messages[0].style, wxOK);

  dialogs.fileAnswers.push_back("/tmp/a.ibl");
  wxString path;
  FileRequest request;
  request.title = "Load sIBL";
  // Each ChooseFile takes the next entry of fileAnswers into path.
  EXPECT_TRUE(GetModalDialogs().ChooseFile(nullptr, request, path));
  EXPECT_EQ(path, "/tmp/a.ibl");
  EXPECT_FALSE(GetModalDialogs().ChooseFile(nullptr, request, path));  // queue empty: Cancel
  // The cancelled call is recorded too, making two requests.
  EXPECT_EQ(dialogs.files.size(), 2u);

  wxColour colour;
  // With colourAnswers empty, ChooseColour returns false.
  EXPECT_FALSE(GetModalDialogs().ChooseColour(nullptr, ColourRequest{"Choose Color", *wxRED}, colour));
  dialogs.colourAnswers.push_back(*wxGREEN);
  EXPECT_TRUE(GetModalDialogs().ChooseColour(nullptr, ColourRequest{"Choose Color", *wxRED}, colour));
  EXPECT_EQ(colour, *wxGREEN);
}

TEST(ModalDialogs, OwnDialogsRunThroughTheSeam) {
  ScriptedDialogs dialogs;
  TestFrame frame;
  wxDialog dialog(frame.get(), wxID_ANY, "Configuration");
  // Without onModal, RunModal answers wxID_CANCEL.
  EXPECT_EQ(GetModalDialogs().RunModal(dialog), wxID_CANCEL);
  dialogs.onModal = [](wxDialog& d) { return d.GetTitle() == "Configuration" ? wxID_OK : -1; };
  EXPECT_EQ(GetModalDialogs().RunModal(dialog), wxID_OK);
  // Both runs are recorded by dialog title.
  ASSERT_EQ(dialogs.modalDialogs.size(), 2u);
  EXPECT_EQ(dialogs.modalDialogs[1], "Configuration");
}

// The real message box shows its caption as its window title, "Message" too, which the
// framework takes for its own default and would leave out.
TEST(ModalDialogs, RealMessageBoxesHaveTheirCaptionAsTitle) {
  TestFrame frame;
  for (const char* caption : {"Message", "Warning", "warning", "Missing Skins"}) {
    // Each caption is tried with the frame as parent and with no parent.
    for (wxWindow* parent : {static_cast<wxWindow*>(frame.get()), static_cast<wxWindow*>(nullptr)}) {
      SCOPED_TRACE(caption);
      // title starts as "(no box)", so the check below can pass only if a box titled with the
      // caption was answered.
      wxString title = "(no box)";
      AnswerNextMessageBox(&title);
      EXPECT_EQ(ShowMessageBox("Could not load", caption, wxOK | wxCENTRE, parent), wxOK);
      EXPECT_EQ(title, caption);
    }
  }
}

// The real choosers hand back a name that is not UTF-8 as its bytes, not as an empty path.
TEST(ModalDialogs, RealChoosersGiveANameThatIsNotUtf8AsItsBytes) {
  TempDir dir;
  // The bytes \xFF and \xE9 make the folder and file names invalid as UTF-8.
  const std::string folder = dir.File("bad\xFF");
  std::filesystem::create_directory(folder);
  const std::string file = dir.Write("bad\xFF/set\xE9.ibl", "[Header]\n");
  TestFrame frame;
  ModalDialogs& real = GetModalDialogs();

  bool answered = false;
  AnswerNextChooser(file, &answered);
  FileRequest request;
  request.title = "Load sIBL";
  request.defaultDir = wxString::FromUTF8(dir.str());
  request.style = wxFD_OPEN;
  wxString path;
  ASSERT_TRUE(real.ChooseFile(frame.get(), request, path));
  EXPECT_TRUE(answered);
  // FileNameBytes must give back exactly the bytes of the name on disk.
  EXPECT_EQ(std::string(FileNameBytes(path).data()), file);

  AnswerNextChooser(folder, &answered);
  FolderRequest folderRequest;
  folderRequest.title = "Select a directory";
  folderRequest.defaultPath = wxString::FromUTF8(dir.str());
  wxString chosen;
  ASSERT_TRUE(real.ChooseFolder(frame.get(), folderRequest, chosen));
  EXPECT_TRUE(answered);
  EXPECT_EQ(std::string(FileNameBytes(chosen).data()), folder);
}

TEST(ModalDialogs, InstalledOnlyWhileInScope) {
  ModalDialogs* real = &GetModalDialogs();
  {
    ScriptedDialogs dialogs;
    EXPECT_NE(&GetModalDialogs(), real);
  }
  // Leaving the scope puts the real dialogs back.
  EXPECT_EQ(&GetModalDialogs(), real);
}

// The harness itself: events reach an owner, and the screen can be read back.
TEST(GuiHarness, RecordsEventsAndReadsTheScreen) {
  TestFrame frame(wxSize(200, 100), wxColour(10, 200, 30));
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  wxCommandEvent event(wxEVT_BUTTON, 42);
  // ProcessEvent delivers the event synchronously, so the recorder has it before the count is
  // checked.
  frame->GetEventHandler()->ProcessEvent(event);
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.entries[0].id, 42);

  wxImage shot = GrabWindow(frame.get());
  ASSERT_TRUE(shot.IsOk());
  // The centre pixel of the grab must be the frame's fill colour, 10, 200, 30.
  int x = shot.GetWidth() / 2, y = shot.GetHeight() / 2;
  EXPECT_EQ(shot.GetRed(x, y), 10);
  EXPECT_EQ(shot.GetGreen(x, y), 200);
  EXPECT_EQ(shot.GetBlue(x, y), 30);
}

}  // namespace
