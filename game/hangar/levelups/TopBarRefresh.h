#pragma once

// The top bar belongs to the hangar's bars, which the level-up screens do not depend on; they refresh its level and
// amounts by showing it again when the hangar has one.
void RefreshHangarTopBar();
