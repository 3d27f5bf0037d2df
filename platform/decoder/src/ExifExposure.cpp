/*
 * Reads the exposure values (f-number, exposure time, ISO) of a JPEG-style "Exif\0\0" block with
 * libexif, after checking the block's structure with ExifStructureIsSound. It passes the EXIF
 * directory's entries, then the maker notes, to TakeExposureTag. Entries are first turned into
 * text with EntryText, so both sources go through one parser. The work is done on a copy, so the
 * caller's values change only when the block loads without damage and holds no implausible value.
 */
#include "imagedecoder/ExifExposure.h"

#include "imagedecoder/ExifStructure.h"

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>
#include <libexif/exif-mnote-data.h>

#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// What libexif's log reported while loading: damage to the maker notes drops only them, while any
// other damage rejects the whole block.
struct Damage {
  bool block = false;
  bool makerNotes = false;
};

void NoteDamage(ExifLog*, ExifLogCode code, const char* domain, const char*, va_list,
                void* data) {
  // Only corrupt data and memory failures count as damage; other log codes are ignored.
  if (code != EXIF_LOG_CODE_CORRUPT_DATA && code != EXIF_LOG_CODE_NO_MEMORY) return;
  auto* damage = static_cast<Damage*>(data);
  // Domains beginning with "ExifMnote" belong to the maker-note parsers.
  if (domain && std::strncmp(domain, "ExifMnote", 9) == 0)
    damage->makerNotes = true;
  else
    damage->block = true;
}

// Owners for libexif's reference-counted objects.
struct ExifDataRelease {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};
struct ExifLogRelease {
  void operator()(ExifLog* l) const { exif_log_unref(l); }
};

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The entry's value as FreeImage's text of it; empty when it has no number of its kind.
std::string EntryText(ExifEntry* entry, ExifByteOrder order) {
  // A rational needs one component of 8 bytes, a 4-byte numerator and a 4-byte denominator, or
  // nothing is read.
  const bool rational = entry->format == EXIF_FORMAT_RATIONAL && entry->components >= 1 &&
                        entry->size >= 8 && entry->data;
  switch (entry->tag) {
    case EXIF_TAG_FNUMBER:
    case EXIF_TAG_APERTURE_VALUE: {
      if (!rational) return std::string();
      const ExifRational r = exif_get_rational(entry->data, order);
      if (r.denominator == 0) return std::string();
      const double value = double(r.numerator) / r.denominator;
      // The aperture value is in APEX steps: the f-number is 2 to its half.
      return Printed("F%.1f", entry->tag == EXIF_TAG_FNUMBER ? value : std::pow(2.0, value / 2));
    }
    case EXIF_TAG_EXPOSURE_TIME: {
      if (!rational) return std::string();
      const ExifRational r = exif_get_rational(entry->data, order);
      if (r.denominator == 0) return std::string();
      // The fraction is kept unreduced, e.g. 10/1250 gives "10/1250 sec", which ReadSeconds
      // divides out.
      return std::to_string(r.numerator) + "/" + std::to_string(r.denominator) + " sec";
    }
    case EXIF_TAG_ISO_SPEED_RATINGS:
      if (entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2 ||
          !entry->data)
        return std::string();
      // Only the first ISO value is read.
      return std::to_string(exif_get_short(entry->data, order));
    default:
      return std::string();
  }
}

// These keys are the names TakeExposureTag compares against.
const char* EntryKey(ExifTag tag) {
  switch (tag) {
    case EXIF_TAG_FNUMBER: return "FNumber";
    case EXIF_TAG_APERTURE_VALUE: return "ApertureValue";
    case EXIF_TAG_EXPOSURE_TIME: return "ExposureTime";
    case EXIF_TAG_ISO_SPEED_RATINGS: return "ISOSpeedRatings";
    default: return nullptr;
  }
}

}  // namespace

ExifReading ReadExifExposure(const std::string& block, ExposureTags& exposure) {
  std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
  std::unique_ptr<ExifLog, ExifLogRelease> log(exif_log_new());
  if (!data || !log) return ExifReading::Damaged;
  Damage damage;
  exif_log_set_func(log.get(), NoteDamage, &damage);
  exif_data_log(data.get(), log.get());
  // As the file holds it: every option but these two is cleared, among them the library's
  // default of adding the tags the standard requires and rewriting the ones it finds.
  constexpr unsigned kKept =
      EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS | EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE;
  // The unset mask is the complement of kKept, so every other option is turned off in one call.
  exif_data_unset_option(data.get(), static_cast<ExifDataOption>(~kKept));
  if (block.size() < 6 || block.compare(0, 6, std::string("Exif\0\0", 6)) != 0 ||
      !ExifStructureIsSound(block.substr(6)))
    return ExifReading::Damaged;
  exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.data()),
                      static_cast<unsigned>(block.size()));
  // NoteDamage sets this during the load just above.
  if (damage.block) return ExifReading::Damaged;

  // Until the final assignment, exposure is left untouched, so a Damaged result leaves the
  // caller's values as they were.
  ExposureTags taken = exposure;
  const ExifByteOrder order = exif_data_get_byte_order(data.get());
  ExifContent* exif = data->ifd[EXIF_IFD_EXIF];
  for (unsigned i = 0; exif && i < exif->count; ++i) {
    ExifEntry* entry = exif->entries[i];
    const char* key = entry ? EntryKey(entry->tag) : nullptr;
    if (!key) continue;
    const std::string text = EntryText(entry, order);
    if (!text.empty()) TakeExposureTag(TagSource::Exif, key, text, taken);
  }
  ExifMnoteData* notes = exif_data_get_mnote_data(data.get());
  // Any maker-note damage skips every maker note, not just the damaged entry.
  const unsigned count = notes && !damage.makerNotes ? exif_mnote_data_count(notes) : 0;
  for (unsigned i = 0; i < count; ++i) {
    const char* key = exif_mnote_data_get_name(notes, i);
    char text[256] = {0};
    if (key && exif_mnote_data_get_value(notes, i, text, sizeof text))
      TakeExposureTag(TagSource::MakerNote, key, text, taken);
  }
  // A value no camera writes makes the block's tags as unread as damage does.
  if (taken.implausible) return ExifReading::Damaged;
  exposure = taken;
  return ExifReading::Read;
}
