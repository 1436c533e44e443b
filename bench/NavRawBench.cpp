// The navigation benchmarks' raw twin: the same map baked and queried directly on Recast and Detour, through the
// same pipeline steps as our engine, with the same triangles, the same boxes taken out of the ground, the same
// build settings and tile grid, and the same search extents, filter and limits. The bake runs on one thread and on
// as many as ours uses. The counters show that both meshes come out alike (polygons, tiles) and that both sides
// answer the queries alike (paths found, corners, straight paths); a run where they do not is reported as an error.
#include "bench/NavBenchMap.h"

#include "engine/nav/NavArea.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::Vector3;
using namespace navbench;

// The constants our engine's tile build holds beside its settings.
constexpr int kMaxVertsPerPoly = 6;
// In world units; BuildRawTile divides it by the cell size, so with 0.25 cells it becomes 48.
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kMaxSimplificationError = 1.3f;
// Already a count of cells, so it goes to Recast as it is, unlike the settings' minRegionArea,
// which is converted from world area.
constexpr int kMergeRegionCells = 400;
// The largest node pool that Detour's query accepts with its 16-bit node indices; a higher value
// makes the query's init fail.
constexpr int kMaxSearchNodes = 65535;
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;
// Bits of a polygon reference shared between tile index and polygon index. With Detour's 32-bit
// references this leaves 10 bits for the salt, the least that its mesh init accepts.
constexpr int kPolyRefBits = 22;

// A box's footprint on the ground and its height range, as Recast's area marking takes them.
struct RawBox {
    // Four x, y, z triples in order around the rectangle; the marking call takes them as the
    // outline of a convex polygon.
    float corners[4 * 3];
    float hmin = 0.0f, hmax = 0.0f;
    float bmin[3], bmax[3];
};

struct RawInput {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    std::vector<RawBox> boxes;
};

RawInput MakeRawInput() {
    const engine::NavMeshGeometry g = MapGeometry();
    RawInput in;
    for (const Vector3& v : g.Vertices())
        in.vertices.insert(in.vertices.end(), {v.x, v.y, v.z});
    // Each run of three indices is one triangle, and areas holds one entry per triangle; MakeGrid
    // takes its triangle count from areas.
    in.indices.assign(g.Indices().begin(), g.Indices().end());
    in.areas.assign(g.Areas().begin(), g.Areas().end());
    // Voxel spans reach a cell height either side of the solid, as in our carving.
    const float ch = MapSettings().cellHeight;
    for (const MapBox& box : MapBoxes()) {
        RawBox raw;
        // The unit square walked around its rim, so the corners stay a proper outline. A box of
        // size 4 by 6 gives (-2,-3), (2,-3), (2,3), (-2,3) before the pose is applied.
        const float corner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // Only x and z are gathered from the corners; the y bounds come from the height range
        // after the loop.
        raw.bmin[0] = raw.bmin[2] = FLT_MAX;
        raw.bmax[0] = raw.bmax[2] = -FLT_MAX;
        for (int i = 0; i < 4; ++i) {
            // The w of 1 lets the pose's translation apply. The corners are those of the bottom
            // face, turned with the box, so the bounds below grow to enclose a rotated footprint.
            const engine::Vector4 p = box.pose * engine::Vector4(corner[i][0] * box.size.x, -0.5f * box.size.y,
                                                                 corner[i][1] * box.size.z, 1.0f);
            raw.corners[3 * i] = p.x;
            raw.corners[3 * i + 1] = p.y;
            raw.corners[3 * i + 2] = p.z;
            raw.bmin[0] = std::min(raw.bmin[0], p.x);
            raw.bmin[2] = std::min(raw.bmin[2], p.z);
            raw.bmax[0] = std::max(raw.bmax[0], p.x);
            raw.bmax[2] = std::max(raw.bmax[2], p.z);
        }
        // Taken from the pose's translation and the full height alone, so it holds for boxes
        // turned about the vertical axis only. A centre at 1, a height of 2 and a cell height of
        // 0.2 give -0.2 to 2.2.
        raw.hmin = box.pose[3].y - 0.5f * box.size.y - ch;
        raw.hmax = box.pose[3].y + 0.5f * box.size.y + ch;
        raw.bmin[1] = raw.hmin;
        raw.bmax[1] = raw.hmax;
        in.boxes.push_back(raw);
    }
    return in;
}

