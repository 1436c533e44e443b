/*
 * Keeps the tree of nodes, each owned by its parent's child list or a scene's root list, with
 * their components, transforms and copies. A change of parent moves that ownership, marks the
 * subtree's world matrices stale and ends in RefreshActivity, which switches the subtree's state
 * before it runs component callbacks. Setters write local values and mark the subtree;
 * LocalToWorldMatrix recomputes on demand. Copies are built detached, have their references
 * redirected and wake only when placed. Callbacks may change the tree again, so the code that runs
 * them checks the state afterwards.
 */
#include "engine/core/Node.h"

#include "engine/core/CloneSession.h"
#include "engine/core/FiniteCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Multiplying the rotation's columns by the scale makes the matrix scale first, then rotate, then
// translate.
Matrix4 Trs(const Vector3& p, const Quaternion& q, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}

}  // namespace

Node::Node(std::string name) : Object(std::move(name)) {}

// Awake runs once in a component's life, even if it is disabled. It may switch the node off or
// destroy the component, so both are checked again before the component is enabled.
void Node::WakeAndEnable(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (!activeInHierarchy_ || c.destroyed_) return;
    if (c.enabled_ && !c.inEnabledState_) c.EnterEnabledState();
}

Node::~Node() {
    // Children first, so that no child outlives the parent it points to.
    children_.clear();
    components_.clear();
}

Node* Node::Create(std::string name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node(std::move(name)));
    Node* raw = node.get();
    if (parent)
        raw->AttachTo(parent, nullptr, std::move(node));
    else
        raw->AttachTo(nullptr, &SceneManager::ActiveScene(), std::move(node));
    return raw;
}

// ---- hierarchy ----

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Scene* Node::GetScene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n->scene_;
}

bool Node::IsTemplate() const {
    return isTemplate_;
}

bool Node::IsKeptAcrossLoads() const {
    // Without a runtime there is no kept scene, and the answer is false.
    Runtime* rt = Runtime::TryCurrent();
    return rt && GetScene() == &rt->Scenes().KeptScene();
}

bool Node::RootIsLive() const {
    Scene* s = GetScene();
    return s && s->live_;
}

int Node::SiblingIndex() const {
    // The index is searched for on each call, in the parent's children or the scene's roots. A
    // node in neither list gets 0.
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
    } else if (scene_) {
        for (size_t i = 0; i < scene_->roots_.size(); ++i)
            if (scene_->roots_[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list || list->empty()) return;
    int from = SiblingIndex();
    // The index counts places after the node has been taken out: in A B C D, moving A to 2 leaves
    // B C D and then gives B C A D.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(self));
}

// Walks the path one name at a time, taking the first child that matches and not going back to try
// a later one of the same name. An empty path returns this node; a missing step returns null.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : n->children_)
            if (c->Name() == part) {
                next = c.get();
                break;
            }
        n = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

// Hands the node's ownership to `out`, which stays empty if no list holds the node. Neither
// activity nor matrices are touched here, so the caller must put the node somewhere and refresh
// what changed.
void Node::DetachFromOwner(std::unique_ptr<Node>& out) {
    std::vector<std::unique_ptr<Node>>* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == this) {
            out = std::move(*it);
            list->erase(it);
            break;
        }
    parent_ = nullptr;
    scene_ = nullptr;
}

void Node::MarkTemplate(bool isTemplate) {
    isTemplate_ = isTemplate;
    for (auto& c : children_)
        c->MarkTemplate(isTemplate);
}

