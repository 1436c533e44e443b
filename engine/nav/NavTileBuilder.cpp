/*
 * Builds navigation mesh tiles with Recast and packs them for Detour. The constructor lays a tile
 * grid over the geometry and lists the triangles that may reach each tile. Build voxelises a
 * tile's triangles, clears the walkable spans inside solids, and passes the grid on to become
 * regions, outlines, polygons and packed data. Carving comes after voxelising and before erosion,
 * so an uncarved grid can be kept and carved afresh, while the agent's radius is still kept clear
 * around every cut. The kept grids and carved areas are per-tile slots, written even though Build
 * is const.
 */
#include "engine/nav/NavTileBuilder.h"

#include "engine/nav/NavArea.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

namespace engine {

namespace {

// Detour accepts at most six vertices per polygon, so a larger value would make
// dtCreateNavMeshData refuse the tile.
constexpr int kMaxVertsPerPoly = 6;
constexpr float kMaxEdgeLength = 12.0f;  // metres
// In cells, not metres: outlines may stray further from the voxels in the world as the cell size
// grows.
constexpr float kMaxSimplificationError = 1.3f;
// An area in cells, so the ground it covers depends on the cell size: at 0.25 m cells, 400 cells
// are 25 square metres.
constexpr int kMergeRegionCells = 400;

// Recast's objects come from its own allocator and own further arrays, so each must be released by
// its matching function, not by `delete`. These deleters let unique_ptr do that on every early
// return.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A deep copy of a voxel grid in Recast's own allocator.
rcCompactHeightfield* CopyVoxels(const rcCompactHeightfield& from) {
    rcCompactHeightfield* to = rcAllocCompactHeightfield();
    if (!to) return nullptr;
    // Asks for at least one element, so that a null result for a non-null source can only mean
    // that memory ran out. A null source stays null.
    const auto copy = [](const auto* source, size_t count) {
        using T = std::remove_const_t<std::remove_pointer_t<decltype(source)>>;
        if (!source) return static_cast<T*>(nullptr);
        auto* target = static_cast<T*>(rcAlloc(sizeof(T) * std::max<size_t>(count, 1), RC_ALLOC_PERM));
        if (target) std::memcpy(target, source, sizeof(T) * count);
        return target;
    };
    to->width = from.width;
    to->height = from.height;
    to->spanCount = from.spanCount;
    to->walkableHeight = from.walkableHeight;
    to->walkableClimb = from.walkableClimb;
    to->borderSize = from.borderSize;
    to->maxDistance = from.maxDistance;
    to->maxRegions = from.maxRegions;
    std::copy(from.bmin, from.bmin + 3, to->bmin);
    std::copy(from.bmax, from.bmax + 3, to->bmax);
    to->cs = from.cs;
    to->ch = from.ch;
    to->cells = copy(from.cells, size_t(from.width) * size_t(from.height));
    to->spans = copy(from.spans, size_t(from.spanCount));
    to->dist = copy(from.dist, size_t(from.spanCount));
    to->areas = copy(from.areas, size_t(from.spanCount));
    // `dist` may rightly be missing: it is filled by the distance field, which a grid kept
    // straight after voxelising has not had. A partial copy is freed whole, including the arrays
    // already made.
    if (!to->cells || !to->spans || !to->areas || (from.dist && !to->dist)) {
        rcFreeCompactHeightfield(to);
        return nullptr;
    }
    return to;
}

// Removes walkable surface inside a solid. A span counts as inside when the point one cell above its top, over
// its cell, is inside: that catches the ground under a box standing on it, but not the box's own top. For an
// unwalkable solid the point one cell below the top is tested too, so that its top goes as well even where
// voxelisation merged it with walkable surface. "Over its cell" means anywhere over the cell's square, so that a
// post thinner than a cell still takes out the cell it stands in.
// The grid is read, its span areas are given apart (`areas`), so that a carving can be tried on a copy of them alone.
void CarveVolume(const NavVolume& volume, const rcCompactHeightfield& chf, unsigned char* areas) {
    const float cs = chf.cs, ch = chf.ch, half = chf.cs * 0.5f;
    // The columns the volume's bounds touch, clamped to the grid. With cells of 0.25 m, bounds
    // from 1.1 to 1.6 m past the grid's edge give columns 4 to 6. Bounds wholly outside leave the
    // first index above the last, and the loops do not run.
    const int x0 = std::max(0, int(std::floor((volume.boundsMin.x - chf.bmin[0]) / cs)));
    const int z0 = std::max(0, int(std::floor((volume.boundsMin.z - chf.bmin[2]) / cs)));
    const int x1 = std::min(chf.width - 1, int(std::floor((volume.boundsMax.x - chf.bmin[0]) / cs)));
    const int z1 = std::min(chf.height - 1, int(std::floor((volume.boundsMax.z - chf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const rcCompactCell& cell = chf.cells[x + z * chf.width];
            const float wx = chf.bmin[0] + (float(x) + 0.5f) * cs;
            const float wz = chf.bmin[2] + (float(z) + 0.5f) * cs;
            for (unsigned int i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                // Carving only clears spans and never restores one, so the order of volumes does
                // not matter and overlapping volumes do no harm.
                if (areas[i] == RC_NULL_AREA) continue;
                // A compact span is the open space above a surface, so its `y` is the height of
                // the floor. With `y` 8 and cells 0.1 m high, the floor is 0.8 m above the grid's
                // base, and the points tested are at 0.9 m and, for an unwalkable solid, 0.7 m.
                const float top = chf.bmin[1] + float(chf.spans[i].y) * ch;
                if (volume.Contains({wx, top + ch, wz}, half) ||
                    (volume.area == NavArea::NotWalkable && volume.Contains({wx, top - ch, wz}, half)))
                    areas[i] = RC_NULL_AREA;
            }
        }
}

// Compares the ground plane only; height is left to the volume's Contains. Touching edges count as
// overlap.
bool Overlaps(const NavVolume& v, const float* bmin, const float* bmax) {
    return v.boundsMin.x <= bmax[0] && v.boundsMax.x >= bmin[0] && v.boundsMin.z <= bmax[2] && v.boundsMax.z >= bmin[2];
}

// The tile's own triangles voxelised, filtered and compacted: everything of a tile's build that carving leaves
// alone.
bool Voxelise(const NavMeshGeometry& geometry, const std::vector<int32_t>& triangles, const NavMeshBuildSettings& s,
              const rcConfig& cfg, rcContext& ctx, std::unique_ptr<rcCompactHeightfield, CompactFree>& chf,
              std::string& error) {
    // Only the tile's own triangles, with their areas; the slope test ignores winding, so either side of a
    // surface can be walked on.
    const auto& vertices = geometry.Vertices();
    const auto& indices = geometry.Indices();
    const auto& inputAreas = geometry.Areas();
    const float walkableNormalY = std::cos(s.agentSlope * Mathf::Deg2Rad);
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(triangles.size() * 3);
    areas.reserve(triangles.size());
    for (int32_t t : triangles) {
        const Vector3& a = vertices[size_t(indices[3 * t])];
        const Vector3 n =
            glm::cross(vertices[size_t(indices[3 * t + 1])] - a, vertices[size_t(indices[3 * t + 2])] - a);
        const float length = glm::length(n);
        unsigned char area = inputAreas[size_t(t)];
        // Too steep or degenerate triangles are still rasterised, as surface nobody can walk on,
        // so they go on blocking what lies beneath them. The length check comes first to avoid
        // dividing by zero. With a 45 degree slope limit the normal's vertical part must be at
        // least about 0.707.
        if (length < 1e-12f || std::fabs(n.y) / length < walkableNormalY) area = RC_NULL_AREA;
        tris.insert(tris.end(), {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]});
        areas.push_back(area);
    }

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return false;
    }
    if (!rcRasterizeTriangles(&ctx, reinterpret_cast<const float*>(vertices.data()), int(vertices.size()), tris.data(),
                              areas.data(), int(areas.size()), *solid, cfg.walkableClimb)) {
        error = "could not voxelise the triangles";
        return false;
    }
    // The first filter can make spans walkable, such as a low kerb beside walkable ground, and the
    // next two only take walkability away. Run later, it could bring back spans they had ruled
    // out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    chf.reset(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "could not build the compact voxel grid";
        return false;
    }
    return true;
}

}  // namespace

// Pairs with the allocation made by dtCreateNavMeshData.
void NavTileData::Free::operator()(unsigned char* data) const {
    dtFree(data);
}

NavTileBuilder::NavTileBuilder(const NavMeshBuildSettings& settings, NavMeshGeometry geometry)
    : settings_(settings), geometry_(std::move(geometry)) {
    origin_ = geometry_.BoundsMin();
    heightMax_ = geometry_.BoundsMax().y + settings_.agentHeight;
    tileWorld_ = float(settings_.tileSize) * settings_.cellSize;
    const Vector3 extent = geometry_.BoundsMax() - origin_;
    // Rounded up so that the last, partly filled tile is included: 40 m of ground with 16 m tiles
    // gives 3. At least one tile remains even when the geometry has no extent along an axis.
    tilesX_ = std::max(1, int(std::ceil(extent.x / tileWorld_)));
    tilesZ_ = std::max(1, int(std::ceil(extent.z / tileWorld_)));

    tileTriangles_.resize(size_t(tilesX_) * size_t(tilesZ_));
    // Sized once here, so that tiles built on different threads each touch only their own slot.
    keptVoxels_.resize(tileTriangles_.size());
    builtAreas_.resize(tileTriangles_.size());
    const auto& vertices = geometry_.Vertices();
    const auto& indices = geometry_.Indices();
    for (size_t t = 0; t < geometry_.TriangleCount(); ++t) {
        const Vector3& a = vertices[size_t(indices[3 * t])];
        const Vector3& b = vertices[size_t(indices[3 * t + 1])];
        const Vector3& c = vertices[size_t(indices[3 * t + 2])];
        int x0, z0, x1, z1;
        // Goes by the triangle's bounding box, so a long diagonal triangle may be listed for tiles
        // it does not cross; that costs time but does not change the result. Triangles in a tile's
        // border are listed too, since neighbours must see the same ground along their shared
        // edge.
        if (!TilesTouching(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), x0, z0, x1, z1)) continue;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tileTriangles_[size_t(x) + size_t(z) * size_t(tilesX_)].push_back(int32_t(t));
    }
}

