/*
 * Finds or creates the advertising plugin and caches it, searching again once the cached reference
 * reads null.
 */
#include "game/services/KorvaldeLocator.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "game/services/KorvaldeAds.h"
#include "game/services/KorvaldePlugin.h"

namespace Korvalde {

IKorvalde* KorvaldeLocator::getPlugin() {
    if (KorvaldePlugin* cached = plugin.Get()) return cached;
    KorvaldePlugin* found = engine::FindObjectOfType<KorvaldePlugin>(true);
    if (!found) {
        engine::Node* node = engine::Node::Create("KorvaldePlugin");
        // Both components share one node: KorvaldePlugin's Awake renames it to the name under
        // which the native part reaches the bridge.
        node->AddComponent<KorvaldeAds>();
        found = node->AddComponent<KorvaldePlugin>();
    }
    plugin.Reset(found);
    return found;
}

}  // namespace Korvalde
