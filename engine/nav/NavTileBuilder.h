#pragma once

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct rcCompactHeightfield;
struct rcConfig;
class rcContext;

namespace engine {

// The finished data of one tile, in the allocator of the mesh library (which takes it over when the tile is added).
struct NavTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> data;
    int size = 0;
};

// Voxelises the bake input tile by tile: the map's ground plane is cut into square tiles of `tileSize` cells, each
// built on its own with a border of cells taken from its neighbours, so that a tile can be rebuilt alone when an
// obstacle is carved into it.
class NavTileBuilder {
public:
    NavTileBuilder(const NavMeshBuildSettings& settings, NavMeshGeometry geometry);

    const NavMeshBuildSettings& Settings() const { return settings_; }
    const NavMeshGeometry& Geometry() const { return geometry_; }
    int TilesX() const { return tilesX_; }
    int TilesZ() const { return tilesZ_; }
    Vector3 Origin() const { return origin_; }
    float TileWorldSize() const { return tileWorld_; }

    // The tiles whose building reads anything inside the box (border included), clamped to the grid; false when
    // none does.
    bool TilesTouching(const Vector3& boundsMin, const Vector3& boundsMax, int& x0, int& z0, int& x1, int& z1) const;

    // Builds tile (tx, tz) with the extra volumes carved out. An empty `out` means the tile has no walkable
    // surface. False (with the reason) when the voxel pipeline fails. With `keepVoxels` the tile's voxel grid, which
    // carving does not change, is kept for its next build: tiles under moving obstacles are built again and again.
    // Different tiles may be built on different threads at once; one tile only on one thread at a time. With
    // `keepVoxels`, a tile whose carved voxels come out as in its last such build is not built again: `sameAsLast` is
    // then set and `out` stays empty, the last tile standing as it is.
    bool Build(int tx, int tz, const std::vector<NavVolume>& carved, NavTileData& out, std::string& error,
               bool keepVoxels = false, bool* sameAsLast = nullptr) const;

private:
    int BorderCells() const;
    // Everything of a tile's build after the carving: walkable regions, outlines, polygons, the packed tile.
    bool BuildFromVoxels(int tx, int tz, const rcConfig& cfg, rcContext& ctx, rcCompactHeightfield& voxels,
                         NavTileData& out, std::string& error) const;

    NavMeshBuildSettings settings_;
    NavMeshGeometry geometry_;
    Vector3 origin_{0.0f};
    float heightMax_ = 0.0f;
    float tileWorld_ = 0.0f;
    int tilesX_ = 0;
    int tilesZ_ = 0;
    std::vector<std::vector<int32_t>> tileTriangles_;  // per tile, the triangles that reach it
    struct VoxelsFree {
        void operator()(rcCompactHeightfield* p) const;
    };
    // Per tile, the voxel grid as it stands before any carving, once the tile has been built again.
    mutable std::vector<std::unique_ptr<rcCompactHeightfield, VoxelsFree>> keptVoxels_;
    // Per tile, the carved areas of the kept grid's spans that its last successful build with them started from.
    mutable std::vector<std::optional<std::vector<unsigned char>>> builtAreas_;
};

}  // namespace engine