// Built on the first call and kept, so that repeated bakes share one input and its preparation can
// stay outside the timed loop.
const RawInput& RawMapInput() {
    static const RawInput input = MakeRawInput();
    return input;
}

// Owns the mesh and its query. Copying is deleted because two owners would free the same pointers
// twice.
struct RawNavMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    RawNavMesh() = default;
    RawNavMesh(const RawNavMesh&) = delete;
    RawNavMesh& operator=(const RawNavMesh&) = delete;
    ~RawNavMesh() {
        // The query goes first, as it holds a pointer to the mesh. Both calls accept null, which a
        // half-made bake relies on.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    int PolygonCount() const {
        int count = 0;
        // The const reference selects Detour's public getTile; the non-const overload is private.
        // Slots that hold no tile have a null header and are skipped.
        const dtNavMesh& m = *mesh;
        for (int i = 0; i < m.getMaxTiles(); ++i)
            if (const dtMeshTile* tile = m.getTile(i); tile->header) count += tile->header->polyCount;
        return count;
    }
    int TileCount() const {
        int count = 0;
        const dtNavMesh& m = *mesh;
        for (int i = 0; i < m.getMaxTiles(); ++i)
            if (m.getTile(i)->header) ++count;
        return count;
    }
};

// Has three outcomes: data set means a packed tile, null data without failed means an empty tile,
// and failed means that the whole bake must be given up. The data belongs to whoever holds this
// until the mesh takes it over.
struct RawTile {
    unsigned char* data = nullptr;
    int size = 0;
    bool failed = false;
};

// The grid of tiles over the input, as our engine lays it: from the lowest corner, tiles of `tileSize` cells, each
// built with a border of cells taken from its neighbours.
struct RawGrid {
    float bmin[3], bmax[3];
    float tileWorld = 0.0f;
    int tilesX = 0, tilesZ = 0, border = 0;
    std::vector<std::vector<int>> tileTriangles;
};

