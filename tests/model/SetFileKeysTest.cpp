#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/SetFileKeys.h"

namespace {

struct NamedRow {
  KeyRecord record;
  size_t row;
  std::string name;
};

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
  return "?";
}

// A line goes to the record of its key alone, so a name twice in the tables leaves one of
// its rows unread, or fills another record than the section the line stands in.
TEST(SetFileKeys, NoNameIsTwiceInOneRecordOrInTwoRecords) {
  std::map<std::string, NamedRow> first;
  for (const NamedRow& r : AllRows()) {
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

  KeyHit hit{};
  for (const char* name : {"", "name", "BWname ", "Author=", "IMG", "MSspectrumX"})
    EXPECT_FALSE(FindSetFileKey(name, hit)) << "\"" << name << "\"";
}

}  // namespace
