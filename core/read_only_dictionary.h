// A read-only view of a dictionary owned elsewhere: reads see the owner's later changes,
// writes fail.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

namespace Orn::Core {
// Derives from std::logic_error, so a handler for that type or for std::exception also catches a
// refused write, while one for std::out_of_range does not.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
}  // namespace Orn::Core

// Holds a reference and no copy, so the wrapped map must outlive the view, and a change that
// invalidates the map's iterators also invalidates those taken from here.
template <class Map>
class ReadOnlyDictionary {
 public:
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;
  using Pair = typename Map::value_type;

  explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(dictionary) {}

  bool ContainsKey(const Key& key) const { return _dictionary.find(key) != _dictionary.end(); }
  // On a miss `value` keeps what the caller had in it; only the return value tells the two cases
  // apart.
  bool TryGetValue(const Key& key, Value& value) const {
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) return false;
    value = it->second;
    return true;
  }
  // Throws std::out_of_range for a missing key, as the wrapped dictionary's read does.
  const Value& operator[](const Key& key) const { return _dictionary.at(key); }
  // A snapshot, unlike the view itself: later changes to the map don't reach it. The order is the
  // map's own iteration order, so Keys()[i] pairs with Values()[i] as long as the map is unchanged
  // between the two calls.
  std::vector<Key> Keys() const {
    std::vector<Key> out;
    for (auto& [k, v] : _dictionary) out.push_back(k);
    return out;
  }
  std::vector<Value> Values() const {
    std::vector<Value> out;
    for (auto& [k, v] : _dictionary) out.push_back(v);
    return out;
  }
  int Count() const { return static_cast<int>(_dictionary.size()); }
  // Key and value must both match: with "a" stored as 1, the pair {"a", 2} is not contained.
  bool Contains(const std::pair<Key, Value>& pair) const {
    auto it = _dictionary.find(pair.first);
    return it != _dictionary.end() && it->second == pair.second;
  }
  // Overwrites existing elements from `index` on and never grows the array. Both checks come
  // before the first write, so a throw for a bad range leaves the array untouched. With 5 slots
  // and index 3, two entries fit and three throw.
  void CopyTo(std::vector<std::pair<Key, Value>>& array, int index) const {
    if (index < 0 || static_cast<size_t>(index) > array.size())
      throw std::out_of_range("CopyTo: index outside the array");
    // The check above guarantees index <= size, so this unsigned subtraction cannot wrap around.
    if (array.size() - index < _dictionary.size())
      throw std::out_of_range("CopyTo: the array is too small");
    for (auto& [k, v] : _dictionary) array[index++] = {k, v};
  }
  auto begin() const { return _dictionary.begin(); }
  auto end() const { return _dictionary.end(); }
  bool IsReadOnly() const { return true; }

  [[noreturn]] void Add(const Key&, const Value&) { Fail(); }
  [[noreturn]] void Add(const std::pair<Key, Value>&) { Fail(); }
  [[noreturn]] bool Remove(const Key&) { Fail(); }
  [[noreturn]] bool Remove(const std::pair<Key, Value>&) { Fail(); }
  [[noreturn]] void Set(const Key&, const Value&) { Fail(); }
  [[noreturn]] void Clear() { Fail(); }

 private:
  [[noreturn]] static void Fail() {
    throw Orn::Core::NotSupportedError("This dictionary is read-only");
  }
  const Map& _dictionary;
};
