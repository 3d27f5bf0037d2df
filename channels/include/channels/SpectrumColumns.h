#pragma once
#include <cstddef>
#include <vector>

/// A spectrum gathered into the pixel columns of a plot from 350 to 750 nm: per column its
/// largest sample. A plot strokes these rather than the samples, so once gathered, a paint
/// costs the same for ten samples or a million.
class SpectrumColumns {
 public:
  static constexpr double kBandStart = 350.0;  ///< nm at the plot's left edge
  static constexpr double kBandSpan = 400.0;   ///< nm across its width

  struct Peak {
    double level = -1;      ///< the sample's value scaled to the largest, 0..1; below 0: none
    double wavelength = 0;  ///< nm
  };

  /// Gathers the pairs of two parallel lists (nm, relative value; pairs stop at the shorter
  /// list) into width columns whose left edge lies at x, which decides how a sample on
  /// a column's edge rounds. A value at or below 0 counts as 0; pairs that are not finite
  /// are left out; wavelengths outside the band go to the edge columns.
  void Gather(const std::vector<double>& wavelengths, const std::vector<double>& values, int x,
              int width);
  /// Gathers only when the lists' sizes or storage, x or the width changed since the last
  /// gathering: whoever edits the lists in place calls Forget. True when it gathered.
  bool Follow(const std::vector<double>& wavelengths, const std::vector<double>& values, int x,
              int width);
  /// The next Follow gathers again.
  void Forget() { m_current = false; }

  /// Whether the lists held a pair at all.
  bool HasSamples() const { return m_samples > 0; }
  /// One entry per column; none when no value is above 0 or the largest is not finite.
  const std::vector<Peak>& Peaks() const { return m_peaks; }

 private:
  std::vector<Peak> m_peaks;
  size_t m_samples = 0;
  // What the last gathering saw.
  bool m_current = false;
  const double* m_wavelengthData = nullptr;
  const double* m_valueData = nullptr;
  size_t m_wavelengthCount = 0, m_valueCount = 0;
  int m_x = 0, m_width = 0;
  // The smallest wavelength of each column of a plot at m_startsX, m_startsWidth, and one
  // past the last; empty for few samples, which are placed one by one.
  std::vector<double> m_columnStarts;
  int m_startsX = 0, m_startsWidth = 0;
};
