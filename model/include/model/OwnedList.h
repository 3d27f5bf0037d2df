#pragma once
#include <memory>
#include <vector>

/// An ordered list of records owned by the record that holds it; entries are never null.
/// A copy of the list holds a copy of every record, made by the record's own copy, so
/// the copy shares nothing with its source.
template <class T>
class OwnedList : public std::vector<std::unique_ptr<T>> {
  using Base = std::vector<std::unique_ptr<T>>;

 public:
  using Base::Base;
  OwnedList() = default;
  OwnedList(const OwnedList& other) : Base() {
    this->reserve(other.size());
    for (const auto& record : other) this->push_back(std::make_unique<T>(*record));
  }
  OwnedList& operator=(const OwnedList& other) {
    if (this != &other) {
      OwnedList copy(other);
      this->swap(copy);
    }
    return *this;
  }
  OwnedList(OwnedList&&) noexcept = default;
  OwnedList& operator=(OwnedList&&) noexcept = default;
  ~OwnedList() = default;
};
