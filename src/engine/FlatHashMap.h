#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelmar {

// Open-addressing hash map from 64-bit keys to small values, stored in one flat
// array. The key with all bits set is reserved as the empty marker.
template <typename Value>
class FlatHashMap {
public:
    static constexpr std::uint64_t emptyKey = ~std::uint64_t{0};

    FlatHashMap() = default;

    void reserve(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity * 7 / 10 < count)
            capacity *= 2;
        if (capacity > slots_.size())
            rehash(capacity);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void clear()
    {
        slots_.clear();
        size_ = 0;
    }

    const Value* find(std::uint64_t key) const
    {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i].key == key)
                return &slots_[i].value;
            if (slots_[i].key == emptyKey)
                return nullptr;
        }
    }

    Value* find(std::uint64_t key)
    {
        return const_cast<Value*>(static_cast<const FlatHashMap&>(*this).find(key));
    }

    bool contains(std::uint64_t key) const { return find(key) != nullptr; }

    // Starts loading the home slot of key, so that a batch of lookups into a table larger
    // than the cache waits for memory once instead of once per key.
    void prefetch(std::uint64_t key) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[mix(key) & (slots_.size() - 1)]);
    }

    // Inserts key with value unless present; returns the stored value and whether it is new.
    std::pair<Value*, bool> insert(std::uint64_t key, const Value& value)
    {
        if ((size_ + 1) * 10 > slots_.size() * 7)
            rehash(slots_.empty() ? 16 : slots_.size() * 2);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i].key == key)
                return {&slots_[i].value, false};
            if (slots_[i].key == emptyKey) {
                slots_[i] = {key, value};
                ++size_;
                return {&slots_[i].value, true};
            }
        }
    }

    // Inserts many entries at once. They are entered in the order of their home slots, so
    // that a large table is written front to back instead of at random. Returns false when a
    // key was present before or repeats within items; such a key keeps its first value.
    bool insertMany(std::vector<std::pair<std::uint64_t, Value>> items)
    {
        reserve(size_ + items.size());
        const std::size_t mask = slots_.size() - 1;
        const int shift = std::max(0, static_cast<int>(std::bit_width(mask)) - 2 * radixBits);
        // Two stable passes of eight bits each over the top bits of the home slot.
        std::vector<std::pair<std::uint64_t, Value>> sorted(items.size());
        for (int pass = 0; pass < 2; ++pass) {
            const int bits = shift + pass * radixBits;
            auto bucket = [&](std::uint64_t key) { return ((mix(key) & mask) >> bits) & 0xff; };
            std::size_t start[257] = {};
            for (const auto& item : items)
                ++start[bucket(item.first) + 1];
            for (std::size_t b = 1; b <= 256; ++b)
                start[b] += start[b - 1];
            for (const auto& item : items)
                sorted[start[bucket(item.first)]++] = item;
            items.swap(sorted);
        }
        bool allNew = true;
        for (const auto& item : items)
            allNew = insert(item.first, item.second).second && allNew;
        return allNew;
    }

    Value& operator[](std::uint64_t key) { return *insert(key, Value{}).first; }

    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        for (const Slot& slot : slots_)
            if (slot.key != emptyKey)
                visit(slot.key, slot.value);
    }

private:
    static constexpr int radixBits = 8;

    struct Slot {
        std::uint64_t key = emptyKey;
        Value value{};
    };

    static std::size_t mix(std::uint64_t key)
    {
        key ^= key >> 30;
        key *= 0xbf58476d1ce4e5b9ULL;
        key ^= key >> 27;
        key *= 0x94d049bb133111ebULL;
        key ^= key >> 31;
        return static_cast<std::size_t>(key);
    }

    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        const std::size_t mask = capacity - 1;
        for (const Slot& slot : old) {
            if (slot.key == emptyKey)
                continue;
            std::size_t i = mix(slot.key) & mask;
            while (slots_[i].key != emptyKey)
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace kelmar
