#pragma once

#include "game/interface/ShowHideMove.h"

class PersMove;
class TankCameraControll;
namespace engine {
class Node;
class RigidBody;
}  // namespace engine

// The stuck-tank recovery panel of the battle display.
class TankRecover : public ShowHideMove {
public:
    TankRecover() = default;
    TankRecover(const TankRecover&) = default;

    // Raised by the player's tank while it lies upside down; cleared by the check that reads it.
    static inline bool NeedHelp = false;

    using ShowHideMove::Init;
    // Starts the watch for a match.
    void Init(engine::RigidBody* target, PersMove* moveControl, engine::Node* startTransform,
              TankCameraControll* cameraControll);
};
