#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

// A map-building tool: swaps stand-in meshes placed by the level designer for the object templates whose mesh
// carries the same name. Run by hand while a map is built; nothing in the running game calls it.
class MeshReplacer : public engine::Component {
public:
    // Paths of object templates; each one's mesh names what it replaces.
    std::vector<std::string> Templates;

    // For each direct child whose mesh name (up to its first blank) names a template's mesh, a copy of that
    // template at the child's world pose and local scale goes under this node. The children stay as they are.
    void Replace();
};
