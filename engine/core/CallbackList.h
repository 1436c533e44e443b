#pragma once

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Callbacks run in the order they were added, each tied to an owner: a Subscription handed back, or an engine
// Object whose death drops the callback. Adding or removing while the list runs is safe: a callback added during a
// run waits for the next one, a removed one is not called again (its closure lives until the run is over, so a
// callback may remove itself).
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    [[nodiscard]] Subscription Add(Callback callback) {
        Entry* entry = Push(std::move(callback), nullptr);
        return Subscription([weak = std::weak_ptr<State>(state_), entry] {
            if (auto state = weak.lock()) state->Remove(entry);
        });
    }
    // Dropped once `owner` is destroyed; never called after that.
    void Add(const Object& owner, Callback callback) { Push(std::move(callback), owner.Life()); }

    void Invoke(Args... args) {
        State& s = *state_;
        auto keep = state_;  // a callback may destroy the list's owner
        ++s.running;
        struct Done {
            State& s;
            ~Done() {
                if (--s.running == 0) s.Sweep();
            }
        } done{s};
        const size_t n = s.entries.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = *s.entries[i];
            if (e.removed) continue;
            if (e.owner && !e.owner->object) {
                s.Remove(&e);
                continue;
            }
            e.callback(args...);
        }
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : state_->entries)
            if (!e->removed && (!e->owner || e->owner->object)) ++n;
        return n;
    }

private:
    struct Entry {
        Callback callback;
        std::shared_ptr<detail::ObjectLife> owner;  // none: held by a Subscription
        bool removed = false;
    };
    struct State {
        // Entries do not move when the list grows, so a running callback's closure stays where it is.
        std::vector<std::unique_ptr<Entry>> entries;
        int running = 0;
        bool holes = false;

        void Remove(Entry* entry) {
            entry->removed = true;
            holes = true;
            if (running == 0) Sweep();
        }
        void Sweep() {
            if (!holes) return;
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
            holes = false;
        }
    };

    Entry* Push(Callback callback, std::shared_ptr<detail::ObjectLife> owner) {
        state_->entries.push_back(std::make_unique<Entry>(Entry{std::move(callback), std::move(owner)}));
        return state_->entries.back().get();
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
