#pragma once
// For tests without a display: records the message boxes the code shows and answers OK;
// any other dialog is cancelled. Installed while in scope.
#include <vector>

#include "widgets/ModalDialogs.h"

class RecordedMessages : public ModalDialogs {
 public:
  RecordedMessages() { SetModalDialogs(this); }
  ~RecordedMessages() override { SetModalDialogs(nullptr); }
  RecordedMessages(const RecordedMessages&) = delete;
  RecordedMessages& operator=(const RecordedMessages&) = delete;

  std::vector<MessageRequest> messages;

  int ShowMessage(wxWindow*, const MessageRequest& request) override {
    messages.push_back(request);
    return wxOK;
  }
  bool ChooseFile(wxWindow*, const FileRequest&, wxString&) override { return false; }
  bool ChooseFolder(wxWindow*, const FolderRequest&, wxString&) override { return false; }
  bool ChooseColour(wxWindow*, const ColourRequest&, wxColour&) override { return false; }
  int RunModal(wxDialog&) override { return wxID_CANCEL; }
};
