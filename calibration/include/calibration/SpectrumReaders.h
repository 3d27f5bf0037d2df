#pragma once
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

class ChannellArray;

// Readers of spectrum files. Each appends its samples to a channel's spectrum and
// leaves it sorted by wavelength with a largest value of 1 (when any is above 0).
// Text formats store their values gamma-encoded (power 1/2.2), the spectrometer
// export and the picture linear.

enum class SpectrumFileKind { Picture, Spectrometer, SemicolonList, KeyLines };

/// True when the name ends in "bmp" (case-sensitive): a picture of the spectrum.
bool IsSpectrumPictureName(const wxString& fileName);

/// The kind of a text file (not a picture) from its name and first line.
SpectrumFileKind SpectrumTextKind(const wxString& fileName, const wxString& firstLine);

/// One line "x;y" of a semicolon list. False when the line has no ";" or either
/// side holds no number.
bool ParseCsvPair(const wxString& line, double& x, double& y);

/// A spectrometer export: the lines after the first ("Date ..."), each sample as
/// "... 380[nm],0.25". A repeated wavelength replaces the earlier value.
void ReadSpectrumDateFile(const wxArrayString& lines, ChannellArray& out);

/// A picture of a spectrum band dispersed horizontally, red to the right, in a
/// black frame (missing frame sides are the image's edges).
void ReadSpectrumImage(const wxString& path, ChannellArray& out);

/// Any spectrum file, by its name and first line. True when it gave a spectrum
/// with a value above 0; `out` should start empty. A text file above its limit (as it is
/// opened or as it grows while read), too large to be held, or with a line too long, is
/// refused: false, and refusal (when given) says why.
bool ReadSpectrumFile(const wxString& path, ChannellArray& out, std::string* refusal = nullptr);