RawGrid MakeGrid(const RawInput& in, const engine::NavMeshBuildSettings& s) {
    RawGrid grid;
    rcCalcBounds(in.vertices.data(), int(in.vertices.size() / 3), grid.bmin, grid.bmax);
    grid.tileWorld = float(s.tileSize) * s.cellSize;
    // Rounded up, so the last tile may reach past the input: 500 units over tiles of 19.2 gives
    // 27. At least one tile is kept even when the input has no width.
    grid.tilesX = std::max(1, int(std::ceil((grid.bmax[0] - grid.bmin[0]) / grid.tileWorld)));
    grid.tilesZ = std::max(1, int(std::ceil((grid.bmax[2] - grid.bmin[2]) / grid.tileWorld)));
    // The agent radius in whole cells plus three spare ones, so that erosion at the field's rim
    // stays within the border. A radius of 0.5 with 0.2 cells gives 3 + 3 = 6.
    grid.border = int(std::ceil(s.agentRadius / s.cellSize)) + 3;
    grid.tileTriangles.resize(size_t(grid.tilesX) * size_t(grid.tilesZ));
    const float reach = float(grid.border) * s.cellSize;
    for (size_t t = 0; t < in.areas.size(); ++t) {
        // Index 0 is x and index 1 is z; height plays no part in choosing tiles.
        float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const float* v = &in.vertices[3 * size_t(in.indices[3 * t + size_t(k)])];
            lo[0] = std::min(lo[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[0] = std::max(hi[0], v[0]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // Widened by the border, since a tile also needs the triangles that touch only its border.
        // With tiles of 20 and a reach of 1.2, a triangle spanning x 19 to 30 from the grid's
        // corner goes to tiles 0 and 1. The clamps keep the indices inside the grid.
        const int x0 = std::max(0, int(std::floor((lo[0] - reach - grid.bmin[0]) / grid.tileWorld)));
        const int z0 = std::max(0, int(std::floor((lo[1] - reach - grid.bmin[2]) / grid.tileWorld)));
        const int x1 = std::min(grid.tilesX - 1, int(std::floor((hi[0] + reach - grid.bmin[0]) / grid.tileWorld)));
        const int z1 = std::min(grid.tilesZ - 1, int(std::floor((hi[1] + reach - grid.bmin[2]) / grid.tileWorld)));
        // The test uses the triangle's bounding box, so a tile may list a triangle that misses it;
        // rasterising clips that away. Lists stay in input order, which keeps the tile's build
        // repeatable.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                grid.tileTriangles[size_t(x) + size_t(z) * size_t(grid.tilesX)].push_back(int(t));
    }
    return grid;
}

// One tile through Recast's whole pipeline, then packed for Detour. An empty tile has no walkable surface.
RawTile BuildRawTile(const RawInput& in, const RawGrid& grid, const engine::NavMeshBuildSettings& s, int tx, int tz) {
    RawTile out;
    const auto& triangles = grid.tileTriangles[size_t(tx) + size_t(tz) * size_t(grid.tilesX)];
    // No data and no failure: RawBake skips such a tile.
    if (triangles.empty()) return out;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With 0.2 cells, a height of 1.7 becomes 9, a climb of 0.5
    // becomes 2 and a radius of 0.5 becomes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    // World area to cells, truncated: an area of 2 with 0.25 cells is 32 cells.
    cfg.minRegionArea = int(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = grid.border;
    // The border lies on both sides, so a tile of 64 cells with a border of 6 is 76 wide. The
    // bounds below are padded by the same border and must keep matching this width.
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    const float pad = float(cfg.borderSize) * s.cellSize;
    cfg.bmin[0] = grid.bmin[0] + float(tx) * grid.tileWorld - pad;
    cfg.bmin[1] = grid.bmin[1];
    cfg.bmin[2] = grid.bmin[2] + float(tz) * grid.tileWorld - pad;
    cfg.bmax[0] = grid.bmin[0] + float(tx + 1) * grid.tileWorld + pad;
    // Raised by the agent height, so that there is standing room inside the field above the
    // highest vertex.
    cfg.bmax[1] = grid.bmax[1] + s.agentHeight;
    cfg.bmax[2] = grid.bmin[2] + float(tz + 1) * grid.tileWorld + pad;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Copied per tile because the slope test below overwrites areas, while the input is shared by
    // all bake threads and must stay unchanged.
    for (int t : triangles) {
        tris.insert(tris.end(),
                    {in.indices[3 * size_t(t)], in.indices[3 * size_t(t) + 1], in.indices[3 * size_t(t) + 2]});
        areas.push_back(in.areas[size_t(t)]);
    }
    const int vertexCount = int(in.vertices.size() / 3);
    // Logging and timers are off, and each tile has its own context, so threads share none.
    rcContext ctx(false);
    // Triangles steeper than the slope limit lose their area; the others keep the one they came
    // with.
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), vertexCount, tris.data(),
                               int(areas.size()), areas.data());

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // Every return from here on must call this, as these are raw Recast allocations. It copes with
    // the null pointers left when one of them fails.
    const auto freeAll = [&] {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    };
    // Set ahead of the steps that can fail, so that their early returns report failure; cleared
    // once the contours are built.
    out.failed = true;
    if (!solid || !chf || !contours || !polys || !detail ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, in.vertices.data(), vertexCount, tris.data(), areas.data(), int(areas.size()),
                              *solid, cfg.walkableClimb)) {
        freeAll();
        return out;
    }
    // This filter must run before the ledge filter, because it makes low obstacles walkable again
    // and would otherwise undo ledges already removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        freeAll();
        return out;
    }
    // The ground under each box goes before the erosion, so that the mesh keeps the agent radius off the boxes.
    for (const RawBox& box : in.boxes)
        if (box.bmin[0] <= cfg.bmax[0] && box.bmax[0] >= cfg.bmin[0] && box.bmin[2] <= cfg.bmax[2] &&
            box.bmax[2] >= cfg.bmin[2])
            rcMarkConvexPolyArea(&ctx, box.corners, 4, box.hmin, box.hmax, RC_NULL_AREA, *chf);
    // Each step reads what the one before it left in the compact field: erosion shrinks the areas,
    // the distance field measures what remains, regions grow from those distances, and contours
    // trace the regions. The short circuit keeps that order and stops at the first failure.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        freeAll();
        return out;
    }
    out.failed = false;
    // Nothing walkable is left here, for example when a box covers the ground; that is an empty
    // tile, not an error.
    if (contours->nconts == 0) {
        freeAll();
        return out;
    }
    // The vertex limit is Detour's: polygons index their vertices with 16 bits, and 0xffff is
    // reserved.
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail) ||
        polys->nverts >= 0xffff) {
        out.failed = true;
        freeAll();
        return out;
    }
    // Caught here because dtCreateNavMeshData refuses a mesh without polygons, which would turn an
    // empty tile into a failed bake.
    if (polys->npolys == 0) {
        freeAll();
        return out;
    }
    // Recast leaves the flags at zero, and a Detour filter rejects a polygon that shares no bit
    // with its include flags. Without this step, no query would find anything.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = static_cast<unsigned short>(engine::NavArea::MaskOf(polys->areas[i]));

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
    // Detour wants these three in world units, so they come from the settings and not from the
    // voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    // Detour's tile y is the grid's z index.
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // These bounds are the tile's own, without the border, since Recast takes the border off when
    // it builds the contours.
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // The packed data is a separate allocation that copies from the meshes, so the working objects
    // can be freed straight after.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) out.failed = true;
    freeAll();
    return out;
}

