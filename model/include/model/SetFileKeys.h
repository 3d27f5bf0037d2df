#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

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

/// One member of a record R, of whichever type the row's conversion takes.
template <class R>
struct KeyField {
  constexpr KeyField() = default;
  constexpr KeyField(wxString R::*member) : text(member) {}
  constexpr KeyField(double R::*member) : real(member) {}
  constexpr KeyField(int R::*member) : integer(member) {}
  constexpr KeyField(double (R::*member)[3]) : triple(member) {}

  wxString R::*text = nullptr;
  double R::*real = nullptr;
  int R::*integer = nullptr;
  double (R::*triple)[3] = nullptr;
};

template <class R>
struct KeyRow {
  constexpr KeyRow(const char* key, KeyRead read, KeyWrite write, KeyWhen when,
                   KeyField<R> a = {}, KeyField<R> b = {}, KeyField<R> c = {},
                   uint8_t flags = 0, int R::*guard = nullptr)
      : key(key), read(read), write(write), when(when), a(a), b(b), c(c), flags(flags),
        guard(guard) {}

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
