/*
 * Replace works in three passes: it indexes the templates by mesh name, makes a copy for each
 * child that matches, and then hangs the copies under this node.
 */
#include "game/battle/world/looks/MeshReplacer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/Renderer.h"

#include <map>

ENGINE_REGISTER_COMPONENT(MeshReplacer)

namespace {
// The pointer leads into the mesh's own name, so it must not outlive the mesh; null means no
// renderer or no mesh.
const std::string* MeshName(const engine::Node& node) {
    const auto* renderer = node.GetComponent<engine::MeshRenderer>();
    return renderer && renderer->Mesh() ? &renderer->Mesh()->name : nullptr;
}
}  // namespace

void MeshReplacer::Replace() {
    engine::Resources& resources = engine::Resources::Get();
    std::map<std::string, std::string, std::less<>> templateByMesh;
    for (const std::string& path : Templates) {
        engine::Node* original = resources.LoadTemplate(path);
        const std::string* mesh = original ? MeshName(*original) : nullptr;
        if (!mesh) {
            engine::Log::Error("MeshReplacer: template " + path + " has no mesh");
            continue;
        }
        if (!templateByMesh.emplace(*mesh, path).second)
            engine::Log::Error("MeshReplacer: mesh " + *mesh + " names two templates; " + path + " is left out");
    }

    // Copies are gathered first and attached after the loop, so the child list doesn't change
    // while it is walked.
    std::vector<engine::Node*> copies;
    for (engine::Node* child : GetNode()->Children()) {
        const std::string* mesh = MeshName(*child);
        if (!mesh) continue;
        // A mesh named "Crate (2)" looks up "Crate"; without a blank, find gives npos and substr
        // keeps the whole name.
        auto match = templateByMesh.find(std::string_view(*mesh).substr(0, mesh->find(' ')));
        if (match == templateByMesh.end()) continue;
        engine::Node* copy = resources.Instantiate(match->second);
        if (!copy) continue;
        copy->SetPositionAndRotation(child->Position(), child->Rotation());
        copy->SetLocalScale(child->LocalScale());
        copies.push_back(copy);
    }
    for (engine::Node* copy : copies)
        copy->SetParent(GetNode(), true);
}
