#pragma once

#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pm::gif {

// A map that iterates in the order its keys were first added. The colour table needs this: the
// order of insertion is the order of the colours in the file.
template <typename Key, typename Value>
class OrderedMap {
  public:
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(const OrderedMap&) = default;
    OrderedMap(OrderedMap&&) noexcept = default;
    // Entries hold a const key, so they cannot be assigned; replacing the whole map swaps.
    OrderedMap& operator=(OrderedMap other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
        return *this;
    }
    ~OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) insert(entry);
    }

    // Adds the entry at the end unless the key is present; like std::map, an existing entry
    // keeps its value and its place.
    std::pair<iterator, bool> insert(const value_type& entry) {
        return emplace(entry.first, entry.second);
    }

    template <typename K, typename... Args>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        if (const auto found = index_.find(key); found != index_.end()) {
            return {entries_.begin() + static_cast<std::ptrdiff_t>(found->second), false};
        }
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        index_.emplace(entries_.back().first, entries_.size() - 1);
        return {entries_.end() - 1, true};
    }

    Value& operator[](const Key& key) { return emplace(key).first->second; }

    Value& at(const Key& key) { return entries_[indexOf(key)].second; }
    const Value& at(const Key& key) const { return entries_[indexOf(key)].second; }

    bool contains(const Key& key) const { return index_.contains(key); }

    iterator find(const Key& key) {
        const auto found = index_.find(key);
        return found == index_.end()
                   ? entries_.end()
                   : entries_.begin() + static_cast<std::ptrdiff_t>(found->second);
    }
    const_iterator find(const Key& key) const {
        const auto found = index_.find(key);
        return found == index_.end()
                   ? entries_.end()
                   : entries_.begin() + static_cast<std::ptrdiff_t>(found->second);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        index_.clear();
        entries_.clear();
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

  private:
    std::size_t indexOf(const Key& key) const {
        const auto found = index_.find(key);
        if (found == index_.end()) throw std::out_of_range("OrderedMap::at: no such key");
        return found->second;
    }

    std::vector<value_type> entries_;
    std::unordered_map<Key, std::size_t> index_;
};

}  // namespace pm::gif