// The erosion radius in cells, rounded up as in Build, plus three spare cells, so that erosion at
// the grid's outer edge does not reach the tile proper. A radius of 0.5 m with 0.25 m cells gives
// 2 + 3 = 5.
int NavTileBuilder::BorderCells() const {
    return int(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
}

bool NavTileBuilder::TilesTouching(const Vector3& boundsMin, const Vector3& boundsMax, int& x0, int& z0, int& x1,
                                   int& z1) const {
    const float border = float(BorderCells()) * settings_.cellSize;
    x0 = std::max(0, int(std::floor((boundsMin.x - border - origin_.x) / tileWorld_)));
    z0 = std::max(0, int(std::floor((boundsMin.z - border - origin_.z) / tileWorld_)));
    x1 = std::min(tilesX_ - 1, int(std::floor((boundsMax.x + border - origin_.x) / tileWorld_)));
    z1 = std::min(tilesZ_ - 1, int(std::floor((boundsMax.z + border - origin_.z) / tileWorld_)));
    return x0 <= x1 && z0 <= z1;
}

void NavTileBuilder::VoxelsFree::operator()(rcCompactHeightfield* p) const {
    rcFreeCompactHeightfield(p);
}

bool NavTileBuilder::Build(int tx, int tz, const std::vector<NavVolume>& carved, NavTileData& out, std::string& error,
                           bool keepVoxels, bool* sameAsLast) const {
    out = NavTileData{};
    if (sameAsLast) *sameAsLast = false;
    const auto& triangles = tileTriangles_[size_t(tx) + size_t(tz) * size_t(tilesX_)];
    if (triangles.empty()) return true;

    const NavMeshBuildSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so that rounding to cells never lets the
    // agent through a tighter gap or up a higher step than its settings allow.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    // Turns square metres into cells: 2 square metres at 0.25 m cells are 32.
    cfg.minRegionArea = int(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = BorderCells();
    // The border lies on both sides: a 64-cell tile with a border of 5 is voxelised as 74 by 74
    // cells. The bounds below are widened by the same amount.
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    cfg.bmin[0] = origin_.x + float(tx) * tileWorld_ - float(cfg.borderSize) * s.cellSize;
    cfg.bmin[1] = origin_.y;
    cfg.bmin[2] = origin_.z + float(tz) * tileWorld_ - float(cfg.borderSize) * s.cellSize;
    cfg.bmax[0] = origin_.x + float(tx + 1) * tileWorld_ + float(cfg.borderSize) * s.cellSize;
    cfg.bmax[1] = heightMax_;
    cfg.bmax[2] = origin_.z + float(tz + 1) * tileWorld_ + float(cfg.borderSize) * s.cellSize;

    const size_t at = size_t(tx) + size_t(tz) * size_t(tilesX_);
    // The baked volumes are carved on every build along with the obstacles, because the kept grid
    // is from before both.
    auto carve = [&](const rcCompactHeightfield& grid, unsigned char* areas) {
        for (const NavVolume& v : geometry_.Volumes())
            if (Overlaps(v, cfg.bmin, cfg.bmax)) CarveVolume(v, grid, areas);
        for (const NavVolume& v : carved)
            if (Overlaps(v, cfg.bmin, cfg.bmax)) CarveVolume(v, grid, areas);
    };
    // Logging and timers are off, and each build has its own context, so threads share none.
    rcContext ctx(false);
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf;
    std::vector<unsigned char> carvedAreas;
    if (keepVoxels && keptVoxels_[at]) {
        // Everything after the carving depends only on the grid and its carved areas: when those come out as in
        // the last build, so would the tile, which stays as it is.
        const rcCompactHeightfield& kept = *keptVoxels_[at];
        carvedAreas.assign(kept.areas, kept.areas + kept.spanCount);
        carve(kept, carvedAreas.data());
        if (builtAreas_[at] && *builtAreas_[at] == carvedAreas) {
            // The flag is what tells this empty `out` from that of a tile without walkable
            // surface.
            if (sameAsLast) *sameAsLast = true;
            return true;
        }
        // The later steps erode the areas and write distances and regions into the grid, so they
        // must work on a copy, or the next carving would start from a spoiled grid.
        chf.reset(CopyVoxels(kept));
        if (!chf) {
            error = "out of memory for the voxel grid";
            return false;
        }
        std::copy(carvedAreas.begin(), carvedAreas.end(), chf->areas);
    } else if (!Voxelise(geometry_, triangles, s, cfg, ctx, chf, error)) {
        return false;
    } else {
        // Copied before carving. If the copy fails the slot stays empty and the next build
        // voxelises again; the present build goes on.
        if (keepVoxels) keptVoxels_[at].reset(CopyVoxels(*chf));
        carve(*chf, chf->areas);
        // Taken before BuildFromVoxels, whose erosion changes these areas; a later comparison
        // needs them as carving left them.
        if (keepVoxels) carvedAreas.assign(chf->areas, chf->areas + chf->spanCount);
    }
    // Cleared first and set only on success, so that after a failure the next attempt really
    // builds instead of reporting an unchanged tile.
    if (keepVoxels) builtAreas_[at].reset();
    if (!BuildFromVoxels(tx, tz, cfg, ctx, *chf, out, error)) return false;
    if (keepVoxels) builtAreas_[at] = std::move(carvedAreas);
    return true;
}

// Changes `voxels` as it goes, so the grid cannot be used for another build afterwards. No
// outlines or no polygons is a success that leaves `out` empty.
bool NavTileBuilder::BuildFromVoxels(int tx, int tz, const rcConfig& cfg, rcContext& ctx, rcCompactHeightfield& voxels,
                                     NavTileData& out, std::string& error) const {
    const NavMeshBuildSettings& s = settings_;
    rcCompactHeightfield* chf = &voxels;
    // The order is fixed: erosion first shrinks the walkable area by the agent's radius, the
    // distance field measures what is left, and the regions are grown from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build the walkable regions";
        return false;
    }

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "could not trace the region outlines";
        return false;
    }
    if (contours->nconts == 0) return true;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        error = "could not build the polygons";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "could not build the height detail";
        return false;
    }
    if (polys->npolys == 0) return true;
    // Detour holds vertex indices in 16 bits, and 0xffff is reserved. Checking here gives a
    // message that names the remedy, where packing would merely fail.
    if (polys->nverts >= 0xffff) {
        error = "a tile has too many vertices; use a smaller tile size";
        return false;
    }
    // Queries filter polygons by flags, so each polygon gets the mask of its area; flags left at
    // zero would match no filter.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = static_cast<unsigned short>(NavArea::MaskOf(polys->areas[i]));

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, from the settings, unlike the cell counts of the same names in
    // `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    // Detour calls the second grid axis y; here it runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "could not pack the tile";
        return false;
    }
    // From here `out` owns the block, which is freed through dtFree unless the owner releases it.
    out.data.reset(data);
    out.size = size;
    return true;
}

}  // namespace engine
