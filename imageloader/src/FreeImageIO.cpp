#include "imageloader/FreeImageIO.h"

#include "model/FileNameBytes.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "imagedecoder/DecoderExchange.h"
#include "imageloader/DecoderProcess.h"

FreeImageIO g_freeImageIO = {nullptr, nullptr, nullptr, nullptr};

namespace {
unsigned DLL_CALLCONV FreeImageReadProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  return static_cast<unsigned>(fread(buffer, size, count, static_cast<FILE*>(h)));
}
unsigned DLL_CALLCONV FreeImageWriteProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  return static_cast<unsigned>(fwrite(buffer, size, count, static_cast<FILE*>(h)));
}
int DLL_CALLCONV FreeImageSeekProc(fi_handle h, long offset, int origin) {
  return fseek(static_cast<FILE*>(h), offset, origin);
}
long DLL_CALLCONV FreeImageTellProc(fi_handle h) { return ftell(static_cast<FILE*>(h)); }

wxString DamagedMessage(const wxString& path) {
  return wxString::Format("The image \"%s\" is damaged or cut short.", path);
}

// What follows the name's last ".", as the type by name is told (a longer one promises
// no type).
std::string NameEnding(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (!dot || std::strlen(dot + 1) > decoder_exchange::kMaxNameEnding) return std::string();
  return dot + 1;
}

