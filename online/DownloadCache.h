#pragma once

#include <map>
#include <mutex>
#include <utility>

// A process-wide store of successful downloads, safe to use from several threads. An entry is
// never replaced or removed: the first value stored under a key is the one every caller gets.
template <typename Key, typename Value>
class DownloadCache {
public:
    bool find(const Key& key, Value& value) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = entries.find(key);
        if (found == entries.end())
            return false;
        value = found->second;
        return true;
    }

    // Stores value unless key is already there; returns the stored value and whether it is ours.
    std::pair<Value, bool> add(const Key& key, const Value& value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto inserted = entries.emplace(key, value);
        return {inserted.first->second, inserted.second};
    }

private:
    mutable std::mutex mutex;
    std::map<Key, Value> entries;
};
