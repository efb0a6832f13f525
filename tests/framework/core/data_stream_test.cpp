/*
 * Covers the observable values and lists that other streams build on. A provider stores a value
 * and passes it to its listeners, a data stream does the same with a list whose items are told
 * apart by a comparer, and the mapped streams listen to an input stream and publish converted
 * items. Changes travel from input to output within the call that makes them, so most checks
 * follow directly without an engine or frames. Asynchronous mapping adds the case where results
 * arrive later and out of order.
 */
#include "framework/core/data_stream.h"

#include <gtest/gtest.h>

#include "framework/core/mapped_data_stream.h"

namespace {

using namespace kestrel::util;

struct Seen : plat::Object {
    std::vector<int> values;
    int calls = 0;
    void OnValue(const int& v) { values.push_back(v); }
    void OnOther(const int&) { ++calls; }
};

TEST(DataProvider, LateListenersGetTheCurrentValueAndResetForgetsIt) {
    auto provider = plat::New<DataProvider<int>>(5);
    auto seen = plat::New<Seen>();
    EXPECT_TRUE(provider->HasDispatched());
    provider->AddListener(seen.Get(), &Seen::OnValue);
    provider->Reset();
    EXPECT_FALSE(provider->HasDispatched());
    EXPECT_EQ(provider->Data(), 0);
    provider->AddListener(seen.Get(), &Seen::OnValue);  // registered twice, not called until the next dispatch
    provider->Dispatch(7);
    provider->Dispatch(7);
    // The 5 comes from registering while a value was present. The four sevens are two dispatches
    // to a listener registered twice.
    EXPECT_EQ(seen->values, (std::vector<int>{5, 7, 7, 7, 7}));
    // Removes one of the two registrations, so the 8 arrives once and the total is 5 + 1 = 6.
    provider->RemoveListener(seen.Get(), &Seen::OnValue);
    provider->Dispatch(8);
    EXPECT_EQ(seen->values.back(), 8);
    EXPECT_EQ(seen->values.size(), 6u);
}

// The listener list is fixed when a dispatch begins. Changes made by a listener take effect
// afterwards, except that a new listener is given the current value at once, which is already the
// 3 being dispatched.
TEST(DataProvider, DispatchCallsTheListenersItStartedWith) {
    auto provider = plat::New<DataProvider<int>>();
    auto seen = plat::New<Seen>();
    auto other = plat::New<Seen>();
    provider->AddListener(seen.Get(), [&](const int&) {
        provider->RemoveListener(other.Get(), &Seen::OnOther);
        provider->AddListener(other.Get(), &Seen::OnValue);  // called once, at once
    });
    provider->AddListener(other.Get(), &Seen::OnOther);
    provider->Dispatch(3);
    EXPECT_EQ(other->calls, 1);  // removed during the dispatch, still called
    EXPECT_EQ(other->values, std::vector<int>{3});
}

// The value is stored before the first listener runs, so Data gives 2 even though the exception
// kept the second listener from being called.
TEST(DataProvider, ThrowingListenerStopsTheDispatchAfterTheValueIsStored) {
    auto provider = plat::New<DataProvider<int>>();
    auto seen = plat::New<Seen>();
    provider->AddListener(seen.Get(), [](const int&) { throw std::runtime_error("listener"); });
    provider->AddListener(seen.Get(), &Seen::OnValue);
    EXPECT_THROW(provider->Dispatch(2), std::runtime_error);
    EXPECT_TRUE(seen->values.empty());
    EXPECT_EQ(provider->Data(), 2);
}

struct Item {
    int id = 0;
    std::string content;
    bool operator==(const Item& other) const { return id == other.id && content == other.content; }
};
// Identity is the id alone. Hash uses the same field as Equals, as it must, or equal items could
// land in different buckets and be kept twice.
struct ItemId : IEqualityComparer<Item> {
    bool Equals(const Item& x, const Item& y) const override { return x.id == y.id; }
    std::size_t Hash(const Item& x) const override { return std::hash<int>()(x.id); }
};
bool SameContent(const Item& a, const Item& b) {
    return a.content == b.content;
}

// Keeps both a copy of each dispatched list and the last list object itself, which lets a test
// tell a snapshot from a live view.
struct Lists : plat::Object {
    std::vector<std::vector<Item>> got;
    ItemList<Item> kept;
    void OnList(const ItemList<Item>& list) {
        got.push_back(list.ToVector());
        kept = list;
    }
};

TEST(DataStream, AddReplaceRemoveAndClearDispatchOncePerChange) {
    struct Case {
        bool withContent;
        std::size_t dispatchesAfterReAdd;
        std::string contentAfterReAdd;
    };
    // Without a content comparer, adding {1, "A"} over {1, "a"} counts as a duplicate: one
    // dispatch so far and "a" stays. With one, the item is replaced at its old position, which
    // makes two dispatches and "A".
    for (Case c : {Case{false, 1, "a"}, Case{true, 2, "A"}}) {
        auto stream = plat::New<DataStream<Item>>(std::make_shared<ItemId>(),
                                                  c.withContent ? ContentComparer<Item>(SameContent) : nullptr);
        auto lists = plat::New<Lists>();
        stream->AddListener(lists.Get(), &Lists::OnList);
        stream->AddData(std::vector<Item>{});
        EXPECT_TRUE(lists->got.empty());
        // Three items with two distinct ids: the repeated {1, "a"} is dropped within the batch,
        // and the whole batch causes one dispatch.
        stream->AddData({{1, "a"}, {2, "b"}, {1, "a"}});
        ASSERT_EQ(lists->got.size(), 1u);
        stream->AddData({{1, "a"}});  // same content: nothing
        stream->AddData({{1, "A"}});
        ASSERT_EQ(lists->got.size(), c.dispatchesAfterReAdd);
        EXPECT_EQ(stream->Data()[0].content, c.contentAfterReAdd);
        EXPECT_EQ(stream->Data()[1].id, 2);
        stream->RemoveData(Item{9, ""});
        EXPECT_EQ(lists->got.size(), c.dispatchesAfterReAdd);
        stream->RemoveData(stream->Data()[0]);
        EXPECT_EQ(lists->got.back().size(), 1u);
        EXPECT_TRUE(lists->kept.SharesList(stream->Data()));  // the live list, not a copy
        stream->ClearData();
        EXPECT_TRUE(lists->got.back().empty());
        EXPECT_TRUE(lists->kept.empty());  // a kept view follows the stream
        // Clearing a stream that is already empty is not a change, so the number of dispatches
        // must stay as it is.
        auto count = lists->got.size();
        stream->ClearData();
        EXPECT_EQ(lists->got.size(), count);
    }
}

TEST(DataStream, PausingBatchesChangesAndResetHidesTheList) {
    auto stream = plat::New<DataStream<int>>();
    auto lists = plat::New<Seen>();
    stream->AddListener(lists.Get(), [&](const ItemList<int>&) { ++lists->calls; });
    stream->PauseDispatching();
    // Pauses are not counted: one resume is enough to end both.
    stream->PauseDispatching();
    stream->AddData({1, 2});
    stream->AddData(3);
    // Count tells what was last dispatched, not what is stored, so it stays 0 while three items
    // wait.
    EXPECT_EQ(stream->Count(), 0);
    EXPECT_TRUE(stream->PendingDispatch());
    stream->ResumeDispatching();
    EXPECT_EQ(lists->calls, 1);
    EXPECT_EQ(stream->Count(), 3);
    stream->PauseDispatching();
    // Nothing changed during this pause, so a plain resume stays silent. Passing true forces a
    // dispatch even without a change.
    stream->ResumeDispatching(false);
    EXPECT_EQ(lists->calls, 1);
    stream->ResumeDispatching(true);
    EXPECT_EQ(lists->calls, 2);
    // Reset withdraws the published value but keeps the stored items, so adding 4 brings back 1, 2
    // and 3 along with it.
    stream->Reset();
    EXPECT_EQ(stream->Count(), 0);
    EXPECT_TRUE(stream->Data().empty());
    stream->AddData(4);
    EXPECT_EQ(stream->Data(), (std::vector<int>{1, 2, 3, 4}));

    auto fresh = plat::New<DataStream<int>>();
    fresh->ResumeDispatching(true);
    EXPECT_TRUE(fresh->HasDispatched());
}

struct Record : IStringId {
    std::string id;
    explicit Record(std::string i) : id(std::move(i)) {}
    std::string Id() const override { return id; }
};

// Two separate records with id "x" are equal by id but not by reference. Ids are case-sensitive,
// and a null on one side compares as unequal instead of being dereferenced.
TEST(Comparers, StringIdAndReference) {
    using P = std::shared_ptr<Record>;
    auto& ids = *StringIdEqualityComparer<P>::Instance();
    auto a = std::make_shared<Record>("x"), b = std::make_shared<Record>("x"), c = std::make_shared<Record>("X");
    EXPECT_TRUE(ids.Equals(a, b));
    EXPECT_EQ(ids.Hash(a), ids.Hash(b));
    EXPECT_FALSE(ids.Equals(a, c));
    EXPECT_FALSE(ids.Equals(a, nullptr));
    auto& refs = *ReferenceEqualityComparer<P>::Instance();
    EXPECT_FALSE(refs.Equals(a, b));
    EXPECT_TRUE(refs.Equals(a, a));
}

TEST(MappedDataStream, MapsOncePerIdAndReportsRemovals) {
    auto input = plat::New<DataStream<Item>>(std::make_shared<ItemId>(), SameContent);
    input->AddData({{1, "a"}, {2, "b"}});
    int mappings = 0;
    auto mapped = MappedDataStream<Item, std::string>::Make(
        input,
        [&](const Item& item) {
            ++mappings;
            // The running number in the text shows which mapping call made an item: "A3" is from
            // the third call, while "b2" is still the second call's result.
            return item.content + std::to_string(mappings);
        },
        nullptr, SameContent);
    EXPECT_EQ(mapped->Data(), (std::vector<std::string>{"a1", "b2"}));  // mapped inside creation
    std::vector<std::string> removed;
    mapped->SetOnRemove([&](const std::string& s) { removed.push_back(s); });

    input->ResumeDispatching(true);  // same items again: no mapping, a dispatch all the same
    EXPECT_EQ(mappings, 2);
    input->AddData(Item{1, "A"});  // changed content: old mapped item leaves first
    EXPECT_EQ(mapped->Data(), (std::vector<std::string>{"A3", "b2"}));
    EXPECT_EQ(removed, std::vector<std::string>{"a1"});
    input->RemoveData(Item{2, "b"});
    EXPECT_EQ(removed.back(), "b2");
    input->AddData(Item{2, "b"});
    EXPECT_EQ(mapped->Data(), (std::vector<std::string>{"A3", "b2"}));  // cached item returns
    EXPECT_EQ(mappings, 3);

    // Clearing the cache leaves the published list alone. The next dispatch has to map both items
    // again, which takes the count from 3 to 5.
    mapped->ClearCache();
    EXPECT_EQ(mapped->Count(), 2);
    input->ResumeDispatching(true);
    EXPECT_EQ(mappings, 5);
}

// Content A, B, A: the last dispatch must show A's item again, not keep B's.
TEST(MappedDataStream, RemappingReplacesTheCacheKey) {
    auto input = plat::New<DataStream<Item>>(std::make_shared<ItemId>(), SameContent);
    auto mapped = MappedDataStream<Item, std::string>::Make(
        input, [](const Item& item) { return item.content; }, nullptr, SameContent);
    int mappings = 0;
    auto counted =
        MappedDataStream<Item, int>::Make(input, [&](const Item&) { return ++mappings; }, nullptr, SameContent);
    input->AddData(Item{1, "A"});
    input->AddData(Item{1, "B"});
    input->AddData(Item{1, "A"});
    EXPECT_EQ(mapped->Data(), std::vector<std::string>{"A"});
    input->ResumeDispatching(true);
    EXPECT_EQ(mappings, 3);  // no remapping of an unchanged item
    // Once detached from its input, the stream maps nothing more, so the change to "C" leaves the
    // count at 3.
    counted->RemoveUpstreamListeners(false);
    input->AddData(Item{1, "C"});
    EXPECT_EQ(mappings, 3);
}

TEST(AsyncMappedDataStream, ShowsArrivedResultsInInputOrder) {
    auto input = plat::New<DataStream<int>>();
    std::vector<std::function<void(int)>> pending;
    auto stream = AsyncMappedDataStream<int>::Make(input, [&](const int& item, std::function<void(int)> ready) {
        if (item == 0) {
            ready(0);  // at once: gathered into the mapping's one dispatch
            return;
        }
        // Holds back the answer so that the test picks the moment of arrival. The int passed to
        // the stored function is ignored, and the result is the item times 10.
        pending.push_back([ready, item](int) { ready(item * 10); });
    });
    int dispatches = 0;
    auto owner = plat::New<Seen>();
    stream->AddListener(owner.Get(), [&](const ItemList<int>&) { ++dispatches; });
    input->AddData({1, 2});
    EXPECT_EQ(dispatches, 0);  // nothing has arrived
    // Answers arrive in reverse, 20 before 10. Each arrival causes a dispatch, yet the list
    // follows the input order.
    pending[1](0);
    pending[0](0);
    EXPECT_EQ(stream->Data(), (std::vector<int>{10, 20}));
    EXPECT_EQ(dispatches, 2);
    input->AddData(0);
    EXPECT_EQ(dispatches, 3);
    EXPECT_EQ(stream->Data(), (std::vector<int>{10, 20, 0}));
    input->ClearData();
    EXPECT_TRUE(stream->Data().empty());
    EXPECT_EQ(dispatches, 4);
}

}  // namespace
