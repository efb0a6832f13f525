/*
 * Checks the streams that compute their list from one or more inputs: sorted and filtered, cut to
 * a maximum, combined by priority, or paired by id. Each is built on its inputs through Make and
 * recomputes when an input dispatches. Much of the checking concerns whether a result was
 * dispatched at all, since a stream may hold no value until its inputs have spoken.
 */
#include "framework/core/derived_streams.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrel::util;

struct Count : plat::Object {
    int dispatches = 0;
    void On() { ++dispatches; }
};

TEST(TransformedDataStream, MapsThenFiltersThenSorts) {
    auto input = plat::New<DataStream<int>>();
    input->AddData({3, 1, 2});
    auto plain = TransformedDataStream<int>::Make(input, nullptr);
    EXPECT_EQ(plain->Data(), (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(plain->Data().SharesList(input->Data()));

    // The input 3, 1, 2 becomes 30, 10, 20, the filter drops 10, and the comparer b - a sorts in
    // descending order. Filtering before mapping would let the 1 through, as it is not 10.
    auto stream = TransformedDataStream<int>::Make(
        input, [](const int& a, const int& b) { return b - a; }, [](const int& v) { return v * 10; },
        [](const int& v) { return v != 10; });
    EXPECT_EQ(stream->Data(), (std::vector<int>{30, 20}));  // the filter sees mapped values
    // A new filter is applied at once to the input's present list. An empty outcome still counts
    // as a dispatched value.
    stream->SetFilter([](const int&) { return false; });
    EXPECT_TRUE(stream->Data().empty());
    EXPECT_TRUE(stream->HasDispatched());

    auto silent = plat::New<DataStream<int>>();
    auto waiting = TransformedDataStream<int>::Make(silent, [](const int&) { return true; });
    // Changing the filter must not produce a first value out of nothing while the input has yet to
    // dispatch.
    waiting->SetFilter(nullptr);
    EXPECT_FALSE(waiting->HasDispatched());
}

TEST(CappedDataStream, ShowsTheFirstItemsOfTheInputList) {
    auto input = plat::New<DataStream<int>>();
    auto capped = CappedDataStream<int>::Make(input, 10);
    input->AddData({1, 2, 3, 4});
    EXPECT_EQ(capped->Count(), 4);
    for (int i = 5; i <= 25; ++i) input->AddData(i);
    EXPECT_EQ(capped->Count(), 10);
    EXPECT_EQ(capped->Data().size(), 10u);
    // The cap is a shorter view of the input's own list, not a copy: the input holds 25 items here
    // and the view shows 10.
    EXPECT_TRUE(capped->Data().SharesList(input->Data()));
    capped->SetMaxCount(3);
    EXPECT_EQ(capped->Count(), 3);
    EXPECT_EQ(capped->Data().size(), 10u);  // the value changes at the next input dispatch
    input->AddData(26);
    EXPECT_EQ(capped->Data(), (std::vector<int>{1, 2, 3}));
    // A cap of 0 means no items, not an unlimited number.
    capped->SetMaxCount(0);
    input->AddData(27);
    EXPECT_TRUE(capped->Data().empty());
}

struct Entry {
    std::string id;
    int source = 0;
    bool operator==(const Entry& other) const { return id == other.id && source == other.source; }
};
struct EntryId : IEqualityComparer<Entry> {
    bool Equals(const Entry& x, const Entry& y) const override { return x.id == y.id; }
    std::size_t Hash(const Entry& x) const override { return std::hash<std::string>()(x.id); }
};

TEST(CombinedDataStream, EarlierInputsWinAndTheFirstCombinationAlwaysDispatches) {
    auto ids = std::make_shared<EntryId>();
    auto first = plat::New<DataStream<Entry>>(ids);
    auto second = plat::New<DataStream<Entry>>(ids);
    auto combined = CombinedDataStream<Entry>::Make({first, second});
    auto count = plat::New<Count>();
    combined->AddListener(count.Get(), &Count::On);
    EXPECT_FALSE(combined->HasDispatched());
    // Clearing an empty stream dispatches nothing, so the forced resume on the next line is what
    // delivers the first value.
    second->ClearData();
    second->ResumeDispatching(true);  // an empty first combination still dispatches
    EXPECT_EQ(count->dispatches, 1);
    second->AddData({{"b", 2}, {"a", 2}});
    first->AddData(Entry{"a", 1});
    // Items of the first input lead, so {"a", 1} comes first and hides {"a", 2}, and "b" follows
    // from the second input.
    EXPECT_EQ(combined->Data(), (std::vector<Entry>{{"a", 1}, {"b", 2}}));
    first->ClearData();
    int before = count->dispatches;
    second->ClearData();
    EXPECT_TRUE(combined->Data().empty());  // emptied without a dispatch
    EXPECT_EQ(count->dispatches, before);
    EXPECT_THROW(CombinedDataStream<Entry>::Make({}), std::invalid_argument);
}

TEST(MergedDataStream, PairsByIdInTheFirstStreamsOrder) {
    auto names = plat::New<DataStream<std::string>>();
    auto scores = plat::New<DataStream<Entry>>(std::make_shared<EntryId>());
    auto merged = MergedDataStream<std::string, Entry, std::string>::Make(
        names, scores, [](const std::string& s) { return s; }, [](const Entry& e) { return e.id; },
        [](const std::string& name, const Entry& e) { return name + std::to_string(e.source); });
    // Keyed by id, the stream would keep one "b"; a later partner with the same id is what the merge keeps.
    scores->AddData({{"b", 1}, {"a", 2}, {"z", 9}});
    // Both inputs are needed: scores alone produce no value.
    EXPECT_FALSE(merged->HasDispatched());
    names->AddData({"a", "b", "c"});
    // "c" has no score and "z" has no name, so both are left out. The order is that of the names,
    // not of the scores.
    EXPECT_EQ(merged->Data(), (std::vector<std::string>{"a2", "b1"}));
    // Dispatching a list directly bypasses AddData, which would drop the second "b" by its id. The
    // new list has no "a" either, so that name loses its partner and disappears.
    scores->Dispatch(ItemList<Entry>(std::make_shared<std::vector<Entry>>(std::vector<Entry>{{"b", 1}, {"b", 3}})));
    EXPECT_EQ(merged->Data(), (std::vector<std::string>{"b3"}));  // the later of two items with one id wins
}

}  // namespace
