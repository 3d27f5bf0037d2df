#pragma once
#include <memory>
#include <vector>

/// An ordered list of records owned by the record that holds it; entries are never null.
template <class T>
using OwnedList = std::vector<std::unique_ptr<T>>;