void Node::AttachTo(Node* parent, Scene* scene, std::unique_ptr<Node> self, int index) {
    if (parent) {
        auto& list = parent->children_;
        // A negative or too large index appends. The index counts only under a parent; scene roots
        // go to the end.
        auto at = index < 0 || index > static_cast<int>(list.size()) ? list.end() : list.begin() + index;
        list.insert(at, std::move(self));
        parent_ = parent;
        scene_ = nullptr;
        // The template mark follows the parent and must be set before RefreshActivity, which keeps
        // templates inactive.
        if (parent->isTemplate_ != isTemplate_) MarkTemplate(parent->isTemplate_);
    } else if (scene) {
        scene->roots_.push_back(std::move(self));
        scene_ = scene;
        parent_ = nullptr;
    }
    // Marked before the callbacks below, so that a waking component reads its pose under the new
    // parent.
    MarkTransformDirty();
    RefreshActivity();
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // Already in place. A null parent counts as that only for a scene root; a node in no scene
    // goes on and gets one.
    if (parent == parent_ && (parent || scene_)) return;
    // IsChildOf counts the node itself, so this also refuses making a node its own parent. Either
    // case would close a loop and the walks up the tree would not end.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + Name() + "' cannot become a child of its own descendant");
        return;
    }
    // A node taken out of its parent stays in the scene it was in, or goes to the active one if it
    // had none. This and the world pose below must be read while the old parent link still stands.
    Scene* scene = parent ? nullptr : GetScene();
    if (!parent && !scene) scene = &SceneManager::ActiveScene();
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    for (auto& c : components_)
        c->EngineParentChanging();
    std::unique_ptr<Node> self;
    DetachFromOwner(self);
    if (!self) return;
    // Attach without waking first; the pose is fixed before any callback sees the node.
    if (parent) {
        parent->children_.push_back(std::move(self));
        parent_ = parent;
        if (parent->isTemplate_ != isTemplate_) MarkTemplate(parent->isTemplate_);
    } else {
        scene->roots_.push_back(std::move(self));
        scene_ = scene;
    }
    // Otherwise the local values stay as they are and the node moves with its new parent.
    if (worldPositionStays) {
        Quaternion parentRot = parent_ ? parent_->Rotation() : Quat::Identity();
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vec3::One;
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        // World = parent * local, so local = inverse(parent) * world: a world yaw of 120 under a
        // parent at 90 becomes 30.
        localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
        // A world scale of 6 under a parent scale of 2 becomes 3. An axis on which the parent's
        // scale is 0 keeps the world value instead of dividing by zero.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    MarkTransformDirty();
    for (auto& c : components_)
        c->EngineParentChanged(worldPositionStays);
    RefreshActivity();
}

// ---- activity ----

void Node::SetActive(bool active) {
    // This is the node's own switch. Under an inactive parent it is stored but changes nothing
    // yet; it counts once the parent turns on.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

void Node::RefreshActivity() {
    // The whole subtree takes its new state first, as the platform does, so that a component waking or going to
    // sleep sees its children already switched; then the callbacks run parent first, in child order.
    std::vector<Node*> changed;
    CollectActivityChanges(changed);
    if (changed.empty()) return;
    // One direction holds for the whole list: a node's change can only turn its descendants the
    // same way.
    const bool turnedOn = changed.front()->activeInHierarchy_;
    // References instead of raw pointers, since a callback may destroy a node that is still to
    // come; an empty one is skipped below.
    std::vector<Ref<Node>> nodes(changed.begin(), changed.end());
    for (auto& ref : nodes) {
        Node* n = ref.Get();
        // A callback may have switched part of the tree back; that call has run its own callbacks.
        if (!n || n->activeInHierarchy_ != turnedOn) continue;
        if (turnedOn)
            n->Activate();
        else
            n->Deactivate();
    }
}

void Node::CollectActivityChanges(std::vector<Node*>& changed) {
    // A node is active only if its own switch is on, it is no template, and its parent, or for a
    // root its scene, is live.
    bool should = activeSelf_ && !isTemplate_ && (parent_ ? parent_->activeInHierarchy_ : RootIsLive());
    if (should == activeInHierarchy_) return;  // nothing below changes either
    // Set before the recursion, because the children read it from their parent.
    activeInHierarchy_ = should;
    changed.push_back(this);
    for (auto& child : children_)
        child->CollectActivityChanges(changed);
}

void Node::Activate() {
    // Goes by index and rereads the size, since Awake may add components and move the vector's
    // storage. One added that way was already woken by Attach, and the flags in WakeAndEnable keep
    // it from waking twice.
    for (size_t i = 0; i < components_.size(); ++i) {
        WakeAndEnable(*components_[i]);
        if (!activeInHierarchy_) return;  // a callback switched us off again
    }
}

void Node::Deactivate() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.inEnabledState_) c.LeaveEnabledState();
        // Routines stop even on a component that was not enabled.
        c.StopAllRoutines();
        if (activeInHierarchy_) return;  // a callback switched us on again
    }
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A node's layer must be in 0..31");
        return;
    }
    layer_ = layer;
}

