#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavTileBuilder;
struct NavTileData;

// A baked navigation mesh and its queries. Area masks select areas as NavArea describes. The ends of paths, the
// start of a raycast and a mover's start are matched to the nearest mesh point within twice the agent radius
// across the ground (at least two cells) and the agent height up and down (QueryExtents, half sizes of the search
// box). Main thread only.
class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Bakes the geometry. None when the settings are unusable, the geometry is empty or has nothing walkable, or
    // the voxel pipeline fails; `error` then says why.
    static std::shared_ptr<NavMeshData> Bake(const NavMeshBuildSettings& settings, NavMeshGeometry geometry,
                                             std::string* error = nullptr);

    // The threads a bake or a carving uses unless told: as many as the cores the process may run on, at most eight.
    static int DefaultThreads();

    const NavMeshBuildSettings& Settings() const;
    Vector3 QueryExtents() const;
    int TileCount() const;
    int PolygonCount() const;
    // Goes up whenever carving changes the mesh, so that holders of paths know to plan again.
    int Revision() const { return revision_; }

    // The nearest point of the mesh within `maxDistance` of `point` (a sphere), on an area of the mask.
    bool SamplePosition(const Vector3& point, float maxDistance, int32_t areaMask, NavMeshHit& hit) const;
    // The corners of the shortest path from `from` to `to`. False, with an invalid path, when either end is off
    // the mesh; a target that cannot be reached gives a partial path to the nearest reachable point.
    bool CalculatePath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path) const;
    // Walks the mesh surface in a straight line (across the ground plane) from `from` toward `to`. True when an
    // edge of the mesh stops it first: the hit is where it stopped, with the edge's normal. A start off the mesh
    // counts as blocked at once, at the start.
    bool Raycast(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit) const;
    // Whether the mesh lies right under or over the point, within the agent height.
    bool IsOnMesh(const Vector3& point, int32_t areaMask) const;
    // Where a mover on the mesh ends up going from `from` toward `to`, sliding along the mesh edges; `from` when
    // it is off the mesh.
    Vector3 MoveAlongSurface(const Vector3& from, const Vector3& to, int32_t areaMask) const;

    // Replaces the volumes carved out of the mesh (obstacles) and rebuilds the tiles where anything changed, on up
    // to `threads` threads (0: DefaultThreads()). False when a tile fails to build (the
    // tile is then left empty).
    bool SetCarving(std::vector<NavVolume> volumes, int threads = 0);
    // The same in two halves, so that the tiles build beside the frame: BeginCarving takes the volumes and starts
    // the tiles' builds on `threads` worker threads (at least one); FinishCarving waits for them and puts the new
    // tiles into the mesh in tile order, so the mesh comes out the same whatever the threads and their timing.
    // Until then queries see the mesh as it stood. A begin first finishes the carving still pending, and gives its
    // result.
    bool BeginCarving(std::vector<NavVolume> volumes, int threads);
    bool FinishCarving();
    bool CarvingPending() const { return pending_ != nullptr; }
    // The volumes of the last carving begun.
    const std::vector<NavVolume>& Carving() const { return carved_; }

private:
    struct Detour;
    struct PendingCarving;
    NavMeshData();
    bool AddTile(int tx, int tz, NavTileData& tile, std::string& error);

    std::unique_ptr<NavTileBuilder> builder_;
    std::unique_ptr<Detour> detour_;
    std::vector<NavVolume> carved_;
    std::unique_ptr<PendingCarving> pending_;
    int revision_ = 0;
};

}  // namespace engine
