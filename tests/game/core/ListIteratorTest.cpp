/*
 * Checks two cursors that go round a list in a circle: one over plain values, and one over
 * components that looks for a member whose node is inactive. Both start on the first item and move
 * before handing anything out, so the first next() gives the second item. Each pick becomes the
 * start of the next search, which is why the pool tests compare whole sequences of indices.
 */
#include "game/core/common/ListIterator.h"
#include "game/core/common/ListIteratorBehaivor.h"

#include "EngineFixture.h"
#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace {

TEST(ListIteratorTest, NextAndPrevWrapAround) {
    ListIterator<std::string> forward({"a", "b", "c"});
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(forward.next());
    EXPECT_EQ(got, (std::vector<std::string>{"b", "c", "a", "b"}));

    ListIterator<std::string> back({"a", "b", "c"});
    // The cursor starts on a, so one step back wraps straight to the last item.
    EXPECT_EQ(back.prev(), "c");
    EXPECT_EQ(back.prev(), "b");

    ListIterator<std::string> one({"only"});
    EXPECT_EQ(one.next(), "only");
    EXPECT_EQ(one.prev(), "only");
}

TEST(ListIteratorTest, AnEmptyListHandsOutNothing) {
    ListIterator<int> empty;
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.next(), 0);
    EXPECT_EQ(empty.prev(), 0);
}

struct PoolItem : engine::Component {};

class PoolTest : public testsupport::EngineTest {
protected:
    // Items are busy when their node is active.
    ListIteratorBehaivor<PoolItem> MakePool(const std::vector<bool>& busy) {
        ListIteratorBehaivor<PoolItem> pool;
        for (size_t i = 0; i < busy.size(); ++i) {
            auto* node = engine::Node::Create("item" + std::to_string(i));
            pool.list.push_back(node->AddComponent<PoolItem>());
            node->SetActive(busy[i]);
        }
        return pool;
    }
    static int IndexOf(const ListIteratorBehaivor<PoolItem>& pool, const engine::Ref<PoolItem>& item) {
        for (size_t i = 0; i < pool.list.size(); ++i)
            if (pool.list[i] == item) return static_cast<int>(i);
        // No expected pick is negative, so an item from outside the pool fails the comparison.
        return -1;
    }
};

TEST_F(PoolTest, NextInactivePicksTheNextIdleMemberOrTheNextOneWhenAllAreBusy) {
    struct Case {
        std::vector<bool> busy;
        std::vector<int> picks;  // successive nextInactive results
    };
    const Case cases[] = {
        {{true, true, false}, {2, 0, 2}},           // item 1 busy, item 2 idle; then all others busy
        {{false, true, true, true}, {1, 0, 1, 0}},  // every other item busy: item 1 anyway
        {{true}, {0, 0}},                           // one item, busy or not
        {{false}, {0}},
        {{false, false, false}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        // A fresh pool puts the cursor back on item 0, and the busy flags stay fixed between
        // picks. In the first case the search from 0 passes busy item 1 and takes 2; from 2 the
        // others are busy, so it falls back to the following item, 0; from 0 it takes 2 again.
        auto pool = MakePool(c.busy);
        std::vector<int> picks;
        for (size_t i = 0; i < c.picks.size(); ++i)
            picks.push_back(IndexOf(pool, pool.nextInactive()));
        EXPECT_EQ(picks, c.picks);
    }
}

TEST_F(PoolTest, PrevInactiveSearchesBackwards) {
    auto pool = MakePool({true, false, true, true});
    // Going back from 0, items 3 and 2 are busy and 1 is idle. From 1 the rest are busy, so the
    // plain step back to 0 is taken.
    EXPECT_EQ(IndexOf(pool, pool.prevInactive()), 1);
    EXPECT_EQ(IndexOf(pool, pool.prevInactive()), 0) << "no other idle item: the one before the cursor";
}

TEST_F(PoolTest, DestroyedMembersAreNeverHandedOutAsIdle) {
    auto pool = MakePool({true, false, true});
    engine::DestroyImmediate(pool.list[1]->GetNode());
    EXPECT_FALSE(pool.nextInactive()) << "falls back to the item after the cursor, now empty";
    // The cursor did move onto the emptied slot 1. From there items 2 and 0 are busy, so the
    // fallback is the one after it, 2.
    EXPECT_EQ(IndexOf(pool, pool.nextInactive()), 2);
    ListIteratorBehaivor<PoolItem> empty;
    EXPECT_FALSE(empty.nextInactive());
    EXPECT_FALSE(empty.prevInactive());
}

}  // namespace
