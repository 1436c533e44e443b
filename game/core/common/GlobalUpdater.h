#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/common/Delegate.h"

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

// Regular calls for plain objects that are not scene components: at the end of each frame, after each physics
// step, or every tenth or whole second of game or real time. One waiting routine per kind runs while the kind has
// listeners; the dispatcher lives on one object that is made on first use and kept across scene loads.
class GlobalUpdater : public engine::Component {
public:
    enum class UpdaterType : int32_t {
        EndOfFrame = 0,
        AfterPhysicsStep = 1,
        Seconds100ms = 2,  // game time: stands still while the time scale is 0
        Seconds100msRealtime = 3,
        Seconds1000msRealtime = 4,
    };
    static constexpr int32_t UpdaterTypeCount = 5;

    // A listener. One made from an object and its member function equals every other made from the same pair, so
    // a listener can be removed with a new action made the same way.
    using UpdateAction = Korvalde::Delegate<>;

    // Thrown by a listener to take itself off its list without a log line.
    class ActionDisableExeption : public std::exception {
    public:
        const char* what() const noexcept override { return "GlobalUpdater::ActionDisableExeption"; }
    };

    // Appends the listener (duplicates allowed) and starts the kind's routine when it is not running; that first
    // pass runs inside this call.
    static void AddListener(UpdaterType updateType, UpdateAction action);
    // Removes the first equal listener of the kind; nothing when the dispatcher does not exist.
    static void RemoveListener(UpdaterType updateType, const UpdateAction& action);
    // Removes the first equal listener of the first kind, in enumeration order, that holds one.
    static void RemoveListener(const UpdateAction& action);
    static void Init();

private:
    struct Listener {
        UpdateAction action;
        bool removed = false;
    };
    struct Item {
        std::vector<std::shared_ptr<Listener>> Actions;
        bool running = false;
        engine::RoutineHandle routine;
        int passDepth = 0;
    };

    static bool RemoveListener(Item& item, const UpdateAction& action);
    static void Drop(Item& item, const std::shared_ptr<Listener>& listener);
    static engine::WaitAwaiter WaitOf(UpdaterType type);
    engine::Routine Run(UpdaterType type);
    void Pass(Item& item);

    static inline engine::Ref<GlobalUpdater> _instance;
    std::array<Item, UpdaterTypeCount> _items;
};
