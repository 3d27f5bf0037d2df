/*
 * Checks that OwnedList copies deeply. A copy or an assignment gets new records with equal
 * contents in the same order, and changing them leaves the source alone. Self-assignment keeps the
 * same records, and a move hands over the very records it held.
 */
#include <gtest/gtest.h>

#include "model/OwnedList.h"

#include <string>

namespace {

struct Record {
  std::string name;
  std::vector<int> values;
};

OwnedList<Record> List(std::initializer_list<const char*> names) {
  OwnedList<Record> list;
  // Each record gets the values {1, 2}, so later checks can see whether a change to a copy reached
  // the source.
  for (const char* name : names) list.push_back(std::make_unique<Record>(Record{name, {1, 2}}));
  return list;
}

std::vector<std::string> Names(const OwnedList<Record>& list) {
  std::vector<std::string> names;
  for (const auto& record : list) names.push_back(record->name);
  return names;
}

TEST(OwnedList, ACopyHoldsRecordsOfItsOwnInTheSameOrder) {
  const OwnedList<Record> source = List({"a", "b", "c"});
  OwnedList<Record> copy(source);
  ASSERT_EQ(Names(copy), (std::vector<std::string>{"a", "b", "c"}));
  // A different address at every index shows that each record was made anew, not shared.
  for (size_t i = 0; i < source.size(); ++i) EXPECT_NE(copy[i].get(), source[i].get());
  copy[1]->values.push_back(3);
  copy[0]->name = "changed";
  EXPECT_EQ(source[1]->values, (std::vector<int>{1, 2}));
  EXPECT_EQ(source[0]->name, "a");
}

TEST(OwnedList, AssigningReplacesTheRecordsHeldBefore) {
  OwnedList<Record> target = List({"old1", "old2", "old3"});
  const OwnedList<Record> source = List({"new"});
  target = source;
  EXPECT_EQ(Names(target), std::vector<std::string>{"new"});
  EXPECT_NE(target[0].get(), source[0].get());

  target = List({});
  EXPECT_TRUE(target.empty());

  // Assigning a list to itself keeps its records.
  OwnedList<Record> self = List({"x", "y"});
  const Record* first = self[0].get();
  // Assigning through *&self passes the list itself as the source, and its first record's address
  // must not change.
  self = *&self;
  EXPECT_EQ(Names(self), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(self[0].get(), first);
}

TEST(OwnedList, MovingHandsOverTheRecordsThemselves) {
  OwnedList<Record> source = List({"a", "b"});
  const Record* first = source[0].get();
  OwnedList<Record> moved(std::move(source));
  EXPECT_EQ(moved[0].get(), first);
}

}  // namespace