// The whole bake: tiles built on `threads` threads, then added to the mesh in order. Null when anything fails.
std::unique_ptr<RawNavMesh> RawBake(const RawInput& in, int threads) {
    const engine::NavMeshBuildSettings s = MapSettings();
    const RawGrid grid = MakeGrid(in, s);
    const int tiles = grid.tilesX * grid.tilesZ;
    // The fewest bits that can number every tile. 625 tiles need 10 bits, which leaves 12 of the
    // 22 for polygons, or 4096 per tile.
    int tileBits = 0;
    while ((1 << tileBits) < tiles)
        ++tileBits;

    // Owned from the start, so each early return frees whatever has been allocated.
    auto raw = std::make_unique<RawNavMesh>();
    raw->mesh = dtAllocNavMesh();
    raw->query = dtAllocNavMeshQuery();
    if (!raw->mesh || !raw->query) return nullptr;
    dtNavMeshParams params{};
    std::copy(grid.bmin, grid.bmin + 3, params.orig);
    params.tileWidth = params.tileHeight = grid.tileWorld;
    params.maxTiles = tiles;
    params.maxPolys = 1 << (kPolyRefBits - tileBits);
    if (dtStatusFailed(raw->mesh->init(&params)) || dtStatusFailed(raw->query->init(raw->mesh, kMaxSearchNodes)))
        return nullptr;

    // Sized before any thread starts and never resized while they run; each index is written by
    // one thread, so the slots need no lock.
    std::vector<RawTile> built(static_cast<size_t>(tiles));
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared counter hands out each index once, so a thread with quick tiles simply takes
        // more. In a grid 25 wide, index 52 is tile x 2, z 2.
        for (int i = next++; i < tiles; i = next++)
            built[size_t(i)] = BuildRawTile(in, grid, s, i % grid.tilesX, i / grid.tilesX);
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 4 threads start 3 more, and 1 starts
    // none. There are never more threads than tiles.
    for (int t = 1; t < std::min(threads, tiles); ++t)
        pool.emplace_back(work);
    work();
    // The results may be read only after the join, and the threads use this function's locals by
    // reference.
    for (std::thread& t : pool)
        t.join();
    bool ok = true;
    // Adding stays on one thread and in index order, so the mesh's layout does not depend on which
    // thread finished first.
    for (RawTile& tile : built) {
        ok = ok && !tile.failed;
        // On success the mesh owns the data and frees it itself. After the first failure nothing
        // more is added, and the line below frees that tile's data and the data of all later ones.
        if (ok && tile.data && dtStatusFailed(raw->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
            ok = false;
        if (!ok) dtFree(tile.data);
    }
    if (!ok) return nullptr;
    return raw;
}

// Baked on first use and shared by the query benchmarks. A failed bake throws instead of handing
// out null.
const RawNavMesh& RawMap() {
    static const std::unique_ptr<RawNavMesh> mesh = [] {
        auto made = RawBake(RawMapInput(), OurBakeThreads());
        if (!made) throw std::runtime_error("raw bake failed");
        return made;
    }();
    return *mesh;
}

dtQueryFilter WalkableFilter() {
    dtQueryFilter filter;
    // Matched against the flags that BuildRawTile gives each polygon: only those with the lowest
    // bit set can be searched.
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    return filter;
}

// The search box our engine matches path ends in: twice the agent radius across (at least two cells), the agent
// height up and down.
Vector3 PathExtents() {
    const engine::NavMeshBuildSettings s = MapSettings();
    // Detour reads these as half extents, so the box reaches this far to each side. A radius of
    // 0.5 with 0.3 cells gives 1.0; the cell term wins only when the radius is smaller than a
    // cell.
    const float across = std::max(2.0f * s.agentRadius, 2.0f * s.cellSize);
    return {across, s.agentHeight, across};
}

// A path's corners between the nearest polygons to both ends, as our engine plans it; 0 when there is none.
int RawPath(const RawNavMesh& raw, const dtQueryFilter& filter, const Vector3& from, const Vector3& to) {
    const Vector3 extents = PathExtents();
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start(0.0f), end(0.0f);
    // Moves the end onto the mesh and leaves the reference at 0 when no polygon lies in the box.
    // Passing the address of x relies on x, y and z lying one after another.
    raw.query->findNearestPoly(&from.x, &extents.x, &filter, &startRef, &start.x);
    raw.query->findNearestPoly(&to.x, &extents.x, &filter, &endRef, &end.x);
    if (!startRef || !endRef) return 0;
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    if (dtStatusFailed(
            raw.query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &polyCount, kMaxPathPolys)) ||
        polyCount == 0)
        return 0;
    // When the end cannot be reached, Detour still succeeds with a path to the nearest polygon it
    // got to. The end is pulled onto that polygon, so a partial path counts as found.
    if (polys[polyCount - 1] != endRef) raw.query->closestPointOnPoly(polys[polyCount - 1], &end.x, &end.x, nullptr);
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(raw.query->findStraightPath(&start.x, &end.x, polys, polyCount, corners, nullptr, nullptr,
                                                   &cornerCount, kMaxCorners)))
        return 0;
    // A start and end at the same spot collapse into one corner, which is counted as a two-corner
    // path: 0 stays 0, 1 becomes 2, 5 stays 5. RawSamples relies on this when it takes 2 for
    // straight.
    return std::max(cornerCount, cornerCount > 0 ? 2 : 0);
}

