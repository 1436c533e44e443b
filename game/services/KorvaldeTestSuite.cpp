/*
 * Gives access to one cached test suite component, searching for an existing one before creating
 * it.
 */
#include "game/services/KorvaldeTestSuite.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(Korvalde::KorvaldeTestSuite)

namespace Korvalde {

KorvaldeTestSuite* KorvaldeTestSuite::Instance() {
    if (KorvaldeTestSuite* cached = instance.Get()) return cached;
    KorvaldeTestSuite* suite = engine::FindObjectOfType<KorvaldeTestSuite>(true);
    if (!suite) {
        engine::Node* node = engine::Node::Create("KorvaldeTestSuite");
        // Kept across loads so that the cached reference outlasts the current scene; a suite that
        // was found instead is left as it is.
        engine::KeepAcrossLoads(node);
        suite = node->AddComponent<KorvaldeTestSuite>();
    }
    instance.Reset(suite);
    return suite;
}

}  // namespace Korvalde
