// Streams that map each item of a source stream to an output item, in the source's order, with a cache per source
// id so that an item is mapped again only when it is new or its content changed.
//
// The cache key of an entry is the source item it was last mapped from: remapping replaces the key too, so a later
// comparison is against the content that the cached item actually reflects.
#pragma once

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/core/data_stream.h"

namespace kestrel::util {

namespace detail {

// The cache of mapped items, keyed by the source items' ids.
template <class From, class To>
class MappedCache {
  public:
    explicit MappedCache(const ComparerPtr<From>& comparer) : items_(MakeIdTable<From, To>(comparer)) {}

    const To* Find(const From& item) const {
        auto found = items_.find(item);
        return found == items_.end() ? nullptr : &found->second;
    }
    // True when the item's content differs from the source item its entry was mapped from.
    bool RequiresRemapping(const From& item, const ContentComparer<From>& content) const {
        if (!content) return false;
        auto found = items_.find(item);
        if (found == items_.end()) return false;
        return !content(found->first, item);
    }
    // Stores the mapped item under this source item, which also becomes the entry's key.
    void Store(const From& item, To mapped) {
        auto found = items_.find(item);
        if (found == items_.end()) {
            items_.emplace(item, std::move(mapped));
            return;
        }
        auto node = items_.extract(found);
        node.key() = item;
        node.mapped() = std::move(mapped);
        items_.insert(std::move(node));
    }
    template <class F>
    void ForEach(F&& f) const {
        for (auto& entry : items_) f(entry.second);
    }
    void Clear() { items_.clear(); }

  private:
    IdTable<From, To> items_;
};

template <class T>
ComparerPtr<T> OrDefault(ComparerPtr<T> comparer) {
    return comparer ? std::move(comparer) : DefaultComparer<T>::Instance();
}

}  // namespace detail

// Maps synchronously; may report every output item that leaves the output.
template <class From, class To>
class MappedDataStream : public DataProvider<ItemList<To>>, public IDataStream<To> {
  public:
    using Mapping = std::function<To(const From&)>;

    // Made through Make: the stream subscribes to its input once it has a handle of its own.
    MappedDataStream(plat::Ref<IDataStream<From>> input, Mapping mapping, ComparerPtr<To> idComparer,
                     ContentComparer<From> contentComparer)
        : input_(std::move(input)),
          cache_(detail::OrDefault(input_->IdComparer())),
          previouslyAdded_(8, ComparerHash<From>{detail::OrDefault(input_->IdComparer())},
                           ComparerEqual<From>{detail::OrDefault(input_->IdComparer())}),
          mapping_(std::move(mapping)),
          contentComparer_(std::move(contentComparer)),
          idComparer_(std::move(idComparer)) {
        if (!mapping_) throw std::invalid_argument("a mapped stream needs a mapping");
    }

    static plat::Ref<MappedDataStream> Make(plat::Ref<IDataStream<From>> input, Mapping mapping,
                                            ComparerPtr<To> idComparer = nullptr,
                                            ContentComparer<From> contentComparer = nullptr) {
        if (input.IsEmpty()) throw std::invalid_argument("a mapped stream needs an input stream");
        auto stream =
            plat::New<MappedDataStream>(input, std::move(mapping), std::move(idComparer), std::move(contentComparer));
        input->AddListener(stream.Get(), &MappedDataStream::MapData);
        return stream;
    }

    void SetOnRemove(std::function<void(const To&)> onRemove) { onRemove_ = std::move(onRemove); }

    // Hands every cached item to the callback and forgets them; the output stays until the input dispatches again.
    void ClearCache(const std::function<void(const To&)>& onRemoveFromCache = nullptr) {
        if (onRemoveFromCache) cache_.ForEach(onRemoveFromCache);
        cache_.Clear();
        previouslyAdded_.clear();
    }

    ComparerPtr<To> IdComparer() const override { return idComparer_; }
    int Count() const override { return this->HasDispatched() ? static_cast<int>(orderedData_->size()) : 0; }
    void RemoveUpstreamListeners(bool recursive) override {
        input_->RemoveListener(this, &MappedDataStream::MapData);
        if (recursive) input_->RemoveUpstreamListeners(true);
    }

