#pragma once

#include "engine/core/Component.h"

// The projectile pools, kept under the persistent controller for the whole run. For now only the start-up's and the
// battle's entry points exist; the pools themselves come with the battle.
class BulletController : public engine::Component {
public:
    // Fills the pools; the start-up calls it once the object exists.
    void Load();
    // Hides every pooled object.
    void Hide();

    bool Loaded() const { return loaded; }

private:
    bool loaded = false;
};
