#pragma once
// Containers of the record-set indexes: a sorted list of row ids that keeps a single id
// without allocating, and an open-addressing map from keys to such lists. Key fields have
// about one row per key, so one allocation per key would dominate building an index.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace runtime::detail {

class RowList {
public:
    size_t size() const { return many_.empty() ? n_ : many_.size(); }
    bool empty() const { return size() == 0; }
    const uint32_t* begin() const { return many_.empty() ? &one_ : many_.data(); }
    const uint32_t* end() const { return begin() + size(); }
    bool Contains(uint32_t row) const { return std::binary_search(begin(), end(), row); }

    // Keeps the list sorted and free of repeats.
    void Insert(uint32_t row) {
        if (many_.empty()) {
            if (n_ == 0) {
                one_ = row;
                n_ = 1;
                return;
            }
            if (one_ == row) return;
            many_ = one_ < row ? std::vector<uint32_t>{one_, row} : std::vector<uint32_t>{row, one_};
            return;
        }
        if (many_.back() < row) {
            many_.push_back(row);
            return;
        }
        auto it = std::lower_bound(many_.begin(), many_.end(), row);
        if (it == many_.end() || *it != row) many_.insert(it, row);
    }

    void Erase(uint32_t row) {
        if (many_.empty()) {
            if (n_ == 1 && one_ == row) n_ = 0;
            return;
        }
        auto it = std::lower_bound(many_.begin(), many_.end(), row);
        if (it == many_.end() || *it != row) return;
        many_.erase(it);
        if (many_.size() == 1) {
            one_ = many_[0];
            n_ = 1;
            many_ = {};
        }
    }

    // Drops the rows marked in `deleted` (indexed by row id).
    void Purge(const std::vector<uint8_t>& deleted) {
        if (many_.empty()) {
            if (n_ == 1 && deleted[one_]) n_ = 0;
            return;
        }
        many_.erase(std::remove_if(many_.begin(), many_.end(), [&](uint32_t r) { return deleted[r] != 0; }),
                    many_.end());
        if (many_.size() <= 1) {
            n_ = static_cast<uint32_t>(many_.size());
            if (n_ == 1) one_ = many_[0];
            many_ = {};
        }
    }

private:
    uint32_t one_ = 0;
    uint32_t n_ = 0;  // 0 or 1 while `many_` is empty
    std::vector<uint32_t> many_;
};

struct KeyHash {
    // The full 64-bit finaliser: numbers differ only in their high bits (doubles holding
    // integers), and probing reads the low bits, so every input bit must reach them.
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ull;
        x ^= x >> 33;
        return x;
    }
    uint64_t operator()(double d) const { return Mix(std::bit_cast<uint64_t>(d)); }
    uint64_t operator()(uint64_t v) const { return Mix(v); }
    uint64_t operator()(const std::string& s) const { return std::hash<std::string>()(s); }
};

// Keys are never removed (their lists may become empty), so probing needs no tombstones.
template <class Key>
class RowMap {
public:
    const RowList* Find(const Key& key) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.rows;
        }
    }
    RowList* Find(const Key& key) { return const_cast<RowList*>(static_cast<const RowMap*>(this)->Find(key)); }

    RowList& operator[](const Key& key) {
        if ((count_ + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(16, slots_.size() * 2));
        size_t i = Home(key);
        while (slots_[i].used) {
            if (slots_[i].key == key) return slots_[i].rows;
            i = (i + 1) & mask_;
        }
        slots_[i].used = true;
        slots_[i].key = key;
        ++count_;
        return slots_[i].rows;
    }

    void Reserve(size_t keys) {
        if (keys * 2 > slots_.size()) Rehash(std::bit_ceil(std::max<size_t>(16, keys * 2)));
    }

    // A whole column's postings at once. Filed one by one in row order, each would probe a
    // random slot of a table far larger than the cache (a million keys: most of the build
    // was spent waiting for those misses); sorted by hash, they walk the table once.
    struct Entry {
        uint64_t hash;
        Key key;
        uint32_t row;
    };
    static Entry MakeEntry(const Key& key, uint32_t row) { return {KeyHash()(key), key, row}; }
    void Fill(std::vector<Entry>& entries) {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.hash != b.hash ? a.hash < b.hash : a.row < b.row;
        });
        size_t distinct = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (i == 0 || entries[i].hash != entries[i - 1].hash || !(entries[i].key == entries[i - 1].key)) ++distinct;
        Reserve(count_ + distinct);
        for (const Entry& e : entries) (*this)[e.key].Insert(e.row);
    }

private:
    struct Slot {
        Key key{};
        RowList rows;
        bool used = false;
    };
    // The hash's high bits pick the slot, so that keys in hash order have their slots in order.
    size_t Home(const Key& key) const { return HomeOf(KeyHash()(key)); }
    size_t HomeOf(uint64_t hash) const { return static_cast<size_t>(hash >> shift_); }
    void Rehash(size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_ = std::vector<Slot>(capacity);
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        for (Slot& s : old) {
            if (!s.used) continue;
            size_t i = Home(s.key);
            while (slots_[i].used) i = (i + 1) & mask_;
            slots_[i] = std::move(s);
        }
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int shift_ = 63;
    size_t count_ = 0;
};

}  // namespace runtime::detail
