#include "game/shared/AchivmentsManager.h"

#include <algorithm>

void AchivmentsManager::Achivment::TryComplete() {
    if (!Incremental) Completed = true;
}

void AchivmentsManager::RefreshAchivment(AchivmentType type) {
    if (!_loaded) return;
    auto current = currentAchivments.find(type);
    if (current == currentAchivments.end()) return;
    current->second.TryComplete();
    if (!current->second.Completed) return;
    const std::string id = current->second.ID;
    currentAchivments.erase(current);
    auto dropped = std::find_if(allAchivments.begin(), allAchivments.end(),
                                [&](const Achivment& a) { return a.Type == type && a.ID == id; });
    if (dropped != allAchivments.end()) allAchivments.erase(dropped);
    // The open one of the same kind with the lowest target (the first in table order on a tie) comes next.
    const Achivment* next = nullptr;
    for (const Achivment& a : allAchivments)
        if (a.Type == type && !a.Completed && (!next || a.Value < next->Value)) next = &a;
    if (next) currentAchivments.emplace(type, *next);
}
