#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace autoplay {

// A map from pointers to values with open addressing: a lookup is a multiply and a short
// probe, and clear() keeps the room, so a table filled every frame stops allocating.
template <class V>
class PointerTable {
  public:
    V* find(const void* key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (!slots_[i].key) return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<PointerTable*>(this)->find(key); }

    // The value of key; a new key gets a default value. The reference lasts until the next
    // insert.
    V& insert(const void* key) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        size_t i = home(key);
        for (; slots_[i].key && slots_[i].key != key; i = (i + 1) & mask()) {
        }
        if (!slots_[i].key) {
            slots_[i].key = key;
            filled_.push_back(static_cast<uint32_t>(i));
            ++used_;
        }
        return slots_[i].value;
    }

    void clear() {
        for (uint32_t i : filled_) slots_[i] = Slot{};
        filled_.clear();
        used_ = 0;
    }

    size_t size() const { return used_; }
    // Changes whenever values move (the table grew or was swept): pointers to values taken
    // before stay good while it stays the same.
    uint64_t generation() const { return generation_; }

    // Keeps the entries for which keep(value) holds.
    template <class Keep>
    void keepIf(Keep keep) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size(), Slot{});
        ++generation_;
        filled_.clear();
        used_ = 0;
        for (Slot& s : old)
            if (s.key && keep(s.value)) insert(s.key) = std::move(s.value);
    }

  private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };

    size_t mask() const { return slots_.size() - 1; }
    size_t home(const void* key) const {
        // Fibonacci hashing: node addresses differ mostly in their middle bits.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                   shift_);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t size = old.empty() ? 64 : 2 * old.size();
        slots_.assign(size, Slot{});
        ++generation_;
        shift_ = 64;
        for (size_t s = size; s > 1; s >>= 1) --shift_;
        filled_.clear();
        used_ = 0;
        for (Slot& s : old)
            if (s.key) insert(s.key) = std::move(s.value);
    }

    std::vector<Slot> slots_;
    // The slots in use, so that clearing touches only them.
    std::vector<uint32_t> filled_;
    size_t used_ = 0;
    uint64_t generation_ = 0;
    int shift_ = 64;
};

}  // namespace autoplay
