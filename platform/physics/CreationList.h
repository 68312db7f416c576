#pragma once
// Components in creation order, each removed in constant time: a removed one leaves a hole (null) that walks
// skip, and the holes are closed up once they are half the list. An item keeps its place in `slot_` (a
// member the list's owner befriends).
#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

template <class T, class Extra = char> class CreationList {
public:
    static constexpr size_t kNone = ~size_t{0};

    // Appending (the usual case: the newest component) is constant time; an older one is put in its place.
    void Insert(T* item, const Extra& extra = {}) {
        if (item->slot_ != kNone) return;
        if (items_.empty() || items_.back()->creationIndex() < item->creationIndex()) {
            item->slot_ = items_.size();
            items_.push_back(item);
            extras_.push_back(extra);
            return;
        }
        Compact();
        auto it = std::lower_bound(items_.begin(), items_.end(), item, [](const T* a, const T* b) {
            return a->creationIndex() < b->creationIndex();
        });
        const size_t at = static_cast<size_t>(it - items_.begin());
        items_.insert(it, item);
        extras_.insert(extras_.begin() + static_cast<std::ptrdiff_t>(at), extra);
        for (size_t i = at; i < items_.size(); ++i)
            items_[i]->slot_ = i;
    }
    void Erase(T* item) {
        if (item->slot_ == kNone) return;
        items_[item->slot_] = nullptr;
        extras_[item->slot_] = Extra{};
        item->slot_ = kNone;
        ++holes_;
        // The last slot always holds an item.
        while (!items_.empty() && !items_.back()) {
            items_.pop_back();
            extras_.pop_back();
            --holes_;
        }
    }
    // Closes the holes once they are half the list; no walk may be under way.
    void Tidy() {
        if (holes_ > 32 && holes_ * 2 > items_.size()) Compact();
    }
    bool empty() const { return items_.empty(); }
    // What the list keeps beside an item in it.
    Extra& extra(const T* item) { return extras_[item->slot_]; }
    // Every slot with what it keeps, holes (null items) included: for walks that read only the extras.
    template <class Fn> void ForEachSlot(Fn&& fn) {
        for (size_t i = 0; i < items_.size(); ++i)
            fn(items_[i], extras_[i]);
    }
    // A copy without holes, for walks that may add or remove items.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(items_.size() - holes_);
        for (T* t : items_)
            if (t) out.push_back(t);
        return out;
    }

    // Walks skip the holes; items erased during a walk are skipped, items added are not reached.
    class Iterator {
    public:
        Iterator(const std::vector<T*>* items, size_t i) : items_(items), i_(i) { Skip(); }
        T* operator*() const { return (*items_)[i_]; }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ < o.i_ && i_ < items_->size(); }

    private:
        void Skip() {
            while (i_ < items_->size() && !(*items_)[i_])
                ++i_;
        }
        const std::vector<T*>* items_;
        size_t i_;
    };
    Iterator begin() const { return Iterator(&items_, 0); }
    Iterator end() const { return Iterator(&items_, items_.size()); }

private:
    void Compact() {
        if (holes_ == 0) return;
        size_t n = 0;
        for (size_t i = 0; i < items_.size(); ++i)
            if (T* t = items_[i]) {
                t->slot_ = n;
                items_[n] = t;
                extras_[n] = extras_[i];
                ++n;
            }
        items_.resize(n);
        extras_.resize(n);
        holes_ = 0;
    }
    std::vector<T*> items_;
    std::vector<Extra> extras_;
    size_t holes_ = 0;
};

} // namespace platform
