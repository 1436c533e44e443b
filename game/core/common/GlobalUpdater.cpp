/*
 * Calls registered actions at five kinds of interval from one component that Init creates on
 * demand. AddListener appends to the kind's Item and, if needed, starts Run, which alternates a
 * Pass over the list with a WaitOf pause and ends once the list is empty. RemoveListener and Pass
 * take entries out through Drop; the removed flag and passDepth let listeners add or remove during
 * a pass without upsetting the walk.
 */
#include "game/core/common/GlobalUpdater.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>

void GlobalUpdater::Init() {
    if (_instance) return;
    engine::Node* node = engine::Node::Create("GlobalUpdater");
    engine::KeepAcrossLoads(node);
    _instance = node->AddComponent<GlobalUpdater>();
}

void GlobalUpdater::AddListener(UpdaterType updateType, UpdateAction action) {
    Init();
    GlobalUpdater* self = _instance.Get();
    Item& item = self->_items[static_cast<size_t>(updateType)];
    item.Actions.push_back(std::make_shared<Listener>(Listener{std::move(action)}));
    if (item.running) return;
    // Marked before the start: the first pass runs inside StartRoutine, and a listener that adds to this kind
    // from there must not start a second routine.
    item.running = true;
    item.routine = self->StartRoutine(self->Run(updateType));
    // Without a routine the mark is cleared, so the next AddListener tries again.
    if (!item.routine) item.running = false;
}

void GlobalUpdater::RemoveListener(UpdaterType updateType, const UpdateAction& action) {
    if (!_instance) return;
    RemoveListener(_instance->_items[static_cast<size_t>(updateType)], action);
}

void GlobalUpdater::RemoveListener(const UpdateAction& action) {
    if (!_instance) return;
    for (Item& item : _instance->_items)
        if (RemoveListener(item, action)) return;
}

bool GlobalUpdater::RemoveListener(Item& item, const UpdateAction& action) {
    // Entries already marked are passed over, so two removals during one pass take out two equal
    // listeners, not the same one twice.
    auto it = std::find_if(item.Actions.begin(), item.Actions.end(),
                           [&](const auto& l) { return !l->removed && l->action == action; });
    if (it == item.Actions.end()) return false;
    Drop(item, *it);
    return true;
}

void GlobalUpdater::Drop(Item& item, const std::shared_ptr<Listener>& listener) {
    if (listener->removed) return;
    listener->removed = true;
    // During a pass the list only grows, so the pass's position stays valid; the pass sweeps removed entries.
    if (item.passDepth == 0) std::erase(item.Actions, listener);
}

engine::WaitAwaiter GlobalUpdater::WaitOf(UpdaterType type) {
    switch (type) {
        case UpdaterType::EndOfFrame:
            return engine::EndOfFrame();
        case UpdaterType::AfterPhysicsStep:
            return engine::NextPhysicsStep();
        case UpdaterType::Seconds100ms:
            return engine::WaitSeconds(0.1f);
        case UpdaterType::Seconds100msRealtime:
            return engine::WaitRealSeconds(0.1f);
        case UpdaterType::Seconds1000msRealtime:
            break;
    }
    return engine::WaitRealSeconds(1.0f);
}

engine::Routine GlobalUpdater::Run(UpdaterType type) {
    Item& item = _items[static_cast<size_t>(type)];
    while (true) {
        // Checked only after the wait, so a listener added during it, even to an emptied list, is
        // served by this same routine.
        if (item.Actions.empty()) {
            item.running = false;
            item.routine = {};
            co_return;
        }
        Pass(item);
        co_await WaitOf(type);
    }
}

void GlobalUpdater::Pass(Item& item) {
    ++item.passDepth;
    // Listeners added during the pass are appended and reached by the same walk; removed ones are skipped.
    for (size_t i = 0; i < item.Actions.size(); ++i) {
        // The copied pointer keeps the entry alive while its action appends to Actions, which may
        // reallocate the vector.
        std::shared_ptr<Listener> listener = item.Actions[i];
        if (listener->removed) continue;
        // A throw costs only that listener its place, and the walk goes on. ActionDisableExeption
        // derives from std::exception, so its handler must come first or it would be logged.
        try {
            listener->action();
        } catch (const ActionDisableExeption&) {
            Drop(item, listener);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            Drop(item, listener);
        } catch (...) {
            engine::Log::Error("GlobalUpdater: a listener threw a value that is not an exception");
            Drop(item, listener);
        }
    }
    // With A, B, C listed, if A removes B and adds D, the pass calls A, C, D and B is erased here.
    if (--item.passDepth == 0) std::erase_if(item.Actions, [](const auto& l) { return l->removed; });
}
