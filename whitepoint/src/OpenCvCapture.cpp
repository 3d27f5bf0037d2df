/*
 * Loads the camera module library from the executable's own folder on the first Create, and keeps
 * its eight entry points in a function table for the rest of the run. Each OpenCvCapture wraps one
 * capture object made by the module, and each method passes that object to the matching table
 * entry, turning the module's int result into a bool. A failed load makes Create return null and
 * is tried again on the next Create; the message about it is printed only once.
 */
#include "whitepoint/OpenCvCapture.h"

#include <dlfcn.h>

#include <cstdio>

#include <wx/string.h>

#include "platform/DeclaredFunction.h"
#include "platform/SharedLibraryFile.h"
#include "platform/camera/CameraModule.h"
#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"

const char* const g_cameraModuleFileName = "liblumavarcamera.so";

// Filled only when every entry is found, so a loaded table holds no null pointer.
struct OpenCvCapture::Module {
  decltype(&CameraModule_New) create = nullptr;
  decltype(&CameraModule_Delete) destroy = nullptr;
  decltype(&CameraModule_OpenDevice) openDevice = nullptr;
  decltype(&CameraModule_OpenFile) openFile = nullptr;
  decltype(&CameraModule_IsOpened) isOpened = nullptr;
  decltype(&CameraModule_Set) set = nullptr;
  decltype(&CameraModule_Read) read = nullptr;
  decltype(&CameraModule_Release) release = nullptr;
};

namespace {

// Once a run: the module is looked for at every probe, and the camera list says "none".
void SayModuleMissing(const wxString& path, const char* why) {
  // Function-local static: later failures in the same run print nothing.
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "The camera module %s could not be loaded (%s): no camera can be used.\n",
               static_cast<const char*>(path.utf8_str()), why ? why : "unknown error");
}

}  // namespace

std::unique_ptr<OpenCvCapture> OpenCvCapture::Create() {
  // Loaded once and kept: OpenCV's back ends do not take being unloaded. A module that
  // is missing is looked for again next time.
  static Module module;
  static bool loaded = false;
  if (!loaded) {
    // Always the absolute path in our own folder: never a library found on a search path.
    const wxString path = GetExecutableFolder() + g_pathSeparator + g_cameraModuleFileName;
    // A non-empty refusal stops the load before dlopen, and its text becomes the reason printed.
    const std::string refusal = SharedLibraryRefusal(std::string(path.utf8_str()));
    if (!refusal.empty()) {
      SayModuleMissing(path, refusal.c_str());
      return nullptr;
    }
    // RTLD_NOW resolves every symbol now, so a missing dependency fails here rather than at a
    // later call.
    void* library = dlopen(path.utf8_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      SayModuleMissing(path, dlerror());
      return nullptr;
    }
    // Filled in a local first; the chain stops at the first missing entry, and the static table is
    // left untouched.
    Module found;
    if (!(found.create = LUMAVAR_FIND_DECLARED(library, CameraModule_New)) ||
        !(found.destroy = LUMAVAR_FIND_DECLARED(library, CameraModule_Delete)) ||
        !(found.openDevice = LUMAVAR_FIND_DECLARED(library, CameraModule_OpenDevice)) ||
        !(found.openFile = LUMAVAR_FIND_DECLARED(library, CameraModule_OpenFile)) ||
        !(found.isOpened = LUMAVAR_FIND_DECLARED(library, CameraModule_IsOpened)) ||
        !(found.set = LUMAVAR_FIND_DECLARED(library, CameraModule_Set)) ||
        !(found.read = LUMAVAR_FIND_DECLARED(library, CameraModule_Read)) ||
        !(found.release = LUMAVAR_FIND_DECLARED(library, CameraModule_Release))) {
      SayModuleMissing(path, "it lacks the camera functions");
      // Nothing from this library is kept; loaded stays false, so the next Create tries again.
      dlclose(library);
      return nullptr;
    }
    module = found;
    loaded = true;
  }
  // A null object from the module gives a null wrapper, with the table still loaded.
  CameraModuleCapture* capture = module.create();
  if (capture == nullptr) return nullptr;
  return std::unique_ptr<OpenCvCapture>(new OpenCvCapture(module, capture));
}

OpenCvCapture::~OpenCvCapture() { m_module.destroy(m_capture); }

bool OpenCvCapture::Open(int index) { return m_module.openDevice(m_capture, index) != 0; }

bool OpenCvCapture::OpenFile(const std::string& path) {
  return m_module.openFile(m_capture, path.c_str()) != 0;
}

bool OpenCvCapture::IsOpened() const { return m_module.isOpened(m_capture) != 0; }

bool OpenCvCapture::Set(int property, double value) {
  return m_module.set(m_capture, property, value) != 0;
}

bool OpenCvCapture::Read(CameraFrame& frame) {
  CameraModuleFrame view;
  const bool read = m_module.read(m_capture, &view) != 0;
  // An empty or malformed view releases the frame, but the module's own result is still returned,
  // so true can come back with an empty frame.
  if (view.data == nullptr || view.rows <= 0 || view.cols <= 0 || view.step == 0) {
    frame.release();
  } else {
    // The module's frame is overwritten by its next read.
    frame.Assign(view.data, view.rows, view.cols, view.type, view.step);
  }
  return read;
}

void OpenCvCapture::Release() { m_module.release(m_capture); }