// An invalid layer is refused, and logged, separately for each node of the subtree.
void Node::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : children_)
        c->SetLayerRecursively(layer);
}

// ---- components ----

void Node::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component* c = component.get();
    // The owner, the type and the place in the list are all set before Awake can run, so it can
    // use its node and be found there. On an inactive node the waking waits for Activate.
    c->node_ = this;
    c->type_ = &type;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) WakeAndEnable(*c);
}

Component* Node::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("AddComponent: type '" + type.name + "' cannot be made by name");
        return nullptr;
    }
    auto component = type.create();
    Component* raw = component.get();
    Attach(std::move(component), type);
    return raw;
}

// Compares the address of the type record, so a component of a derived type does not match. Of
// several, the first attached is returned.
Component* Node::GetComponentExact(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type_ == &type) return c.get();
    return nullptr;
}

// ---- transform ----

void Node::MarkTransformDirty() {
    // Marks the whole subtree without stopping at nodes already stale, so hasChanged_ is set on
    // each of them as well.
    worldDirty_ = true;
    hasChanged_ = true;
    for (auto& c : children_)
        c->MarkTransformDirty();
}

void Node::SetLocalPosition(const Vector3& p) {
    if (!AcceptFinite(this, "Node.SetLocalPosition", p)) return;
    localPosition_ = p;
    MarkTransformDirty();
}

void Node::SetLocalRotation(const Quaternion& q) {
    if (!AcceptFinite(this, "Node.SetLocalRotation", q)) return;
    // Kept at unit length, because the matrix built from it would otherwise distort the node and
    // its children.
    localRotation_ = glm::normalize(q);
    MarkTransformDirty();
}

void Node::SetLocalScale(const Vector3& s) {
    if (!AcceptFinite(this, "Node.SetLocalScale", s)) return;
    localScale_ = s;
    MarkTransformDirty();
}