QueryTally RawPaths() {
    const RawNavMesh& raw = RawMap();
    const dtQueryFilter filter = WalkableFilter();
    QueryTally tally;
    for (const auto& [from, to] : QueryPairs())
        if (const int corners = RawPath(raw, filter, from, to)) {
            ++tally.found;
            tally.corners += size_t(corners);
        }
    return tally;
}

QueryTally RawSamples() {
    const RawNavMesh& raw = RawMap();
    const dtQueryFilter filter = WalkableFilter();
    const Vector3 extents(kSampleDistance);
    QueryTally tally;
    for (const auto& pair : QueryPairs()) {
        dtPolyRef ref = 0;
        Vector3 onMesh(0.0f);
        raw.query->findNearestPoly(&pair.first.x, &extents.x, &filter, &ref, &onMesh.x);
        // The search box reaches 2 along each axis, so a hit near its corner can be almost 3.5
        // away; this cuts the box down to a sphere.
        if (!ref || engine::Vec3::Distance(onMesh, pair.first) > kSampleDistance) continue;
        // The path starts from the point on the mesh, but the target is derived from the pair's
        // original start.
        if (const int corners = RawPath(raw, filter, onMesh, ShortTarget(pair))) {
            ++tally.found;
            // Two corners are just the start and the end, with no turn between them.
            if (corners == 2) ++tally.straight;
        }
    }
    return tally;
}

