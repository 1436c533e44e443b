#include "game/battle/match/TankDuelistNames.h"

TankDuelistNames& TankDuelistNames::Instant() {
    static TankDuelistNames names;
    return names;
}
