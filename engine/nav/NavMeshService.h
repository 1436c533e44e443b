#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshData;
class NavObstacle;

// The current scene's navigation mesh, made on first use. A battle scene bakes its mesh when it loads
// (BakeScene); the mesh goes when the scene is unloaded. Obstacles' changes are taken at the end of every frame;
// their tiles build on worker threads during the next frame and join the mesh at that frame's end.
class NavMeshService : public EngineService {
public:
    NavMeshService();
    ~NavMeshService() override;
    NavMeshService(const NavMeshService&) = delete;
    NavMeshService& operator=(const NavMeshService&) = delete;

    static NavMeshService& Get();

    // None while no mesh is loaded.
    const std::shared_ptr<NavMeshData>& Mesh() const { return mesh_; }
    // Makes a mesh current, with the present obstacles cut into it.
    void SetMesh(std::shared_ptr<NavMeshData> mesh);
    void Clear() { mesh_.reset(); }

    // Bakes the colliders marked by NavStatic in the active scene (see GatherScene) and makes the result current.
    // False, with a warning and no mesh, when nothing walkable could be baked.
    bool BakeScene(const NavMeshBuildSettings& settings);
    // The bake input of the active scene: every enabled, non-trigger collider on a node whose own active flag and
    // its parents' are on, on or below an enabled NavStatic, with the area of the nearest such marker above it.
    // Works while a scene is still being built, before anything in it is active in hierarchy.
    static NavMeshGeometry GatherScene();

    void OnSceneUnloaded() override { Clear(); }

    // Worker threads that rebuild carved tiles beside the frame (0: NavMeshData::DefaultThreads()).
    // The mesh comes out the same with any number.
    void SetCarvingThreads(int threads) { carvingThreads_ = threads; }

private:
    friend class NavObstacle;
    void AddObstacle(NavObstacle& obstacle);
    void RemoveObstacle(NavObstacle& obstacle);
    void UpdateCarving();
    std::vector<NavVolume> CarvedVolumes() const;

    std::shared_ptr<NavMeshData> mesh_;
    std::vector<Ref<NavObstacle>> obstacles_;
    bool obstaclesChanged_ = false;
    int carvingThreads_ = 0;
    Subscription hook_;
};

}  // namespace engine
