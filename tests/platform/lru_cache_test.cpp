/*
 * Pins two rules of the LRU cache: a find counts as a use and so changes what is evicted next, and
 * a put on a key already present replaces its value without adding an entry.
 */
#include "platform/sdl/lru_cache.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsed) {
    platform::LruCache<std::string, int> cache(2);
    cache.put("a", 1);
    cache.put("b", 2);
    ASSERT_NE(cache.find("a"), nullptr);  // "b" is now the oldest
    cache.put("c", 3);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find("b"), nullptr);
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
}

TEST(LruCache, ReplacingAKeyKeepsOneEntry) {
    platform::LruCache<int, std::unique_ptr<int>> cache(3);
    cache.put(1, std::make_unique<int>(10));
    cache.put(2, std::make_unique<int>(20));
    cache.put(1, std::make_unique<int>(11));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(**cache.find(1), 11);
    // This fills the third slot, so the put of 4 has to evict. Key 1 was put again after 2, which
    // leaves 2 the oldest.
    cache.put(3, std::make_unique<int>(30));
    cache.put(4, std::make_unique<int>(40));  // 2 was used least recently
    EXPECT_EQ(cache.find(2), nullptr);
    EXPECT_NE(cache.find(1), nullptr);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find(1), nullptr);
}

}  // namespace
