/*
 * Describes every key of a set file's five record kinds as rows of constant tables. Each row pairs
 * a key with how its value is read, how and when it is written back, and the record members it
 * fills. Accessor functions hand out each table. FindSetFileKey maps a key's text to its record
 * kind and row number through one hash index, built on first use from those same accessors, so a
 * hit's row always indexes the table that its record kind's accessor returns.
 */
#include "model/SetFileKeys.h"

#include <cstring>

namespace {

using R = KeyRead;
using W = KeyWrite;
using When = KeyWhen;

using S = sIBLClass;
// Rows carry up to three members in order; Date and Time use all three, filling year, month, day
// and hour, minute, second from one R::ColonTriple value.
constexpr KeyRow<S> kHeader[] = {
    {"ICOfile", R::FileName, W::Quoted, When::Always, &S::iconFile},
    {"PREVIEWfile", R::FileName, W::Quoted, When::Always, &S::previewFile},
    {"Name", R::Text, W::Quoted, When::Always, &S::name},
    {"Author", R::Text, W::Quoted, When::Always, &S::author},
    {"Location", R::Text, W::Quoted, When::Always, &S::location},
    {"Comment", R::Text, W::Quoted, When::Always, &S::comment},
    {"GEOlat", R::Real, W::Fixed16, When::NonZero, &S::geoLat},
    {"GEOlong", R::Real, W::Fixed16, When::NonZero, &S::geoLong},
    {"Link", R::Text, W::Bare, When::Always, &S::link},
    {"Date", R::ColonTriple, W::Date, When::Always, &S::year, &S::month, &S::day},
    {"Time", R::ColonTriple, W::Time, When::Always, &S::hour, &S::minute, &S::second},
    {"North", R::Single, W::Fixed, When::Always, &S::north},
    {"Height", R::IntegerViaSingle, W::Int, When::Always, &S::height},
    {"Ground", R::Single, W::Fixed, When::Always, &S::ground},
    {"LMultiply", R::Single, W::Fixed, When::Always, &S::lightMultiply},
    {"LGamma", R::Single, W::Fixed, When::Always, &S::lightGamma},
    {"LSaturation", R::Single, W::Fixed, When::Always, &S::lightSaturation},
    {"Version", R::Single, W::Fixed, When::Always, &S::version},
};

using I = sIBLImage;
// Many keys fill the same member: IMGfile, BGfile, EVfile, REFfile and PLATEfile all set file, and
// IMGw, IMGdistance and PLATEdistance all set w. BGfile, EVfile and REFfile differ only in the
// trailing kKey constant. IMGdistance has W::Never, so w is written back under IMGw alone.
constexpr KeyRow<I> kImage[] = {
    // The program's own "[Image]" sections, as written.
    {"IMGfile", R::FileName, W::Quoted, When::Always, &I::file},
    {"IMGthumb", R::FileName, W::Quoted, When::Always, &I::thumbFile},
    {"IMGpreview", R::FileName, W::Quoted, When::Always, &I::previewFile},
    {"IMGground", R::Real, W::Fixed, When::Always, &I::ground},
    {"IMGu", R::Real, W::Fixed, When::Always, &I::u},
    {"IMGv", R::Real, W::Fixed, When::Always, &I::v},
    {"IMGw", R::Real, W::Fixed, When::Always, &I::w},
    {"IMGroll", R::Real, W::Fixed, When::Always, &I::roll},
    {"IMGhfov", R::Real, W::Fixed, When::Always, &I::hfov},
    {"IMGrealhfov", R::Real, W::Fixed, When::Always, &I::realHfov},
    {"IMGmulti", R::Real, W::Fixed, When::Always, &I::multi},
    {"IMGgamma", R::Real, W::Fixed, When::Always, &I::gamma},
    {"IMGwidth", R::Integer, W::Int, When::Always, &I::width},
    {"IMGheight", R::Integer, W::Int, When::Always, &I::height},
    {"IMGmap", R::Integer, W::Int, When::Always, &I::map},
    {"IMGbg", R::Integer, W::Int, When::One, &I::isBackground},
    {"IMGenv", R::Integer, W::Int, When::One, &I::isEnvironment},
    {"IMGref", R::Integer, W::Int, When::One, &I::isReflection},
    {"IMGdistance", R::Real, W::Never, When::Always, &I::w},
    // The public layout's image sections: read, never written.
    {"BGfile", R::ImageFile, W::Never, When::Always, &I::file, {}, {}, kKeyBackground},
    {"BGmap", R::Integer, W::Never, When::Always, &I::map},
    {"BGu", R::Single, W::Never, When::Always, &I::u},
    {"BGv", R::Single, W::Never, When::Always, &I::v},
    {"BGheight", R::Integer, W::Never, When::Always, &I::height},
    {"EVfile", R::ImageFile, W::Never, When::Always, &I::file, {}, {}, kKeyEnvironment},
    {"EVmap", R::Integer, W::Never, When::Always, &I::map},
    {"EVu", R::Single, W::Never, When::Always, &I::u},
    {"EVv", R::Single, W::Never, When::Always, &I::v},
    {"EVheight", R::Integer, W::Never, When::Always, &I::height},
    {"EVmulti", R::Single, W::Never, When::Always, &I::multi},
    {"EVgamma", R::Single, W::Never, When::Always, &I::gamma},
    {"EVground", R::Single, W::Never, When::Always, &I::ground},
    {"REFfile", R::ImageFile, W::Never, When::Always, &I::file, {}, {}, kKeyReflection},
    {"REFmap", R::Integer, W::Never, When::Always, &I::map},
    {"REFu", R::Single, W::Never, When::Always, &I::u},
    {"REFv", R::Single, W::Never, When::Always, &I::v},
    {"REFheight", R::Integer, W::Never, When::Always, &I::height},
    {"REFmulti", R::Single, W::Never, When::Always, &I::multi},
    {"REFgamma", R::Single, W::Never, When::Always, &I::gamma},
    {"REFground", R::Single, W::Never, When::Always, &I::ground},
    {"PLATEfile", R::FileName, W::Never, When::Always, &I::file},
    {"PLATEthumb", R::FileName, W::Never, When::Always, &I::thumbFile},
    {"PLATEpreview", R::FileName, W::Never, When::Always, &I::previewFile},
    {"PLATEu", R::Real, W::Never, When::Always, &I::u},
    {"PLATEv", R::Real, W::Never, When::Always, &I::v},
    {"PLATEroll", R::Real, W::Never, When::Always, &I::roll},
    {"PLATEhfov", R::Real, W::Never, When::Always, &I::hfov},
    {"PLATErealhfov", R::Real, W::Never, When::Always, &I::realHfov},
    {"PLATEmulti", R::Real, W::Never, When::Always, &I::multi},
    {"PLATEgamma", R::Real, W::Never, When::Always, &I::gamma},
    {"PLATEwidth", R::Integer, W::Never, When::Always, &I::width},
    {"PLATEdistance", R::Real, W::Never, When::Always, &I::w},
    {"PLATEmap", R::Integer, W::Never, When::Always, &I::map},
    {"PLATEground", R::Real, W::Never, When::Always, &I::ground},
    {"PLATEheight", R::Integer, W::Never, When::Always, &I::height},
};

using L = sIBLLamp;
// color and frameColor are read with R::ColourOldScale here, while SUNcolor uses R::Colour and
// LIGHTcolor uses R::Colour255, so the same member is filled by three reader kinds depending on
// the key.
constexpr KeyRow<L> kLight[] = {
    // The program's fixtures, as written.
    {"BWname", R::Text, W::Quoted, When::Always, &L::name},
    {"BWfile", R::FileName, W::Quoted, When::LongerThan3, &L::imageFile},
    {"BWmaskfile", R::FileName, W::Quoted, When::LongerThan3, &L::maskFile},
    {"BWwidth", R::Single, W::Fixed, When::Always, &L::width},
    {"BWheight", R::Single, W::Fixed, When::Always, &L::height},
    {"BWareawidth", R::Single, W::Fixed, When::Always, &L::areaWidth},
    {"BWareaheight", R::Single, W::Fixed, When::Always, &L::areaHeight},
    {"BWcolor", R::ColourOldScale, W::Triple, When::Always, &L::color},
    {"BWmulti", R::Single, W::Fixed, When::Always, &L::multi},
    {"BWgamma", R::Single, W::Fixed, When::Always, &L::gamma},
    {"BWsaturation", R::Real, W::Fixed, When::Always, &L::saturation},
    {"BWkelvin", R::Single, W::Fixed, When::Always, &L::kelvin},
    {"BWdistance", R::Real, W::Fixed, When::Always, &L::distance},
    {"BWu", R::Real, W::Fixed, When::Always, &L::u},
    {"BWv", R::Real, W::Fixed, When::Always, &L::v},
    {"BWw", R::Real, W::Fixed, When::Always, &L::w},
    {"BWobjectfile", R::FileName, W::Quoted, When::LongerThan3, &L::objectFile},
    {"BWframefile", R::FileName, W::Quoted, When::LongerThan3, &L::frameFile},
    {"BWframecolor", R::ColourOldScale, W::Triple, When::Always, &L::frameColor},
    {"BWscale", R::Single, W::Fixed, When::Always, &L::scale},
    {"BWshape", R::Shape, W::Shape, When::Always, &L::shape},
    {"BWtype", R::IntegerViaSingle, W::Int, When::NonNegative, &L::type},
    {"BWburntime", R::Single, W::Fixed, When::Positive, &L::burnTime},
    {"BWmesdist", R::Single, W::TightFixed, When::Positive, &L::measureDistance},
    {"BWcamkelvin", R::Single, W::TightFixed, When::Positive, &L::camKelvin},
    {"BWdmxbase", R::IntegerViaSingle, W::TightInt, When::NonNegative, &L::dmxBase},
    {"BWdmxoffset", R::IntegerViaSingle, W::TightInt, When::NonNegative, &L::dmxOffset},
    {"BWdmxmultiply", R::Single, W::TightFixed, When::NonNegative, &L::dmxMultiply},
    {"BWwpselect", R::IntegerViaSingle, W::TightInt, When::NonNegative, &L::wpSelect},
    // The public layout's lights and sun: read, never written.
    {"SUNname", R::Text, W::Never, When::Always, &L::name},
    {"SUNcolor", R::Colour, W::Never, When::Always, &L::color},
    {"SUNmulti", R::Real, W::Never, When::Always, &L::multi},
    {"SUNu", R::Real, W::Never, When::Always, &L::u},
    {"SUNv", R::Real, W::Never, When::Always, &L::v},
    {"LIGHTname", R::Text, W::Never, When::Always, &L::name},
    {"LIGHTcolor", R::Colour255, W::Never, When::Always, &L::color},
    {"LIGHTmulti", R::Real, W::Never, When::Always, &L::multi},
    {"LIGHTgamma", R::Real, W::Never, When::Always, &L::gamma},
    {"LIGHTdistance", R::Real, W::Never, When::Always, &L::distance},
    {"LIGHTkelvin", R::Real, W::Never, When::Always, &L::kelvin},
    {"LIGHTu", R::Real, W::Never, When::Always, &L::u},
    {"LIGHTv", R::Real, W::Never, When::Always, &L::v},
    {"LIGHTsaturation", R::Real, W::Never, When::Always, &L::saturation},
};

using C = ChannellArray;
// Pair rows fill two members from one value, as MSIntensity sets intensity and radiance; MSColor
// and MSSaturation also carry a 0 and a pointer to type in their last two fields, which
// MSIntensity leaves out.
constexpr KeyRow<C> kChannel[] = {
    {"MSname", R::Text, W::Quoted, When::Always, &C::name},
    {"MStype", R::Integer, W::Int, When::Always, &C::type},
    // A Kelvin channel (type 0) needs its colour line to read its temperature back.
    {"MSColor", R::Pair, W::Pair, When::NonNegative, &C::colorValue, &C::hue, {}, 0, &C::type},
    {"MSSaturation", R::Pair, W::Pair, When::NonNegative, &C::saturationValue, &C::saturation,
     {}, 0, &C::type},
    {"MSIntensity", R::Pair, W::Pair, When::Always, &C::intensity, &C::radiance},
    {"MSdmxChannel", R::Integer, W::Int, When::Always, &C::dmxChannel},
    {"MSLux", R::Real, W::Fixed, When::Always, &C::lux},
    {"MSDist", R::Real, W::Fixed, When::Always, &C::distance},
    {"MSdmxcorrection", R::Real, W::Fixed, When::Always, &C::dmxCorrection},
    {"MSspectrum", R::Spectrum, W::Never, When::Always},  // written as a list after the keys
};

using P = WPArray;
// WPChannel, like MSspectrum in the channel table, names no member at all, so nothing is filled
// through the row's member pointers for these keys.
constexpr KeyRow<P> kWhitepoint[] = {
    {"WPname", R::Text, W::Quoted, When::Always, &P::name},
    {"WPKelvin", R::Real, W::Fixed, When::Always, &P::kelvin},
    {"WPCamera", R::Text, W::Quoted, When::Always, &P::camera},
    {"WPLUT", R::Text, W::Quoted, When::Always, &P::lut},
    {"WPChannel", R::ChannelLevel, W::Never, When::Always},  // written as a list after the keys
};

// N is deduced from the array itself, so a table's count always matches its rows after any row is
// added or removed.
template <class Rec, size_t N>
KeyTable<Rec> Table(const KeyRow<Rec> (&rows)[N]) {
  return {rows, N};
}

// Every line's key is looked up here, so the lookup is a hash into a small open table.
class KeyIndex {
 public:
  // Order matters only if two tables shared a key: the one added first sits earlier on the probe
  // chain and wins. As the tables stand, none of their 131 keys repeats.
  KeyIndex() {
    Add(KeyRecord::Header, HeaderKeys());
    Add(KeyRecord::Image, ImageKeys());
    Add(KeyRecord::Light, LightKeys());
    Add(KeyRecord::Channel, ChannelKeys());
    Add(KeyRecord::Whitepoint, WhitepointKeys());
  }

