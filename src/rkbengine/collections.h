// What every owner of a list of objects does: hand out ids, find by id and list.

#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

/// Raises `counter` and gives it. A file can set a counter to anything, so the top wraps to 1.
inline int NextId(int& counter) {
    counter = counter == std::numeric_limits<int>::max() ? 1 : counter + 1;
    return counter;
}

template <typename Predicate>
int NextFreeId(int& counter, Predicate isTaken) {
    while (isTaken(NextId(counter))) {
    }
    return counter;
}

template <typename T>
T* ObjectOf(const std::unique_ptr<T>& entry) {
    return entry.get();
}

template <typename Key, typename T>
T* ObjectOf(const std::pair<Key, std::unique_ptr<T>>& entry) {
    return entry.second.get();
}

template <typename Entries>
auto PositionOfId(Entries& entries, int id) {
    return std::find_if(entries.begin(), entries.end(),
                        [id](const auto& entry) { return ObjectOf(entry)->GetID() == id; });
}

/// The first object with the id, or null.
template <typename Entries>
auto* FindById(const Entries& entries, int id) {
    const auto found = PositionOfId(entries, id);
    return found == entries.end() ? nullptr : ObjectOf(*found);
}

/// Takes the first object with the id out of the list; an empty entry if there is none.
template <typename Entries>
auto TakeById(Entries& entries, int id) {
    typename Entries::value_type taken;
    if (const auto found = PositionOfId(entries, id); found != entries.end()) {
        taken = std::move(*found);
        entries.erase(found);
    }
    return taken;
}

/// Destroys the first object with the id; false if there is none. A plug-in's destructor may look
/// at the list, which is whole again by then.
template <typename Entries>
bool EraseById(Entries& entries, int id) {
    return ObjectOf(TakeById(entries, id)) != nullptr;
}

/// Empties the list, then destroys its objects from the first to the last.
template <typename Entries>
void DestroyInOrder(Entries& entries) {
    for (auto& entry : std::exchange(entries, {})) {
        entry = {};
    }
}

/// The interfaces' listing convention: gives the count, and fills a buffer that holds them all.
template <typename Entries, typename T>
int FillListing(const Entries& entries, T** buffer, int size) {
    const int count = static_cast<int>(entries.size());
    if (buffer && size >= count) {
        std::transform(entries.begin(), entries.end(), buffer,
                       [](const auto& entry) { return ObjectOf(entry); });
    }
    return count;
}

/// The caller's side of that convention.
template <typename Owner, typename T>
std::vector<T*> ListOf(Owner* owner, int (Owner::*listing)(T**, int)) {
    const int count = (owner->*listing)(nullptr, 0);
    std::vector<T*> objects(static_cast<size_t>(count));
    (owner->*listing)(objects.data(), count);
    return objects;
}
