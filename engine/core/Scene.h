#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// A loaded scene: its name and its root nodes in order. Live once its builder has finished; nodes of a scene that
// is not live do not wake.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return live_; }
    std::vector<Node*> RootNodes() const;
    size_t RootCount() const { return roots_.size(); }
    // A new active root node.
    Node* CreateNode(std::string name);

private:
    friend class Node;
    friend void KeepAcrossLoads(Node* node);
    friend class SceneManager;
    friend class Runtime;
    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    bool live_ = false;
};

}  // namespace engine