  // Linear probing from the hash slot stops at the first empty slot (a miss) or at the first slot
  // whose stored key has the same length and bytes, so a match is exact and case-sensitive.
  bool Find(std::string_view key, KeyHit& hit) const {
    // The loop has no bound of its own. It ends because 131 keys in 512 slots always leave empty
    // ones. The step wraps, so slot 511 moves on to 0.
    for (size_t slot = Hash(key) & kMask;; slot = (slot + 1) & kMask) {
      const Slot& s = m_slots[slot];
      if (!s.key) return false;
      // Length is compared first, so memcmp reads only bytes both keys have, and the looked-up key
      // needs no terminating NUL.
      if (s.length == key.size() && std::memcmp(s.key, key.data(), key.size()) == 0) {
        hit = s.hit;
        return true;
      }
    }
  }

 private:
  // Must stay a power of two, because kMask turns & into a modulo: hash 1030 & 511 gives slot 6.
  static constexpr size_t kSize = 512;  // a power of two, well above the key count
  static constexpr size_t kMask = kSize - 1;

  struct Slot {
    // A null key marks an empty slot; these defaults leave all 512 slots empty before Add runs.
    const char* key = nullptr;
    size_t length = 0;
    KeyHit hit{};
  };

  // 32-bit FNV-1a over the key's bytes; after & kMask only its low nine bits pick the slot.
  static size_t Hash(std::string_view key) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
  }

