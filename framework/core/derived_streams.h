// Streams that reshape other streams: transformed (map, filter, sort), capped (the first items), combined (several
// streams one after the other, each id once) and merged (pairs of items with the same id, mapped to one).
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/data_stream.h"

namespace kestrel::util {

// A three-way comparison: negative, zero or positive.
template <class T>
using Sorter = std::function<int(const T& a, const T& b)>;

// Each input dispatch, and each Refresh, rebuilds the whole output from the input's items: map,
// then filter, then sort. A null function skips its step, so with all three null the input passes
// through in its own order. Objects come from Make, since the constructor alone doesn't listen to
// the input.
template <class T>
class TransformedDataStream : public DataProvider<ItemList<T>>, public IDataStream<T> {
  public:
    using Mapper = std::function<T(const T&)>;
    using Filter = std::function<bool(const T&)>;

    TransformedDataStream(plat::Ref<IDataStream<T>> input, Sorter<T> sorter, Mapper mapper, Filter filter)
        : input_(std::move(input)),
          sorter_(std::move(sorter)),
          mapper_(std::move(mapper)),
          filter_(std::move(filter)) {}

    static plat::Ref<TransformedDataStream> Make(plat::Ref<IDataStream<T>> input, Sorter<T> sorter, Mapper mapper,
                                                 Filter filter) {
        if (input.IsEmpty()) throw std::invalid_argument("a transformed stream needs an input stream");
        // The input is copied here, not moved, because the next line still needs it to add the
        // listener.
        auto stream = plat::New<TransformedDataStream>(input, std::move(sorter), std::move(mapper), std::move(filter));
        input->AddListener(stream.Get(), &TransformedDataStream::Transform);
        return stream;
    }
    static plat::Ref<TransformedDataStream> Make(plat::Ref<IDataStream<T>> input, Mapper mapper, Filter filter) {
        return Make(std::move(input), nullptr, std::move(mapper), std::move(filter));
    }
    static plat::Ref<TransformedDataStream> Make(plat::Ref<IDataStream<T>> input, Filter filter) {
        return Make(std::move(input), nullptr, nullptr, std::move(filter));
    }

    // A null sorter brings back the input's order, because Refresh starts again from the input's
    // items and not from the sorted list.
    void SetSorter(Sorter<T> sorter) {
        sorter_ = std::move(sorter);
        Refresh();
    }
    void SetMapper(Mapper mapper) {
        mapper_ = std::move(mapper);
        Refresh();
    }
    void SetFilter(Filter filter) {
        filter_ = std::move(filter);
        Refresh();
    }
    // Replaces all three functions before one Refresh, so listeners get a single dispatch and
    // never see a new mapper paired with an old filter. A null argument drops that step rather
    // than keeping the former function.
    void SetTransform(Sorter<T> sorter, Mapper mapper, Filter filter) {
        sorter_ = std::move(sorter);
        mapper_ = std::move(mapper);
        filter_ = std::move(filter);
        Refresh();
    }
    // Applies the functions again to the input's current items, once the input has dispatched.
    void Refresh() {
        // Before the input's first dispatch there is nothing to transform; the new functions are
        // then simply used when it comes.
        if (input_->HasDispatched()) Transform(input_->Data());
    }

    // Mapped items are compared by the input's own comparer, so a mapper that changes what
    // identifies an item also changes its identity for consumers.
    ComparerPtr<T> IdComparer() const override { return input_->IdComparer(); }
    // Counts what is left after the filter, which can be less than the input's count.
    int Count() const override { return this->HasDispatched() ? static_cast<int>(orderedData_->size()) : 0; }
    // Detaches this stream from its input; the items already held stay. The recursive form goes on
    // up the chain, so other streams fed by the same input stop receiving changes too.
    void RemoveUpstreamListeners(bool recursive) override {
        input_->RemoveListener(this, &TransformedDataStream::Transform);
        if (recursive) input_->RemoveUpstreamListeners(true);
    }

  private:
    void Transform(const ItemList<T>& data) {
        orderedData_->clear();
        for (const T& item : data) {
            // The filter judges the mapped value, not the original. With a mapper that doubles and
            // a filter that keeps values above 5, an input of 2, 3, 4 gives 4, 6, 8 and leaves 6,
            // 8.
            T value = mapper_ ? mapper_(item) : item;
            if (filter_ && !filter_(value)) continue;
            orderedData_->push_back(std::move(value));
        }
        if (sorter_) {
            auto& sorter = sorter_;
            // std::sort needs a strict "comes before", hence the test for a negative result; equal
            // items must give false. The sort isn't stable, so items that compare as zero may
            // change places between dispatches.
            std::sort(orderedData_->begin(), orderedData_->end(),
                      [&sorter](const T& a, const T& b) { return sorter(a, b) < 0; });
        }
        this->Dispatch(orderedData_.View());
    }

