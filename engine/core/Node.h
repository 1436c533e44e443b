#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// A scene-graph node: name, active flag, tag, layer, transform, components and ordered children. Nodes are owned
// by their parent, their scene, or (for templates) the resources.
class Node final : public Object {
public:
    // A new active node under `parent`, or a new root of the active scene.
    static Node* Create(std::string name = "Node", Node* parent = nullptr);
    ~Node() override;

    // ---- hierarchy ----
    Node* Parent() const { return parent_; }
    // Re-parents (none: to a root of this node's scene). worldPositionStays keeps the world pose, else the local.
    void SetParent(Node* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Node* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    std::vector<Node*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A descendant by a path of child names separated by '/' ("Panel/Button"), or none.
    Node* Find(std::string_view path) const;
    Node* Root();
    bool IsChildOf(const Node* ancestor) const;
    Scene* GetScene() const;
    // Part of a template tree (never awake, never in a scene).
    bool IsTemplate() const;
    bool IsKeptAcrossLoads() const;

    // ---- activity ----
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and through every parent, in a loaded scene.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    // ---- transform ----
    // Every setter refuses a value that is not finite: it logs an error and leaves the transform as it was.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return Quat::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vec3::Forward; }
    Vector3 Right() const { return Rotation() * Vec3::Right; }
    Vector3 Up() const { return Rotation() * Vec3::Up; }
    void SetForward(const Vector3& forward) { SetRotation(Quat::LookRotation(forward, Vec3::Up)); }

    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::Up);
    void LookAt(const Node& target, const Vector3& worldUp = Vec3::Up) { LookAt(target.Position(), worldUp); }

    // Set by every change of this node's or a parent's transform; cleared by whoever watches it.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool v) { hasChanged_ = v; }

    // ---- components ----
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component), TypeRegistry::Get<T>());
        return raw;
    }
    // Adds a component made by its type's factory; none when the type has no default constructor.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Exact type, not its family.
    Component* GetComponentExact(const TypeInfo& type) const;
    // This node first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const Node& n) {
            found = n.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const Node& n) {
            for (T* t : n.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // This node first, then its parents upward.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent_)
            if (includeInactive || n->activeInHierarchy_ || n->IsTemplate())
                if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Pre-order walk; the visitor returns false to stop. Inactive subtrees are skipped unless asked for.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return true;
        if (!includeInactive && IsTemplate() && !activeSelf_) return true;
        if (!visit(*this)) return false;
        for (auto& child : children_)
            if (!child->VisitSubtree(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Runtime;
    friend class Component;
    friend class Resources;
    friend class NodeCloner;
    friend void KeepAcrossLoads(Node* node);
    friend void LogNotFinite(const Node* node, std::string_view setter, std::string_view values);

    explicit Node(std::string name);
    Node(const Node&) = delete;

    void Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void DetachFromOwner(std::unique_ptr<Node>& out);
    void AttachTo(Node* parent, Scene* scene, std::unique_ptr<Node> self, int index = -1);
    bool RootIsLive() const;
    // Brings activeInHierarchy_ up to date for this subtree and runs the wake, enable and disable calls it causes.
    void RefreshActivity();
    void CollectActivityChanges(std::vector<Node*>& changed);
    void WakeAndEnable(Component& c);
    void Activate();
    void Deactivate();
    void MarkTransformDirty();
    void MarkTemplate(bool isTemplate);

    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool hasChanged_ = true;
    std::string tag_ = "Untagged";
    int layer_ = 0;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 worldMatrix_{1.0f};
    mutable bool worldDirty_ = true;
    // Setters of this node or its components that have logged a refused value (each logs once).
    mutable std::vector<std::string> refusedSetters_;
};

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}

// A fresh copy of `original` and its subtree, components included; Refs between objects of the copied tree point
// into the copy. Placed under `parent`, or as a root of the active scene. Copying a template gives a live tree.
Node* Instantiate(const Node* original, Node* parent = nullptr, bool worldPositionStays = false);
Node* Instantiate(const Node* original, const Vector3& position, const Quaternion& rotation, Node* parent = nullptr);
// Copies the component's node and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* componentOriginal, Node* parent = nullptr) {
    const Node* src = componentOriginal->GetNode();
    size_t index = 0;
    for (; index < src->Components().size(); ++index)
        if (src->Components()[index].get() == componentOriginal) break;
    Node* copy = Instantiate(src, parent, false);
    return copy && index < copy->Components().size() ? dynamic_cast<T*>(copy->Components()[index].get()) : nullptr;
}

// Keeps the node's root and its subtree across scene loads.
void KeepAcrossLoads(Node* node);

}  // namespace engine