// Both sides must have answered alike, or the figures would not compare like with like.
bool Alike(benchmark::State& state, const QueryTally& ours, const QueryTally& raw) {
    // Set before the check, so that a rejected run still shows both numbers.
    state.counters["found"] = raw.found;
    state.counters["ours_found"] = ours.found;
    // One query in a hundred may differ, which is 10 of 1000: 400 against 410 passes, 400 against
    // 411 does not.
    if (std::abs(ours.found - raw.found) <= kQueries / 100) return true;
    state.SkipWithError("raw and ours found different numbers of paths");
    return false;
}

void BM_NavRawBakeBattleMap(benchmark::State& state) {
    const RawInput& input = RawMapInput();
    const int threads = state.range(0) == 0 ? OurBakeThreads() : int(state.range(0));
    int polygons = 0;
    for (auto _ : state) {
        // Declared inside the loop, so freeing the mesh is part of the measured time.
        auto raw = RawBake(input, threads);
        benchmark::DoNotOptimize(raw);
        // A failed bake counts as no polygons, so the comparison after the loop reports it as long
        // as our mesh has some.
        polygons = raw ? raw->PolygonCount() : 0;
        state.counters["tiles"] = raw ? raw->TileCount() : 0;
    }
    // Fetched after the loop, so that our own bake cannot fall into the raw timing. With 2000
    // polygons here, the raw mesh may have 1800 to 2200.
    const int ours = Map().PolygonCount();
    state.counters["threads"] = threads;
    state.counters["polygons"] = polygons;
    state.counters["ours_polygons"] = ours;
    // Meshes of the same order: within a tenth of each other.
    if (std::abs(polygons - ours) * 10 > ours) state.SkipWithError("raw and ours baked meshes far apart");
}

void BM_NavRawThousandPathQueries(benchmark::State& state) {
    // Called for their first-use cost: the raw bake in RawMap must be done before the timing
    // starts.
    QueryPairs();
    RawMap();
    QueryTally tally;
    for (auto _ : state) {
        // Replaced on each pass, not summed, so it can be compared with a single pass of ours.
        tally = RawPaths();
        benchmark::DoNotOptimize(tally);
    }
    const QueryTally ours = OurPaths();
    if (!Alike(state, ours, tally)) return;
    state.counters["corners"] = double(tally.corners);
    state.counters["ours_corners"] = double(ours.corners);
    // Counts every query, including those that found no path.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQueries);
}

void BM_NavRawThousandSamplesAndStraightnessChecks(benchmark::State& state) {
    QueryPairs();
    RawMap();
    QueryTally tally;
    for (auto _ : state) {
        tally = RawSamples();
        benchmark::DoNotOptimize(tally);
    }
    const QueryTally ours = OurSamples();
    if (!Alike(state, ours, tally)) return;
    // Reported side by side only; Alike compares just the number of paths found.
    state.counters["straight"] = tally.straight;
    state.counters["ours_straight"] = ours.straight;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQueries);
}

// 1: one thread; 0: as many as ours uses. Wall time, as the threaded bake's work is not on the main thread.
BENCHMARK(BM_NavRawBakeBattleMap)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(0)->UseRealTime();
// The queries run on the calling thread alone, so the default CPU time serves here, and the
// library picks the iteration count.
BENCHMARK(BM_NavRawThousandPathQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavRawThousandSamplesAndStraightnessChecks)->Unit(benchmark::kMillisecond);

}  // namespace