    plat::Ref<IDataStream<T>> input_;
    LiveList<T> orderedData_;
    Sorter<T> sorter_;
    Mapper mapper_;
    Filter filter_;
};

// The first MaxCount items of the input: a view of the input's own list.
template <class T>
class CappedDataStream : public DataProvider<ItemList<T>>, public IDataStream<T> {
  public:
    CappedDataStream(plat::Ref<IDataStream<T>> input, int maxCount) : input_(std::move(input)), maxCount_(maxCount) {}

    static plat::Ref<CappedDataStream> Make(plat::Ref<IDataStream<T>> input, int maxCount) {
        if (input.IsEmpty()) throw std::invalid_argument("a capped stream needs an input stream");
        auto stream = plat::New<CappedDataStream>(input, maxCount);
        input->AddListener(stream.Get(), &CappedDataStream::Cap);
        return stream;
    }

    int MaxCount() const { return maxCount_; }
    // Takes effect at the next input dispatch.
    void SetMaxCount(int maxCount) { maxCount_ = maxCount; }

    ComparerPtr<T> IdComparer() const override { return input_->IdComparer(); }
    int Count() const override { return this->HasDispatched() ? std::min(maxCount_, input_->Count()) : 0; }
    void RemoveUpstreamListeners(bool recursive) override {
        input_->RemoveListener(this, &CappedDataStream::Cap);
        if (recursive) input_->RemoveUpstreamListeners(true);
    }

  private:
    void Cap(const ItemList<T>& data) {
        // Clamped before the cast, because a negative int would turn into a huge size_t and let
        // the whole list through. A maximum of -1 therefore dispatches an empty list.
        std::size_t cap = static_cast<std::size_t>(std::max(maxCount_, 0));
        this->Dispatch(data.Capped(cap));
    }

    plat::Ref<IDataStream<T>> input_;
    int maxCount_;
};

// The items of several streams one after the other; an id supplied by an earlier stream wins.
template <class T>
class CombinedDataStream : public DataStream<T> {
  public:
    // The base is initialised before inputs_, so FirstComparer checks and reads the vector before
    // it is moved away.
    explicit CombinedDataStream(std::vector<plat::Ref<IDataStream<T>>> inputs)
        : DataStream<T>(FirstComparer(inputs)), inputs_(std::move(inputs)) {}

    static plat::Ref<CombinedDataStream> Make(std::vector<plat::Ref<IDataStream<T>>> inputs) {
        auto stream = plat::New<CombinedDataStream>(std::move(inputs));
        bool anyDispatched = false;
        // Goes through the stream's own inputs_, as the parameter was moved from when the stream
        // was made.
        for (auto& input : stream->inputs_) {
            input->AddListener(stream.Get(), &CombinedDataStream::Combine);
            anyDispatched = anyDispatched || input->HasDispatched();
        }
        // Until this is set, Combine returns at once, so a call that arrives while listeners are
        // still being added can't publish a partial combination. One Combine then covers every
        // input that has already dispatched.
        stream->ready_ = true;
        if (anyDispatched) stream->Combine();
        return stream;
    }

    void RemoveUpstreamListeners(bool recursive) override {
        for (auto& input : inputs_) {
            input->RemoveListener(this, &CombinedDataStream::Combine);
            if (recursive) input->RemoveUpstreamListeners(true);
        }
    }

  private:
    // Runs before the rest of the stream exists, so a missing input throws here instead of being
    // dereferenced. The first input's comparer decides identity for the items of all inputs.
    static ComparerPtr<T> FirstComparer(const std::vector<plat::Ref<IDataStream<T>>>& inputs) {
        if (inputs.empty()) throw std::invalid_argument("a combined stream needs at least one input");
        for (auto& input : inputs)
            if (input.IsEmpty()) throw std::invalid_argument("a combined stream's input is missing");
        return inputs.front()->IdComparer();
    }
    // A dispatch from any input rebuilds the combination from nothing, so items that an input has
    // dropped disappear as well. Inputs that haven't dispatched yet are passed over without
    // holding up the others.
    void Combine() {
        if (!ready_) return;
        this->allData_.clear();
        this->orderedData_->clear();
        // Dispatching is paused while the inputs are added one by one, so that listeners get the
        // finished combination and not a step on the way.
        this->PauseDispatching();
        for (auto& input : inputs_)
            if (input->HasDispatched()) this->AddData(input->Data().ToVector());
        this->ResumeDispatching(!this->HasDispatched());
    }

