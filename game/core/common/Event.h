#pragma once

#include "engine/core/RunTimeState.h"
#include "game/core/common/Delegate.h"

#include <algorithm>
#include <memory>
#include <vector>

// An event with many listeners and one or two arguments (Event<T>, Event<T1, T2>). Raising it calls, in the order
// they were added, the listeners present when the raise began; one removed during the raise before its turn is
// not called, and one added during it waits for the next raise. Listeners are run-time state: a copy of an event
// (a component copied with it) starts with none, and what it does to its listeners never reaches the original's.
template <class... Args>
class Event {
    static_assert(sizeof...(Args) == 1 || sizeof...(Args) == 2, "Event takes one or two arguments");

public:
    using Listener = Korvalde::Delegate<Args...>;

    void AddListener(Listener listener) { listeners_->push_back(std::make_shared<Entry>(Entry{std::move(listener)})); }
    // Removes every listener equal to this one.
    void RemoveListener(const Listener& listener) {
        for (auto& entry : *listeners_)
            if (entry->listener == listener) entry->removed = true;
        std::erase_if(*listeners_, [](const auto& e) { return e->removed; });
    }
    void RemoveAllListeners() {
        for (auto& entry : *listeners_)
            entry->removed = true;
        listeners_->clear();
    }

    // How many listeners a raise would call now.
    size_t ListenerCount() const { return listeners_->size(); }

    void Invoke(Args... args) const {
        // Entries are shared with this snapshot only, so a removal during the raise reaches it.
        const std::vector<std::shared_ptr<Entry>> present = *listeners_;
        for (const auto& entry : present)
            if (!entry->removed) entry->listener(args...);
    }

private:
    struct Entry {
        Listener listener;
        bool removed = false;
    };
    engine::RunTimeState<std::vector<std::shared_ptr<Entry>>> listeners_;
};
