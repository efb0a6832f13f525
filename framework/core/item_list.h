// The value that a data stream dispatches: a read-only view of the stream's own list, shared rather than copied.
//
// Every dispatch of a stream passes a view of the same list, which the stream changes in place afterwards, so a
// listener that keeps the view sees the current items. A capped view shows at most a number of items fixed when it
// was made. The list is shared, so a view stays valid after its stream is gone.
#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kestrel::util {

template <class T>
class ItemList {
  public:
    static constexpr std::size_t NoCap = std::numeric_limits<std::size_t>::max();

    ItemList() = default;
    explicit ItemList(std::shared_ptr<const std::vector<T>> list, std::size_t cap = NoCap)
        : list_(std::move(list)), cap_(cap) {}

    std::size_t size() const { return list_ ? std::min(cap_, list_->size()) : 0; }
    bool empty() const { return size() == 0; }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().begin() + static_cast<std::ptrdiff_t>(size()); }
    const T& operator[](std::size_t i) const {
        if (i >= size()) throw std::out_of_range("stream item index out of range");
        return (*list_)[i];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }

    // A view of the same list showing at most cap items.
    ItemList Capped(std::size_t cap) const { return ItemList(list_, std::min(cap, cap_)); }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }
    // Whether two views show the very same list.
    bool SharesList(const ItemList& other) const { return list_ == other.list_; }

    bool operator==(const std::vector<T>& other) const {
        return std::equal(begin(), end(), other.begin(), other.end());
    }
    bool operator==(const ItemList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

  private:
    const std::vector<T>& Items() const {
        static const std::vector<T> none;
        return list_ ? *list_ : none;
    }

    std::shared_ptr<const std::vector<T>> list_;
    std::size_t cap_ = NoCap;
};

// The list a stream owns and changes in place, and the views of it that it dispatches.
template <class T>
class LiveList {
  public:
    LiveList() : list_(std::make_shared<std::vector<T>>()) {}
    std::vector<T>& operator*() { return *list_; }
    std::vector<T>* operator->() { return list_.get(); }
    const std::vector<T>& operator*() const { return *list_; }
    const std::vector<T>* operator->() const { return list_.get(); }
    ItemList<T> View(std::size_t cap = ItemList<T>::NoCap) const { return ItemList<T>(list_, cap); }

  private:
    std::shared_ptr<std::vector<T>> list_;
};

}  // namespace kestrel::util
