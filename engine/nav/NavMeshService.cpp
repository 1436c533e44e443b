/*
 * Keeps the scene's navigation mesh in step with its obstacles. A bake walks the active scene's
 * nodes, turns marked colliders into bake geometry and makes the result the current mesh.
 * Obstacles register while enabled; the frame hook first finishes the tiles begun earlier, then
 * asks the obstacles for changes and, if there are some, begins carving with the full list of
 * volumes. Since the list is handed over whole, a removed obstacle's cut goes by being absent from
 * it.
 */
#include "engine/nav/NavMeshService.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Round shapes take the node's scale as the physics does: the radius by the largest scale across the shape's
// axis, a capsule's or cylinder's height by the scale along it.
void AddCollider(NavMeshGeometry& geometry, const Collider& collider, uint8_t area) {
    const ColliderShape shape = collider.Shape();
    const Node& node = *collider.GetNode();
    // Without the absolute value a mirrored node would give a negative radius or height.
    const Vector3 scale = glm::abs(node.LossyScale());
    // Rotation and position only: the scale goes into the radius and height, and the shape's
    // centre into the translation, hence the zero centres below. Boxes and meshes take the full
    // matrix instead.
    Matrix4 placement = glm::mat4_cast(node.Rotation());
    placement[3] = Vector4(node.TransformPoint(shape.center), 1.0f);
    const int axis = std::clamp(shape.direction, 0, 2);
    // With direction 1 and scale (2, 3, 1), `along` is 3 and `across` is 2, so a capsule of radius
    // 0.5 and height 2 goes in with radius 1 and height 6.
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            geometry.AddBox(node.LocalToWorldMatrix(), shape.center, shape.size, area);
            break;
        case ColliderShape::Kind::Sphere:
            geometry.AddSphere(placement, Vector3(0.0f), shape.radius * std::max(along, across), area);
            break;
        case ColliderShape::Kind::Capsule:
            geometry.AddCapsule(placement, Vector3(0.0f), shape.radius * across, shape.height * along, axis, area);
            break;
        case ColliderShape::Kind::Cylinder:
            geometry.AddCylinder(placement, Vector3(0.0f), shape.radius * across, shape.height * along, axis, area);
            break;
        case ColliderShape::Kind::Mesh:
            if (shape.mesh)
                geometry.AddMesh(shape.mesh->vertices, shape.mesh->indices, node.LocalToWorldMatrix(), area);
            break;
        case ColliderShape::Kind::None:
            break;
    }
}

// Walks depth first and hands the area down by value, so a marker affects its own subtree but not
// its siblings. A disabled marker leaves the inherited area in force.
void Gather(const Node& node, std::optional<uint8_t> area, NavMeshGeometry& geometry) {
    if (!node.ActiveSelf()) return;
    if (const auto* marker = node.GetComponent<NavStatic>(); marker && marker->Enabled()) area = marker->Area();
    if (area)
        for (const Collider* collider : node.GetComponents<Collider>())
            if (collider->Enabled() && !collider->IsTrigger()) AddCollider(geometry, *collider, *area);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        Gather(*node.GetChild(i), area, geometry);
}

}  // namespace

NavMeshService::NavMeshService() {
    hook_ = Runtime::Current().AddHook(FrameStage::NavCarving, [this] { UpdateCarving(); });
}

NavMeshService::~NavMeshService() {}

NavMeshService& NavMeshService::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* service = rt.FindService<NavMeshService>()) return *service;
    return rt.AddService(std::make_unique<NavMeshService>());
}

void NavMeshService::SetMesh(std::shared_ptr<NavMeshData> mesh) {
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    // The results are dropped because all volumes are cut in below anyway. The calls matter for
    // recording the present poses, so that the next UpdateCarving does not report the same changes
    // again.
    for (auto& ref : obstacles_)
        if (NavObstacle* obstacle = ref.Get()) obstacle->TakeCarvingChange();
    mesh_->SetCarving(CarvedVolumes());
    obstaclesChanged_ = false;
}

NavMeshGeometry NavMeshService::GatherScene() {
    NavMeshGeometry geometry;
    for (const Node* root : SceneManager::ActiveScene().RootNodes())
        Gather(*root, std::nullopt, geometry);
    return geometry;
}

bool NavMeshService::BakeScene(const NavMeshBuildSettings& settings) {
    std::string error;
    auto mesh = NavMeshData::Bake(settings, GatherScene(), &error);
    if (!mesh) {
        Log::Warning("NavMesh bake of scene \"" + SceneManager::ActiveSceneName() + "\" failed: " + error);
        // The previous mesh goes too, so Mesh() is empty after a failed bake.
        Clear();
        return false;
    }
    SetMesh(std::move(mesh));
    return true;
}

void NavMeshService::AddObstacle(NavObstacle& obstacle) {
    obstacles_.emplace_back(&obstacle);
    obstaclesChanged_ = true;
}

// Also drops references whose obstacle no longer exists.
void NavMeshService::RemoveObstacle(NavObstacle& obstacle) {
    std::erase_if(obstacles_, [&](const Ref<NavObstacle>& ref) { return ref.Get() == &obstacle || !ref; });
    obstaclesChanged_ = true;
}

// Gives the volumes as TakeCarvingChange last recorded them, not at the nodes' present poses, and
// leaves out obstacles with no record.
std::vector<NavVolume> NavMeshService::CarvedVolumes() const {
    std::vector<NavVolume> volumes;
    for (const auto& ref : obstacles_)
        if (const NavObstacle* obstacle = ref.Get(); obstacle && obstacle->carving_->carved)
            volumes.push_back(*obstacle->carving_->carved);
    return volumes;
}

// One fixed point of the frame: the tiles begun at the last frame's end join the mesh (waiting for them if they
// are not done), then this frame's changes begin. A seed thus replays the same whatever the threads and the load.
void NavMeshService::UpdateCarving() {
    bool ok = !mesh_ || mesh_->FinishCarving();
    bool changed = obstaclesChanged_;
    // The call stands before `||` so that it runs for every obstacle; the other way round, the
    // first change would skip the rest and leave their records stale.
    for (auto& ref : obstacles_)
        if (NavObstacle* obstacle = ref.Get()) changed = obstacle->TakeCarvingChange() || changed;
    obstaclesChanged_ = false;
    // Without a mesh the changes are still consumed, which loses nothing: SetMesh cuts in the
    // obstacles present when a mesh arrives.
    if (changed && mesh_) {
        mesh_->BeginCarving(CarvedVolumes(), carvingThreads_ > 0 ? carvingThreads_ : NavMeshData::DefaultThreads());
    }
    if (!ok) Log::Warning("NavMesh obstacle carving failed");
}

}  // namespace engine
