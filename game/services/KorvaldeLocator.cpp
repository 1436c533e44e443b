#include "game/services/KorvaldeLocator.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "game/services/KorvaldePlugin.h"

namespace Korvalde {

IKorvalde* KorvaldeLocator::getPlugin() {
    if (KorvaldePlugin* cached = plugin.Get()) return cached;
    KorvaldePlugin* found = engine::FindObjectOfType<KorvaldePlugin>(true);
    if (!found) found = engine::Node::Create("KorvaldePlugin")->AddComponent<KorvaldePlugin>();
    plugin.Reset(found);
    return found;
}

}  // namespace Korvalde