const Matrix4& Node::LocalToWorldMatrix() const {
    // Computing a matrix first brings the parent's up to date, so a node with a current matrix has
    // current ancestors. Whatever changes a local value must therefore mark the subtree.
    if (worldDirty_) {
        Matrix4 local = Trs(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return worldMatrix_;
}

Matrix4 Node::WorldToLocalMatrix() const {
    // Inverted anew on each call; a caller with many points does better to keep the result.
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Node::Position() const {
    return Vector3(LocalToWorldMatrix()[3]);
}

void Node::SetPosition(const Vector3& p) {
    if (!AcceptFinite(this, "Node.SetPosition", p)) return;
    // A parent with zero scale has no usable inverse, so a finite world point may turn non-finite
    // here; SetLocalPosition checks the result again.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Node::Rotation() const {
    Quaternion q = localRotation_;
    // Multiplies the ancestors' rotations on from the left instead of reading the matrix, so scale
    // does not disturb the result.
    for (const Node* n = parent_; n; n = n->parent_)
        q = n->localRotation_ * q;
    return q;
}

void Node::SetRotation(const Quaternion& q) {
    if (!AcceptFinite(this, "Node.SetRotation", q)) return;
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Node::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // One bad number refuses both values.
    if (!AcceptFinite(this, "Node.SetPositionAndRotation", p, q)) return;
    // As SetRotation then SetPosition, but the subtree is marked once: physics places every awake body so each
    // step, and a tank's hierarchy is deep. Neither local value depends on the other, only on the parent.
    const Quaternion localRotation = parent_ ? glm::inverse(parent_->Rotation()) * q : q;
    // From here each value stands alone: if the parent's zero scale spoils the position, the
    // rotation is still stored. The names logged are those of the single setters.
    const bool rotates = AcceptFinite(this, "Node.SetLocalRotation", localRotation);
    if (rotates) localRotation_ = glm::normalize(localRotation);
    const Vector3 localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
    const bool moves = AcceptFinite(this, "Node.SetLocalPosition", localPosition);
    if (moves) localPosition_ = localPosition;
    if (rotates || moves) MarkTransformDirty();
}

void Node::SetLocalEulerAngles(const Vector3& degrees) {
    // Checked here too, so that the log names the setter the caller used.
    if (!AcceptFinite(this, "Node.SetLocalEulerAngles", degrees)) return;
    SetLocalRotation(Quat::Euler(degrees));
}

void Node::SetEulerAngles(const Vector3& degrees) {
    if (!AcceptFinite(this, "Node.SetEulerAngles", degrees)) return;
    SetRotation(Quat::Euler(degrees));
}

// The product of the scales per axis, ignoring rotation: exact only while the rotations in between
// keep the axes aligned.
Vector3 Node::LossyScale() const {
    Vector3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_)
        s *= n->localScale_;
    return s;
}

Vector3 Node::TransformPoint(const Vector3& p) const {
    // A w of 1 lets the translation act; the vector versions below use 0, so only rotation and
    // scale do.
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Node::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Node::TransformVector(const Vector3& v) const {
    return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f));
}

Vector3 Node::InverseTransformVector(const Vector3& v) const {
    return Vector3(WorldToLocalMatrix() * Vector4(v, 0.0f));
}

void Node::Translate(const Vector3& delta, Space relativeTo) {
    // In Self space the delta is turned by the node's rotation but not scaled.
    SetPosition(Position() + (relativeTo == Space::Self ? Rotation() * delta : delta));
}

void Node::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Node::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Node::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the point: 90 degrees about Up through the origin takes (0, 0, 1) to
    // (1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Node::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - Position();
    // A point at the node's own position gives no direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

// ---- copies ----

// Friend of Node: builds the copy without waking it.
class NodeCloner {
public:
    // Copies a node with its components and children and records in `map` which copy stands for
    // which original. The links are set directly and not through AttachTo, so no callback runs on
    // a half-built tree. The template mark is not copied; AttachTo takes it from the new parent.
    static std::unique_ptr<Node> Clone(const Node& original, std::unordered_map<const Object*, Object*>& map) {
        auto copy = std::unique_ptr<Node>(new Node(original.Name()));
        copy->activeSelf_ = original.activeSelf_;
        copy->tag_ = original.tag_;
        copy->layer_ = original.layer_;
        copy->localPosition_ = original.localPosition_;
        copy->localRotation_ = original.localRotation_;
        copy->localScale_ = original.localScale_;
        map[&original] = copy.get();
        for (auto& c : original.components_) {
            if (!c->type_ || !c->type_->copy) {
                Log::Error("Instantiate: component '" + (c->type_ ? c->type_->name : std::string("?")) +
                           "' cannot be copied");
                // Only this component is left out; the rest of the tree is still copied.
                continue;
            }
            auto cc = c->type_->copy(*c);
            cc->node_ = copy.get();
            cc->type_ = c->type_;
            map[c.get()] = cc.get();
            copy->components_.push_back(std::move(cc));
        }
        for (auto& child : original.children_) {
            auto cc = Clone(*child, map);
            cc->parent_ = copy.get();
            copy->children_.push_back(std::move(cc));
        }
        return copy;
    }
    static Node* Place(std::unique_ptr<Node> copy, const Node& original, Node* parent, bool worldPositionStays,
                       const Vector3* position, const Quaternion* rotation) {
        Node* raw = copy.get();
        // A given pose is in world space. Without one, a copy that becomes a root or keeps its
        // world position takes the original's world values; otherwise it keeps the local ones and
        // sits under the new parent as the original did under its own.
        if (position) {
            raw->localPosition_ = *position;
            raw->localRotation_ = *rotation;
        } else if (!parent || worldPositionStays) {
            raw->localPosition_ = original.Position();
            raw->localRotation_ = original.Rotation();
            raw->localScale_ = original.LossyScale();
        }
        if (parent) {
            if (position || worldPositionStays) {
                raw->parent_ = parent;  // for the conversion only
                raw->scene_ = nullptr;
                Vector3 p = parent->InverseTransformPoint(raw->localPosition_);
                Quaternion q = glm::inverse(parent->Rotation()) * raw->localRotation_;
                raw->localPosition_ = p;
                raw->localRotation_ = q;
                raw->parent_ = nullptr;
            }
            // The copy comes from a tree without a parent: its layout components settle into the new parent
            // before anything wakes, as on any other change of parent.
            for (auto& c : raw->components_)
                c->EngineParentChanging();
            raw->parent_ = parent;
            raw->scene_ = nullptr;
            for (auto& c : raw->components_)
                c->EngineParentChanged(worldPositionStays || position);
            // Only lent for the notifications; AttachTo makes the real link, hands over ownership
            // and wakes the copy.
            raw->parent_ = nullptr;
            raw->AttachTo(parent, nullptr, std::move(copy));
        } else {
            raw->AttachTo(nullptr, &SceneManager::ActiveScene(), std::move(copy));
        }
        return raw;
    }
};

namespace {
// The detached copy of a tree, its internal Refs pointing into the copy; none for no original.
std::unique_ptr<Node> CopyTree(const Node* original) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is empty");
        return nullptr;
    }
    std::unordered_map<const Object*, Object*> map;
    // Opened before the first component is copied and applied once the map is complete, so a
    // reference to a node copied later in the walk is found too. Nothing has woken yet, so no
    // callback sees a reference to the original.
    detail::CloneSession session;
    auto copy = NodeCloner::Clone(*original, map);
    session.Apply(map);
    copy->SetName(original->Name() + "(Clone)");
    return copy;
}
}  // namespace

Node* Instantiate(const Node* original, Node* parent, bool worldPositionStays) {
    auto copy = CopyTree(original);
    return copy ? NodeCloner::Place(std::move(copy), *original, parent, worldPositionStays, nullptr, nullptr) : nullptr;
}

Node* Instantiate(const Node* original, const Vector3& position, const Quaternion& rotation, Node* parent) {
    auto copy = CopyTree(original);
    // The given pose decides the placement, so the false for worldPositionStays has no effect.
    return copy ? NodeCloner::Place(std::move(copy), *original, parent, false, &position, &rotation) : nullptr;
}

void KeepAcrossLoads(Node* node) {
    if (!node) return;
    // Keeps the whole tree the node belongs to, since only roots sit in a scene's list.
    Node* root = node->Root();
    if (root->IsTemplate()) return;
    Scene& kept = Runtime::Current().Scenes().KeptScene();
    if (root->GetScene() == &kept) return;
    std::unique_ptr<Node> self;
    root->DetachFromOwner(self);
    if (!self) return;
    kept.roots_.push_back(std::move(self));
    root->scene_ = &kept;
    // The tree goes from root to root, so its world matrices stay valid; callbacks run only if the
    // move changes whether it is active.
    root->RefreshActivity();
}

}  // namespace engine