  template <class Rec>
  void Add(KeyRecord record, const KeyTable<Rec>& table) {
    for (size_t row = 0; row < table.count; ++row) {
      const char* key = table.rows[row].key;
      // Starts at the key's home slot and walks, wrapping, to the next free one, which is exactly
      // the path Find retraces.
      size_t slot = Hash(key) & kMask;
      while (m_slots[slot].key) slot = (slot + 1) & kMask;
      // The length is stored once here so that Find can compare it before the bytes; the hit
      // records the record kind and the row's position in its table.
      m_slots[slot] = {key, std::strlen(key), {record, row}};
    }
  }

  Slot m_slots[kSize];
};

}  // namespace

// Each function-local static is built once on the first call, with thread-safe initialisation, and
// points at a constant array that lives for the whole program.
const KeyTable<sIBLClass>& HeaderKeys() {
  static const KeyTable<sIBLClass> table = Table(kHeader);
  return table;
}
const KeyTable<sIBLImage>& ImageKeys() {
  static const KeyTable<sIBLImage> table = Table(kImage);
  return table;
}
const KeyTable<sIBLLamp>& LightKeys() {
  static const KeyTable<sIBLLamp> table = Table(kLight);
  return table;
}
const KeyTable<ChannellArray>& ChannelKeys() {
  static const KeyTable<ChannellArray> table = Table(kChannel);
  return table;
}
const KeyTable<WPArray>& WhitepointKeys() {
  static const KeyTable<WPArray> table = Table(kWhitepoint);
  return table;
}

// The index is built on the first call and only read afterwards; a key absent from every table
// returns false and leaves hit unchanged.
bool FindSetFileKey(std::string_view key, KeyHit& hit) {
  static const KeyIndex index;
  return index.Find(key, hit);
}
