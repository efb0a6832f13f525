// Data streams: providers whose value is a list of items kept unique by id, in the order they were first added.
//
// Every changing call dispatches a view of the stream's own list once: the same list each time, changed in place
// afterwards. Dispatching may be paused so that a batch of changes goes out as one dispatch.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "framework/core/comparers.h"
#include "framework/core/data_provider.h"
#include "framework/core/item_list.h"

namespace kestrel::util {

template <class T>
class IDataStream : public virtual IDataProvider<ItemList<T>> {
  public:
    // Which items are the same item; may be null for some derived streams.
    virtual ComparerPtr<T> IdComparer() const = 0;
    // 0 until the stream has dispatched, then the number of items.
    virtual int Count() const = 0;
    // Detaches the stream from the streams it derives from, and, when recursive, those from theirs.
    virtual void RemoveUpstreamListeners(bool recursive) = 0;
};

// A table keyed by a comparer's idea of identity.
template <class K, class V>
using IdTable = std::unordered_map<K, V, ComparerHash<K>, ComparerEqual<K>>;

template <class K, class V>
IdTable<K, V> MakeIdTable(const ComparerPtr<K>& comparer) {
    return IdTable<K, V>(8, ComparerHash<K>{comparer}, ComparerEqual<K>{comparer});
}

template <class T>
class DataStream : public DataProvider<ItemList<T>>, public IDataStream<T> {
  public:
    explicit DataStream(ComparerPtr<T> idComparer = nullptr, ContentComparer<T> contentComparer = nullptr)
        : allData_(MakeIdTable<T, T>(idComparer ? idComparer : DefaultComparer<T>::Instance())),
          idComparer_(idComparer ? std::move(idComparer) : DefaultComparer<T>::Instance()),
          contentComparer_(std::move(contentComparer)) {}

    ComparerPtr<T> IdComparer() const override { return idComparer_; }
    int Count() const override { return this->HasDispatched() ? static_cast<int>(orderedData_->size()) : 0; }
    void RemoveUpstreamListeners(bool) override {}

    // Adds new items at the end; an item whose id is present replaces the stored one when its content differs.
    void AddData(const std::vector<T>& data) {
        bool changed = false;
        for (const T& item : data) changed = AddOne(item) || changed;
        HandleChange(changed);
    }
    void AddData(std::initializer_list<T> data) { AddData(std::vector<T>(data)); }
    void AddData(const T& item) { HandleChange(AddOne(item)); }

    void RemoveData(const std::vector<T>& data) {
        bool changed = false;
        for (const T& item : data) changed = RemoveOne(item) || changed;
        HandleChange(changed);
    }
    void RemoveData(std::initializer_list<T> data) { RemoveData(std::vector<T>(data)); }
    void RemoveData(const T& item) {
        if (RemoveOne(item)) HandleChange(true);
    }

    void ClearData() {
        if (allData_.empty()) return;
        allData_.clear();
        orderedData_->clear();
        HandleChange(true);
    }

    // Pauses do not nest: one resume ends any number of them.
    void PauseDispatching() { isDispatchPaused_ = true; }
    void ResumeDispatching(bool forceDispatch = false) {
        isDispatchPaused_ = false;
        if (pendingDispatch_ || forceDispatch) {
            pendingDispatch_ = false;
            this->Dispatch(orderedData_.View());
        }
    }
    bool PendingDispatch() const { return pendingDispatch_; }
    bool IsDispatchPaused() const { return isDispatchPaused_; }

  protected:
    LiveList<T> orderedData_;
    IdTable<T, T> allData_;

  private:
    bool AddOne(const T& item) {
        auto found = allData_.find(item);
        if (found != allData_.end()) return ReplaceData(found, item);
        allData_.emplace(item, item);
        orderedData_->push_back(item);
        return true;
    }
    // The item keeps its place; the table entry of its id holds the new item.
    bool ReplaceData(typename IdTable<T, T>::iterator existing, const T& newValue) {
        if (!contentComparer_) return false;
        if (contentComparer_(newValue, existing->second)) return false;
        auto place = std::find(orderedData_->begin(), orderedData_->end(), existing->second);
        if (place == orderedData_->end()) return false;
        *place = newValue;
        existing->second = newValue;
        return true;
    }
    bool RemoveOne(const T& item) {
        if (allData_.erase(item) == 0) return false;
        auto place = std::find(orderedData_->begin(), orderedData_->end(), item);
        if (place != orderedData_->end()) orderedData_->erase(place);
        return true;
    }
    void HandleChange(bool changed) {
        if (!changed) return;
        if (isDispatchPaused_) {
            pendingDispatch_ = true;
            return;
        }
        pendingDispatch_ = false;
        this->Dispatch(orderedData_.View());
    }

    ComparerPtr<T> idComparer_;
    ContentComparer<T> contentComparer_;
    bool pendingDispatch_ = false;
    bool isDispatchPaused_ = false;
};

}  // namespace kestrel::util
