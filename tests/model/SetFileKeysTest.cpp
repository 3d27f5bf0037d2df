/*
 * Checks the five constant key tables together. Each key name must belong to only one row across
 * all tables. FindSetFileKey must return, for each name, the very row it came from, and must
 * reject strings that are no key. key_rows::Fits must accept a row only when its read and write
 * conversions, its test and its flags match the members it fills and the record type.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/SetFileKeys.h"

namespace {

// One table row, tagged with its table and index so a failure can name both.
struct NamedRow {
  KeyRecord record;
  size_t row;
  std::string name;
};

// Works for the table of any record type and reads only count and each row's key.
template <class Rec>
void AddRows(std::vector<NamedRow>& out, KeyRecord record, const KeyTable<Rec>& table) {
  for (size_t row = 0; row < table.count; ++row) out.push_back({record, row, table.rows[row].key});
}

std::vector<NamedRow> AllRows() {
  std::vector<NamedRow> rows;
  AddRows(rows, KeyRecord::Header, HeaderKeys());
  AddRows(rows, KeyRecord::Image, ImageKeys());
  AddRows(rows, KeyRecord::Light, LightKeys());
  AddRows(rows, KeyRecord::Channel, ChannelKeys());
  AddRows(rows, KeyRecord::Whitepoint, WhitepointKeys());
  return rows;
}

const char* RecordName(KeyRecord record) {
  switch (record) {
    case KeyRecord::Header: return "header";
    case KeyRecord::Image: return "image";
    case KeyRecord::Light: return "light";
    case KeyRecord::Channel: return "channel";
    case KeyRecord::Whitepoint: return "whitepoint";
  }
  // Reached only for a value outside the five named records.
  return "?";
}

// A line goes to the record of its key alone, so a name twice in the tables leaves one of
// its rows unread, or fills another record than the section the line stands in.
TEST(SetFileKeys, NoNameIsTwiceInOneRecordOrInTwoRecords) {
  std::map<std::string, NamedRow> first;
  for (const NamedRow& r : AllRows()) {
    // emplace keeps the first row seen for a name, so every later row with that name reaches the
    // failure branch and is compared against that first row.
    const auto [it, added] = first.emplace(r.name, r);
    if (added) continue;
    const NamedRow& earlier = it->second;
    if (earlier.record == r.record)
      ADD_FAILURE() << "\"" << r.name << "\" is twice in the " << RecordName(r.record)
                    << " table (rows " << earlier.row << " and " << r.row << ")";
    else
      ADD_FAILURE() << "\"" << r.name << "\" of the " << RecordName(r.record)
                    << " table is taken by the " << RecordName(earlier.record) << " table";
  }
}

TEST(SetFileKeys, EveryRowIsTheOneItsNameFinds) {
  for (const NamedRow& r : AllRows()) {
    KeyHit hit{};
    ASSERT_TRUE(FindSetFileKey(r.name, hit)) << r.name;
    EXPECT_TRUE(hit.record == r.record && hit.row == r.row)
        << "a \"" << r.name << "\" line fills row " << hit.row << " of the "
        << RecordName(hit.record) << " table, not row " << r.row << " of the "
        << RecordName(r.record) << " table";
  }

  // None of these strings finds a row, including those with a trailing space or a trailing '='.
  KeyHit hit{};
  for (const char* name : {"", "name", "BWname ", "Author=", "IMG", "MSspectrumX"})
    EXPECT_FALSE(FindSetFileKey(name, hit)) << "\"" << name << "\"";
}

// The tables are constant, so a row these refuse does not compile; the cases are the kinds
// of misfit a row can have.
TEST(SetFileKeys, RowsWhoseConversionDoesNotFitTheirMembersAreRefused) {
  using M = KeyMember;
  using R = KeyRead;
  using W = KeyWrite;
  using When = KeyWhen;
  // A member list has three slots, with None marking an unused slot, as the two-member lists show.
  constexpr key_rows::Members kNone = key_rows::kNoMember, kText = key_rows::One(M::Text),
                              kReal = key_rows::One(M::Real), kInt = key_rows::One(M::Integer),
                              kTwoTexts{M::Text, M::Text, M::None},
                              kTwoReals{M::Real, M::Real, M::None},
                              kTwoInts{M::Integer, M::Integer, M::None};
  // fits is the answer Fits must give. guarded says the row has a guard, and the two guard cases
  // show that a guard fits only with a test other than Always.
  struct Case {
    const char* what;
    R read;
    W write;
    When when;
    key_rows::Members members;
    uint8_t flags;
    bool guarded;
    bool fits;
  } cases[] = {
      {"real into a real", R::Real, W::Fixed, When::Always, kReal, 0, false, true},
      {"real into an int", R::Real, W::Fixed, When::Always, kInt, 0, false, false},
      {"int into a real", R::Integer, W::Int, When::Always, kReal, 0, false, false},
      {"text into a real", R::Text, W::Never, When::Always, kReal, 0, false, false},
      {"colour into a real", R::Colour, W::Never, When::Always, kReal, 0, false, false},
      {"read fits, write does not", R::Single, W::Int, When::Always, kReal, 0, false, false},
      {"pair of one member", R::Pair, W::Pair, When::Always, kReal, 0, false, false},
      {"pair", R::Pair, W::Pair, When::Always, kTwoReals, 0, false, true},
      {"date of two members", R::ColonTriple, W::Date, When::Always, kTwoInts, 0, false, false},
      {"a member too many", R::Text, W::Quoted, When::Always, kTwoTexts, 0, false, false},
      {"no member", R::Real, W::Fixed, When::Always, kNone, 0, false, false},
      {"length test on a number", R::Real, W::Fixed, When::LongerThan3, kReal, 0, false, false},
      {"sign test on text", R::Text, W::Quoted, When::Positive, kText, 0, false, false},
      {"sign test on a guard", R::Pair, W::Pair, When::NonNegative, kTwoReals, 0, true, true},
      {"guard never tested", R::Pair, W::Pair, When::Always, kTwoReals, 0, true, false},
      {"image use of a file name", R::FileName, W::Never, When::Always, kText, kKeyBackground,
       false, false},
  };
  // Every case is judged for the same record type, sIBLLamp, so only the conversions, test, flags
  // and members differ.
  for (const Case& c : cases)
    EXPECT_EQ(key_rows::Fits<sIBLLamp>(c.read, c.write, c.when, c.members, c.flags, c.guarded),
              c.fits)
        << c.what;
  // Image files and the per-sample lists belong to one record each.
  EXPECT_TRUE(key_rows::Fits<sIBLImage>(R::ImageFile, W::Never, When::Always, kText,
                                        kKeyBackground, false));
  // The same image-file row that fits sIBLImage is refused for sIBLLamp.
  EXPECT_FALSE(key_rows::Fits<sIBLLamp>(R::ImageFile, W::Never, When::Always, kText,
                                        kKeyBackground, false));
  // A Spectrum row with no members fits ChannellArray but not WPArray.
  EXPECT_TRUE(key_rows::Fits<ChannellArray>(R::Spectrum, W::Never, When::Always, kNone, 0, false));
  EXPECT_FALSE(key_rows::Fits<WPArray>(R::Spectrum, W::Never, When::Always, kNone, 0, false));
}

}  // namespace
