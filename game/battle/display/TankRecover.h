#pragma once

// The battle's recovery panel. For now only the flag the player's tank raises while it lies upside down; clearing it
// and offering the recovery come with the panel.
class TankRecover {
public:
    static inline bool NeedHelp = false;
};
