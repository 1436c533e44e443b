/*
 * Lists a scene's roots as raw pointers while the scene keeps ownership, and creates new nodes at
 * root level.
 */
#include "engine/core/Scene.h"

#include "engine/core/Node.h"

namespace engine {

Scene::~Scene() = default;

std::vector<Node*> Scene::RootNodes() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}

Node* Scene::CreateNode(std::string name) {
    auto node = std::unique_ptr<Node>(new Node(std::move(name)));
    // Taken first, because the move below leaves `node` empty.
    Node* raw = node.get();
    raw->AttachTo(nullptr, this, std::move(node));
    return raw;
}

}  // namespace engine
