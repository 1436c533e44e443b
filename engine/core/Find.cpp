/*
 * Searches the loaded scenes, and templates on request, through one walk, ForEachNode, whose
 * visitor returns false to stop everything. Component searches visit each node's components on top
 * of it, and the name and tag searches use it with the default scope, so they see neither inactive
 * nodes nor templates. Only a path lookup bypasses the walk and starts from the scene roots.
 */
#include "engine/core/Find.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {

// Visits nodes; false from the visitor stops the walk.
bool ForEachNode(FindScope scope, const std::function<bool(Node&)>& visit) {
    Runtime& rt = Runtime::Current();
    for (Scene* scene : rt.Scenes().LoadedScenes())
        for (Node* root : scene->RootNodes())
            if (!root->VisitSubtree(scope.includeInactive, [&](const Node& n) { return visit(const_cast<Node&>(n)); }))
                return false;
    // Templates are walked with their inactive nodes included, whatever includeInactive says.
    if (scope.includeTemplates)
        for (Node* root : rt.TemplateRoots())
            if (!root->VisitSubtree(true, [&](const Node& n) { return visit(const_cast<Node&>(n)); })) return false;
    return true;
}

}  // namespace

void ForEachComponent(FindScope scope, const std::function<bool(Component&)>& visit) {
    ForEachNode(scope, [&](Node& n) {
        for (auto& c : n.Components())
            if (!visit(*c)) return false;
        return true;
    });
}

std::vector<Component*> FindObjectsOfExactType(const TypeInfo& type, FindScope scope) {
    std::vector<Component*> out;
    ForEachComponent(scope, [&](Component& c) {
        // Compares the identity of the type record, so components of derived types do not match.
        if (&c.Type() == &type) out.push_back(&c);
        return true;
    });
    return out;
}

Node* FindNode(std::string_view nameOrPath) {
    Node* found = nullptr;
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // Only the first slash splits: "Canvas/Panel/Title" looks for roots named "Canvas" and
        // asks each for "Panel/Title". A root lacking that path does not end the search, since
        // another may share its name.
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (Scene* scene : Runtime::Current().Scenes().LoadedScenes())
            for (Node* root : scene->RootNodes())
                if (root->Name() == rootName && root->ActiveInHierarchy())
                    if (Node* n = root->Find(nameOrPath.substr(slash + 1)); n && n->ActiveInHierarchy()) return n;
        // No fallback to the plain name search, so a slash always means a path.
        return nullptr;
    }
    ForEachNode({}, [&](Node& n) {
        if (n.Name() == nameOrPath) found = &n;
        return found == nullptr;
    });
    return found;
}

Node* FindWithTag(std::string_view tag) {
    Node* found = nullptr;
    ForEachNode({}, [&](Node& n) {
        if (n.CompareTag(tag)) found = &n;
        return found == nullptr;
    });
    return found;
}

std::vector<Node*> FindNodesWithTag(std::string_view tag) {
    std::vector<Node*> out;
    ForEachNode({}, [&](Node& n) {
        if (n.CompareTag(tag)) out.push_back(&n);
        return true;
    });
    return out;
}

}  // namespace engine
