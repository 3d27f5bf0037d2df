#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include <wx/string.h>

#include "model/ChannellArray.h"
#include "model/WPArray.h"
#include "model/sIBLClass.h"
#include "model/sIBLImage.h"
#include "model/sIBLLamp.h"

/// The keys of the set file, one row per key: how its value is read, how and when it is
/// written, and the member it belongs to. The reader and the writer both walk these rows;
/// section headers, comments and the per-sample list lines stay with them.

/// How a value is read into its member.
enum class KeyRead : uint8_t {
  Text,              // the text value
  FileName,          // a text whose bytes are kept: a file name inside the set folder
  ImageFile,         // a FileName that also says what the image is used for (flags)
  Real,              // the number as read
  Single,            // the number rounded to single precision
  Integer,           // the number truncated toward zero
  IntegerViaSingle,  // rounded to single precision, then truncated
  Colour,            // three numbers as read
  Colour255,         // three numbers of 0..255
  ColourOldScale,    // 0..255 in files of version 2.0 or less, else as read
  Pair,              // two numbers
  ColonTriple,       // "2019:05:12": three integers split at colons
  Shape,             // "Square" or anything else (circular)
  Spectrum,          // appends one sample to the channel's spectrum
  ChannelLevel,      // appends one channel index and level to the whitepoint
};

/// How a key line is written; Never for keys only read.
enum class KeyWrite : uint8_t {
  Never,
  Quoted,      // "key = \"text\""
  Bare,        // "key = text"
  Fixed,       // "%f"
  Fixed16,     // "%.16f"
  Int,         // "%i"
  Pair,        // "%f,%f"
  Triple,      // "%f,%f,%f"
  Date,        // "\"%.4i:%.2i:%.2i\""
  Time,        // "\"%.2i:%.2i:%.2i\""
  Shape,       // "\"Square\"" for 0, "\"Circular\"" for 1, nothing otherwise
  TightFixed,  // "key =%f": these keys have always been written without the blank
  TightInt,    // "key =%i"
};

/// When a written key gets its line, tested on its member (or on the row's guard).
enum class KeyWhen : uint8_t {
  Always,
  NonZero,
  Positive,
  NonNegative,
  One,          // flags: no line is written for 0
  LongerThan3,  // names of 3 characters or fewer count as unset
};

/// Image use of an ImageFile key.
enum : uint8_t { kKeyBackground = 1, kKeyReflection = 2, kKeyEnvironment = 4 };

/// The type of the member a row names, which decides the conversions the row may take.
enum class KeyMember : uint8_t { None, Text, Real, Integer, Triple };

/// One member of a record R, with its type: the only pointer the row's conversions use.
template <class R>
struct KeyField {
  constexpr KeyField() : kind(KeyMember::None), text(nullptr) {}
  constexpr KeyField(wxString R::*member) : kind(KeyMember::Text), text(member) {}
  constexpr KeyField(double R::*member) : kind(KeyMember::Real), real(member) {}
  constexpr KeyField(int R::*member) : kind(KeyMember::Integer), integer(member) {}
  constexpr KeyField(double (R::*member)[3]) : kind(KeyMember::Triple), triple(member) {}

  KeyMember kind;
  union {
    wxString R::*text;
    double R::*real;
    int R::*integer;
    double (R::*triple)[3];
  };
};