  private:
    void MapData(const ItemList<From>& data) {
        if (onRemove_) {
            auto current = MakeIdTable<From, bool>(detail::OrDefault(input_->IdComparer()));
            for (const From& item : data) current.emplace(item, true);
            for (const From& gone : previouslyAdded_) {
                if (current.contains(gone)) continue;
                if (const To* cached = cache_.Find(gone)) onRemove_(*cached);
            }
        }
        previouslyAdded_.clear();
        orderedData_->clear();
        for (const From& item : data) {
            const To* cached = cache_.Find(item);
            if (!cached || cache_.RequiresRemapping(item, contentComparer_)) {
                if (cached && onRemove_) onRemove_(*cached);
                cache_.Store(item, mapping_(item));
                cached = cache_.Find(item);
            }
            orderedData_->push_back(*cached);
            previouslyAdded_.insert(item);
        }
        this->Dispatch(orderedData_.View());
    }

    plat::Ref<IDataStream<From>> input_;
    detail::MappedCache<From, To> cache_;
    std::unordered_set<From, ComparerHash<From>, ComparerEqual<From>> previouslyAdded_;
    LiveList<To> orderedData_;
    Mapping mapping_;
    ContentComparer<From> contentComparer_;
    std::function<void(const To&)> onRemove_;
    ComparerPtr<To> idComparer_;
};

// Maps through a step that delivers its result later; shows only the items whose result has arrived.
template <class From, class To = From>
class AsyncMappedDataStream : public DataProvider<ItemList<To>>, public IDataStream<To> {
  public:
    using Ready = std::function<void(To)>;
    using Mapping = std::function<void(const From&, Ready ready)>;

    AsyncMappedDataStream(plat::Ref<IDataStream<From>> input, Mapping mapping, ComparerPtr<To> idComparer,
                          ContentComparer<From> contentComparer)
        : input_(std::move(input)),
          cache_(detail::OrDefault(input_->IdComparer())),
          mapping_(std::move(mapping)),
          contentComparer_(std::move(contentComparer)),
          idComparer_(std::move(idComparer)) {
        if (!mapping_) throw std::invalid_argument("a mapped stream needs a mapping");
    }

    static plat::Ref<AsyncMappedDataStream> Make(plat::Ref<IDataStream<From>> input, Mapping mapping,
                                                 ComparerPtr<To> idComparer = nullptr,
                                                 ContentComparer<From> contentComparer = nullptr) {
        if (input.IsEmpty()) throw std::invalid_argument("a mapped stream needs an input stream");
        auto stream = plat::New<AsyncMappedDataStream>(input, std::move(mapping), std::move(idComparer),
                                                       std::move(contentComparer));
        input->AddListener(stream.Get(), &AsyncMappedDataStream::MapData);
        return stream;
    }

    ComparerPtr<To> IdComparer() const override { return idComparer_; }
    int Count() const override { return this->HasDispatched() ? static_cast<int>(orderedData_->size()) : 0; }
    void RemoveUpstreamListeners(bool recursive) override {
        input_->RemoveListener(this, &AsyncMappedDataStream::MapData);
        if (recursive) input_->RemoveUpstreamListeners(true);
    }

  private:
    void MapData(const ItemList<From>& data) {
        blockDispatch_ = true;
        // A result that arrives once the stream's scope has ended is dropped.
        plat::Ref<AsyncMappedDataStream> self(this);
        for (const From& item : data) {
            if (cache_.Find(item) && !cache_.RequiresRemapping(item, contentComparer_)) continue;
            mapping_(item, [self, item](To result) {
                if (self.IsReadable()) self->OnMappingReady(item, std::move(result));
            });
        }
        blockDispatch_ = false;
        PopulateAndDispatch();
    }
    void OnMappingReady(const From& from, To to) {
        cache_.Store(from, std::move(to));
        if (!blockDispatch_) PopulateAndDispatch();
    }
    void PopulateAndDispatch() {
        orderedData_->clear();
        for (const From& item : input_->Data())
            if (const To* cached = cache_.Find(item)) orderedData_->push_back(*cached);
        if (orderedData_->empty() && input_->Count() != 0) return;
        this->Dispatch(orderedData_.View());
    }

    plat::Ref<IDataStream<From>> input_;
    detail::MappedCache<From, To> cache_;
    LiveList<To> orderedData_;
    Mapping mapping_;
    ContentComparer<From> contentComparer_;
    ComparerPtr<To> idComparer_;
    bool blockDispatch_ = false;
};

}  // namespace kestrel::util
