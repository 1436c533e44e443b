#pragma once

#include "engine/core/Ref.h"

namespace Korvalde {

class IKorvalde;
class KorvaldePlugin;

// Where game code finds the advertising layer.
class KorvaldeLocator {
public:
    // The cached plugin, else one found in the scene, else a new scene object "KorvaldePlugin" carrying one. The
    // plugin belongs to its scene: after a scene load a new one is found or made.
    static IKorvalde* getPlugin();

private:
    static inline engine::Ref<KorvaldePlugin> plugin;
};

}  // namespace Korvalde
