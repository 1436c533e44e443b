#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::ui {

// A widget's event (a click, a changed value). It holds two kinds of listeners:
// - code listeners (AddListener): any callable, removable by id or all at once; they are run-time state of the widget
//   they were added to and are not copied with it, because a copied callable could still point at the original's
//   objects;
// - kept listeners (AddKeptListener): a target object and a call on it. They are what a template wires up: a copy of
//   the widget keeps them, with the target re-pointed at the matching object of the copy when the target lies in
//   the copied tree. RemoveAllListeners leaves them alone.
// Kept listeners run first, then code listeners, each in the order added. A listener added or removed while the
// event runs takes effect from the next run; a kept listener whose target has been destroyed is skipped.
template <class... Args>
class WidgetEvent {
public:
    using Call = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Call call) {
        int id = code_->nextId++;
        code_->listeners.push_back({id, std::make_shared<Call>(std::move(call))});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(code_->listeners, [id](const CodeListener& l) { return l.id == id; });
    }
    // Removes the code listeners; kept listeners stay.
    void RemoveAllListeners() { code_->listeners.clear(); }

    // `call` is a member function of T or a callable taking (T&, Args...); it must not capture the target itself,
    // since it is shared with every copy.
    template <class T, class F>
    void AddKeptListener(T* target, F call) {
        static_assert(std::is_base_of_v<Object, T>, "a kept listener's target is an engine object");
        auto invoke = [call](Object& o, Args... args) { std::invoke(call, static_cast<T&>(o), args...); };
        kept_.push_back({Ref<Object>(target), std::make_shared<KeptCall>(std::move(invoke))});
    }

    // Code listeners, and kept listeners, apart.
    size_t ListenerCount() const { return code_->listeners.size(); }
    size_t KeptListenerCount() const { return kept_.size(); }

    void Invoke(Args... args) const {
        if (kept_.empty() && code_->listeners.empty()) return;
        auto kept = kept_;
        auto code = code_->listeners;
        for (const auto& l : kept)
            if (Object* target = l.target.Get()) (*l.call)(*target, args...);
        for (const auto& l : code)
            (*l.call)(args...);
    }

private:
    using KeptCall = std::function<void(Object&, Args...)>;
    struct KeptListener {
        Ref<Object> target;
        std::shared_ptr<const KeptCall> call;
    };
    struct CodeListener {
        int id;
        std::shared_ptr<const Call> call;
    };

    struct CodeListeners {
        std::vector<CodeListener> listeners;
        int nextId = 1;
    };

    // Settings: what a template wires up. The call is immutable, so copies may share it.
    std::vector<KeptListener> kept_;
    RunTimeState<CodeListeners> code_;
};

}  // namespace engine::ui