namespace key_rows {

// The members a conversion reads into or writes from, in the order the value gives them.
struct Members {
  KeyMember a, b, c;
  constexpr bool operator==(const Members& o) const { return a == o.a && b == o.b && c == o.c; }
};

constexpr Members One(KeyMember m) { return {m, KeyMember::None, KeyMember::None}; }
constexpr Members kNoMember{KeyMember::None, KeyMember::None, KeyMember::None};

constexpr Members ReadMembers(KeyRead read) {
  switch (read) {
    case KeyRead::Text:
    case KeyRead::FileName:
    case KeyRead::ImageFile: return One(KeyMember::Text);
    case KeyRead::Real:
    case KeyRead::Single: return One(KeyMember::Real);
    case KeyRead::Integer:
    case KeyRead::IntegerViaSingle:
    case KeyRead::Shape: return One(KeyMember::Integer);
    case KeyRead::Colour:
    case KeyRead::Colour255:
    case KeyRead::ColourOldScale: return One(KeyMember::Triple);
    case KeyRead::Pair: return {KeyMember::Real, KeyMember::Real, KeyMember::None};
    case KeyRead::ColonTriple:
      return {KeyMember::Integer, KeyMember::Integer, KeyMember::Integer};
    case KeyRead::Spectrum:
    case KeyRead::ChannelLevel: break;
  }
  return kNoMember;
}

constexpr Members WriteMembers(KeyWrite write) {
  switch (write) {
    case KeyWrite::Quoted:
    case KeyWrite::Bare: return One(KeyMember::Text);
    case KeyWrite::Fixed:
    case KeyWrite::Fixed16:
    case KeyWrite::TightFixed: return One(KeyMember::Real);
    case KeyWrite::Int:
    case KeyWrite::TightInt:
    case KeyWrite::Shape: return One(KeyMember::Integer);
    case KeyWrite::Pair: return {KeyMember::Real, KeyMember::Real, KeyMember::None};
    case KeyWrite::Triple: return One(KeyMember::Triple);
    case KeyWrite::Date:
    case KeyWrite::Time: return {KeyMember::Integer, KeyMember::Integer, KeyMember::Integer};
    case KeyWrite::Never: break;
  }
  return kNoMember;
}

// Not constexpr and never defined: a row whose conversions do not fit its members calls
// it, so the constant table it stands in fails to compile.
void ConversionDoesNotFitMember();

template <class R>
constexpr bool Fits(KeyRead read, KeyWrite write, KeyWhen when, Members given, uint8_t flags,
                    bool guarded) {
  if (!(ReadMembers(read) == given)) return false;
  if (write != KeyWrite::Never && !(WriteMembers(write) == given)) return false;
  if ((flags != 0) != (read == KeyRead::ImageFile)) return false;
  if (read == KeyRead::ImageFile && !std::is_same_v<R, sIBLImage>) return false;
  if (read == KeyRead::Spectrum && !std::is_same_v<R, ChannellArray>) return false;
  if (read == KeyRead::ChannelLevel && !std::is_same_v<R, WPArray>) return false;
  switch (when) {
    case KeyWhen::Always: return !guarded;
    case KeyWhen::LongerThan3: return !guarded && given.a == KeyMember::Text;
    case KeyWhen::NonZero:
    case KeyWhen::Positive:
    case KeyWhen::NonNegative:
    case KeyWhen::One:
      return guarded || given.a == KeyMember::Real || given.a == KeyMember::Integer;
  }
  return false;
}

}  // namespace key_rows

/// One key. The tables are constant, so a row whose conversions do not fit the types of
/// its members does not compile.
template <class R>
struct KeyRow {
  constexpr KeyRow(const char* key, KeyRead read, KeyWrite write, KeyWhen when,
                   KeyField<R> a = {}, KeyField<R> b = {}, KeyField<R> c = {},
                   uint8_t flags = 0, int R::*guard = nullptr)
      : key(key), read(read), write(write), when(when), a(a), b(b), c(c), flags(flags),
        guard(guard) {
    if (!key_rows::Fits<R>(read, write, when, {a.kind, b.kind, c.kind}, flags, guard != nullptr))
      key_rows::ConversionDoesNotFitMember();
  }

  const char* key;
  KeyRead read;
  KeyWrite write;
  KeyWhen when;
  KeyField<R> a, b, c;  // the members, in the order the value gives them
  uint8_t flags;        // ImageFile: kKeyBackground, kKeyReflection, kKeyEnvironment
  int R::*guard;        // when set, KeyWhen tests this member instead
};

/// The rows of one record, the written ones in the order of their lines.
template <class R>
struct KeyTable {
  const KeyRow<R>* begin() const { return rows; }
  const KeyRow<R>* end() const { return rows + count; }
  const KeyRow<R>* rows;
  size_t count;
};

const KeyTable<sIBLClass>& HeaderKeys();
const KeyTable<sIBLImage>& ImageKeys();
const KeyTable<sIBLLamp>& LightKeys();
const KeyTable<ChannellArray>& ChannelKeys();
const KeyTable<WPArray>& WhitepointKeys();

/// The record a key belongs to.
enum class KeyRecord : uint8_t { Header, Image, Light, Channel, Whitepoint };

struct KeyHit {
  KeyRecord record;
  size_t row;  // index in that record's table
};

/// Finds a key of any table by its exact name. False for a name that is no key.
bool FindSetFileKey(std::string_view key, KeyHit& hit);