// What the user gets of the decoder's verdict.
FreeImagePtr Answered(const wxString& path, DecodeVerdict verdict, wxString& refusal) {
  switch (verdict.kind) {
    case DecodeVerdict::kPicture:
      return std::move(verdict.picture);
    case DecodeVerdict::kUnsizable:
      // A format whose header cannot be read alone cannot be sized before it is decoded.
      refusal = wxString::Format(
          "The image \"%s\" is of a kind whose size cannot be checked before it is read.", path);
      return nullptr;
    case DecodeVerdict::kOverBudget:
      refusal = wxString::Format(
          "The image \"%s\" claims %u x %u pixels, more than the %llu (16384 x 8192) an image "
          "may have.",
          path, verdict.width, verdict.height, kMaxImagePixels);
      return nullptr;
    case DecodeVerdict::kDamaged:
      refusal = DamagedMessage(path);
      return nullptr;
    case DecodeVerdict::kUnavailable:
      // Not the picture's fault: the message names the decoder's.
      refusal = wxString::Format("The image \"%s\" could not be read: %s.", path,
                                 wxString::FromUTF8(verdict.problem));
      return nullptr;
    case DecodeVerdict::kNotLoaded:
    case DecodeVerdict::kUnknownType:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

bool WithinPixelBudget(unsigned width, unsigned height) {
  return width > 0 && height > 0 &&
         static_cast<unsigned long long>(width) * height <= kMaxImagePixels;
}

void InitFreeImageIO() {
  g_freeImageIO.read_proc = FreeImageReadProc;
  g_freeImageIO.write_proc = FreeImageWriteProc;
  g_freeImageIO.seek_proc = FreeImageSeekProc;
  g_freeImageIO.tell_proc = FreeImageTellProc;
}

FreeImagePtr LoadImageThroughIO(const wxString& path, int flags, bool* typeKnown,
                                wxString* refusal, PictureExposure* exposure) {
  PendingImageLoad load(path, flags, exposure);
  return load.Finish(typeKnown, refusal);
}

// One load's file, kept open until it is answered (the decoder may be asked again).
struct PendingImageLoad::State {
  wxString path;
  int fd = -1;
  PictureExposure* exposure = nullptr;
  bool decodes = false;  // an open regular file: task is the decoder's
  DecodeTask task;
  bool asked = false;
  uint64_t ticket = 0;  // 0: no decoder could take it

  ~State() {
    if (fd >= 0) ::close(fd);
  }
};

PendingImageLoad::PendingImageLoad(const wxString& path, int flags, PictureExposure* exposure,
                                   bool ask)
    : m_state(std::make_unique<State>()) {
  State& s = *m_state;
  s.path = path;
  s.exposure = exposure;
  if (exposure) *exposure = PictureExposure();
  if (!g_freeImageIO.read_proc) InitFreeImageIO();
  // Only a regular file: opening a named pipe would wait for a writer, and a device
  // could be read without end. O_NONBLOCK keeps the open itself from waiting.
  const wxScopedCharBuffer name = FileNameBytes(path);
  s.fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (s.fd < 0) return;
  struct stat st;
  if (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  // The picture is rebuilt in this process's FreeImage: without it (said once, when it
  // failed to load) nothing loads, as for a file that does not open.
  if (!FreeImage_FIFSupportsReading(FIF_PNG)) return;
  // Not a byte of the file is read here: the decoder reads it from the descriptor, finds
  // its type and makes every check of its header before it decodes.
  s.task.fd = s.fd;
  s.task.fileSize = static_cast<uint64_t>(st.st_size);
  s.task.nameEnding = NameEnding(name);
  s.task.flags = flags;
  s.task.maxPixels = kMaxImagePixels;
  s.task.readExposure = exposure != nullptr;
  s.decodes = true;
  if (ask) Ask();
}

PendingImageLoad::~PendingImageLoad() {
  if (m_state && m_state->asked) DecoderProcess::Instance().Forget(m_state->ticket);
}

void PendingImageLoad::Ask() {
  if (!m_state || !m_state->decodes || m_state->asked) return;
  m_state->asked = true;
  m_state->ticket = DecoderProcess::Instance().Send(m_state->task);
}

static_assert(PendingImageLoad::kMostTogether == decoder_exchange::kMaxGroup,
              "a group is as large as the decoder takes");

void PendingImageLoad::AskTogether(const std::vector<PendingImageLoad*>& loads) {
  std::vector<State*> group;
  std::vector<const DecodeTask*> tasks;
  for (PendingImageLoad* load : loads) {
    State* s = load && load->m_state ? load->m_state.get() : nullptr;
    if (!s || !s->decodes || s->asked) continue;
    if (tasks.size() == kMostTogether) break;
    s->asked = true;
    group.push_back(s);
    tasks.push_back(&s->task);
  }
  if (tasks.empty()) return;
  const uint64_t first = DecoderProcess::Instance().Send(tasks.data(), tasks.size());
  for (size_t i = 0; i < group.size(); ++i) group[i]->ticket = first ? first + i : 0;
}

uint64_t PendingImageLoad::FileBytes() const {
  return m_state && m_state->decodes ? m_state->task.fileSize : 0;
}

FreeImagePtr PendingImageLoad::Finish(bool* typeKnown, wxString* refusal) {
  if (typeKnown) *typeKnown = false;
  if (refusal) refusal->clear();
  if (!m_state) return nullptr;
  Ask();
  const std::unique_ptr<State> s = std::move(m_state);
  if (!s->decodes) return nullptr;
  DecoderProcess& decoder = DecoderProcess::Instance();
  DecodeVerdict verdict;
  // A load asked since took the decoder from this one: it is asked again.
  if (decoder.InFlight(s->ticket)) {
    verdict = decoder.Collect(s->ticket);
    // The decoder failed holding others of its group too: this one is asked again alone.
    if (verdict.askAlone) verdict = decoder.Decode(s->task);
  } else if (s->ticket != 0)
    verdict = decoder.Decode(s->task);
  else
    verdict = decoder.Collect(0);  // why no decoder took it
  if (typeKnown) *typeKnown = verdict.kind != DecodeVerdict::kUnknownType;
  if (s->exposure && verdict.kind == DecodeVerdict::kPicture) *s->exposure = verdict.exposure;
  wxString message;
  FreeImagePtr bitmap = Answered(s->path, std::move(verdict), message);
  if (refusal) *refusal = message;
  return bitmap;
}
