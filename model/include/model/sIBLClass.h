#pragma once
#include <string>
#include <vector>
#include <wx/string.h>
#include "model/OwnedList.h"
#include "model/sIBLImage.h"
#include "model/sIBLLamp.h"

struct SetFileLine;

/// One sIBL set: the header, its images and its lights, in file order.
class StagedFiles;

class sIBLClass {
 public:
  sIBLClass() = default;
  sIBLClass(const sIBLClass&) = delete;
  sIBLClass& operator=(const sIBLClass&) = delete;
  /// Takes over a set read on its own, so Open reads the file only once.
  sIBLClass& operator=(sIBLClass&&) = default;

  /// Empties images, lights and header; keeps path, folder, browseFolder and reader state.
  void Clear();
  /// Appends a fixture with the new-fixture defaults. Always true.
  bool AddLight();

  /// Reads a set file. False when the file cannot be opened; when it is refused for its
  /// size or a line's, refusal (when given) says why.
  bool ReadFile(const wxString& filePath, std::string* refusal = nullptr);
  /// Stores filePath and version in the set, then writes it in the version 3.0 layout.
  /// The old file is replaced only once the whole new content is on disk; false when the
  /// file could not be written completely (the old file is then left as it was).
  bool WriteFile(const wxString& filePath, double version = 3.0);
  /// Stores version in the set and returns the bytes WriteFile writes, for a caller that
  /// writes them itself.
  std::string FileBytes(double version = 3.0);
  /// Stores version in the set and stages the bytes FileBytes gives at filePath, made a
  /// piece at a time as they are written, so the whole text is never held at once: the
  /// fixtures are made in pieces (SavePieces), in order, each written once it is made.
  bool StageFile(StagedFiles& staged, const wxString& filePath, double version,
                 std::string& reason);
  /// Where a save cuts the fixtures into pieces of about a megabyte of text: the first
  /// fixture of each piece, then the number of fixtures.
  std::vector<size_t> SavePieces() const;
  /// The section writers of FileBytes: each appends its lines, CR LF ended, to out.
  void WriteHeaderSection(std::string& out) const;
  void WriteImageSections(std::string& out) const;
  void WriteFixtureSections(std::string& out) const;

  wxString path;
  wxString folder;
  wxString browseFolder;
  wxString name;
  wxString author;
  wxString location;
  wxString comment;
  wxString link;
  wxString iconFile;
  wxString iconSourceFolder;
  wxString previewFile;
  wxString previewSourceFolder;
  double geoLat = 0;
  double geoLong = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  double north = 0;
  int height = 0;
  double ground = 0;
  double lightMultiply = 0;
  double lightGamma = 0;
  double lightSaturation = 0;
  double version = 0;
  OwnedList<sIBLImage> images;
  OwnedList<sIBLLamp> lights;
  int currentImage = 0;
  int currentLight = 0;

 private:
  // Set file reading: every line goes through these three, in this order.
  // state: 0 before any section, 1 header, 2 image entry, 3 light entry.
  void ReadSectionHeader(const SetFileLine& line, int& state);
  void ReadComment(const SetFileLine& line, int state);
  void ReadKey(const SetFileLine& line, bool latin1);
  sIBLImage* CurrentImageEntry();
  sIBLLamp* CurrentLightEntry();
};

/// Deletes every set of the list, then empties it.
void DeleteAllSets(OwnedList<sIBLClass>& sets);