    std::vector<plat::Ref<IDataStream<T>>> inputs_;
    bool ready_ = false;
};

// Pairs each item of the first stream with the item of the second that has the same id, in the first's order.
template <class From1, class From2, class To, class Id = std::string>
class MergedDataStream : public DataProvider<ItemList<To>>, public IDataStream<To> {
  public:
    using Id1 = std::function<Id(const From1&)>;
    using Id2 = std::function<Id(const From2&)>;
    using Mapping = std::function<To(const From1&, const From2&)>;

    MergedDataStream(plat::Ref<IDataStream<From1>> input1, plat::Ref<IDataStream<From2>> input2, Id1 id1, Id2 id2,
                     Mapping mapping, ComparerPtr<To> idComparer)
        : input1_(std::move(input1)),
          input2_(std::move(input2)),
          id1_(std::move(id1)),
          id2_(std::move(id2)),
          mapping_(std::move(mapping)),
          idComparer_(std::move(idComparer)) {
        // Tests the members because the parameters have been moved from by now. An empty function
        // would otherwise throw only at the first merge, far from the caller that left it out.
        if (!id1_ || !id2_ || !mapping_) throw std::invalid_argument("a merged stream needs its id and mapping steps");
    }

    static plat::Ref<MergedDataStream> Make(plat::Ref<IDataStream<From1>> input1, plat::Ref<IDataStream<From2>> input2,
                                            Id1 id1, Id2 id2, Mapping mapping, ComparerPtr<To> idComparer = nullptr) {
        if (input1.IsEmpty() || input2.IsEmpty()) throw std::invalid_argument("a merged stream needs two inputs");
        auto stream = plat::New<MergedDataStream>(input1, input2, std::move(id1), std::move(id2), std::move(mapping),
                                                  std::move(idComparer));
        input1->AddListener(stream.Get(), &MergedDataStream::OnInput1);
        input2->AddListener(stream.Get(), &MergedDataStream::OnInput2);
        return stream;
    }

    // Null unless Make was given a comparer, as none can be derived from the inputs' types.
    ComparerPtr<To> IdComparer() const override { return idComparer_; }
    int Count() const override { return this->HasDispatched() ? static_cast<int>(orderedData_->size()) : 0; }
    void RemoveUpstreamListeners(bool recursive) override {
        input1_->RemoveListener(this, &MergedDataStream::OnInput1);
        input2_->RemoveListener(this, &MergedDataStream::OnInput2);
        if (!recursive) return;
        input1_->RemoveUpstreamListeners(true);
        input2_->RemoveUpstreamListeners(true);
    }

  private:
    // The index depends on the second stream alone, so a change in the first needs just a new
    // merge.
    void OnInput1(const ItemList<From1>&) {
        if (input2_->HasDispatched()) Merge();
    }
    // The index is rebuilt even while the first stream is silent, so it is ready when that stream
    // dispatches.
    void OnInput2(const ItemList<From2>& data) {
        lookUp_.clear();
        // When several items of the second stream share an id, the last one wins.
        for (const From2& item : data) lookUp_.insert_or_assign(id2_(item), item);
        if (input1_->HasDispatched()) Merge();
    }
    // An item without a partner is left out, whichever stream it is in. First ids a, b, c and
    // second ids c, a give pairs for a, then c. An id repeated in the first stream gives one pair
    // for each occurrence.
    void Merge() {
        orderedData_->clear();
        for (const From1& item : input1_->Data()) {
            auto found = lookUp_.find(id1_(item));
            if (found != lookUp_.end()) orderedData_->push_back(mapping_(item, found->second));
        }
        this->Dispatch(orderedData_.View());
    }

    plat::Ref<IDataStream<From1>> input1_;
    plat::Ref<IDataStream<From2>> input2_;
    Id1 id1_;
    Id2 id2_;
    Mapping mapping_;
    ComparerPtr<To> idComparer_;
    // Copies of the second stream's latest items by id. Its unordered iteration doesn't matter,
    // since Merge walks the first stream and uses this for lookups.
    std::unordered_map<Id, From2> lookUp_;
    LiveList<To> orderedData_;
};

}  // namespace kestrel::util
