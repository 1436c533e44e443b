/*
 * Bakes a tiled Detour navigation mesh, answers queries on it and recuts tiles when carving
 * volumes change. Bake builds the tiles on several threads and adds them on the calling thread.
 * Most queries first snap their start to the nearest polygon the area mask allows, then let Detour
 * work from that polygon. Carving has two halves: BeginCarving starts workers that fill private
 * slots, and FinishCarving joins them, swaps the tiles and raises the revision. Until
 * FinishCarving runs, queries see the old tiles, and builder_ and carved_ must stay unchanged
 * because the workers read them.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/nav/NavArea.h"
#include "engine/nav/NavTileBuilder.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <set>
#include <thread>
#include <utility>

namespace engine {

namespace {

constexpr int kMaxSearchNodes = 65535;
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;
constexpr int kMaxMoveVisited = 16;
constexpr int kSpanHeightLimit = (1 << 13) - 1;  // vertical voxels a span can address
constexpr int kPolyRefBits = 22;                 // tile and polygon bits of a 32-bit reference, salt excluded
// Leaves at most 12 of the 22 bits for tiles, so a map can have up to 4096 tiles, with room for at
// least 1024 polygons in each.
constexpr int kMinPolyBits = 10;
constexpr int kMaxBakeThreads = 8;

// Detour takes a point as three floats in a row, so Vector3 must keep x, y and z adjacent and in
// that order.
const float* F(const Vector3& v) {
    return &v.x;
}
float* F(Vector3& v) {
    return &v.x;
}

// Uses the low 16 bits of the mask as Detour include flags: mask 5 admits areas 1 and 3, and
// AllAreas becomes 0xffff. This relies on polygon flags numbered like NavArea::MaskOf.
dtQueryFilter FilterFor(int32_t areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

// The smallest number of bits that can number count items: 1 gives 0, 5 gives 3, 8 gives 3.
int BitsFor(unsigned int count) {
    int bits = 0;
    while ((1u << bits) < count)
        ++bits;
    return bits;
}

// The polygon whose surface is nearest to a point (straight-line distance), among those in a search box.
class NearestPolygon : public dtPolyQuery {
public:
    NearestPolygon(const dtNavMeshQuery& query, const Vector3& point) : query_(query), point_(point) {}
    // Detour may call this several times for one search, so the best result is kept in members
    // across calls. On equal distances the polygon seen first stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vector3 closest;
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], F(point_), F(closest), &over))) continue;
            const float d = Vec3::SqrMagnitude(closest - point_);
            if (d < bestDistance) {
                bestDistance = d;
                best = refs[i];
                bestPoint = closest;
            }
        }
    }
    // 0 is Detour's null reference and means that nothing was found.
    dtPolyRef best = 0;
    Vector3 bestPoint{0.0f};
    float bestDistance = FLT_MAX;

private:
    const dtNavMeshQuery& query_;
    Vector3 point_;
};

}  // namespace

struct NavMeshData::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // The query points into the mesh, so it goes first. Both calls accept null, which covers a
    // failed allocation in Bake.
    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Returns 0 and leaves onMesh untouched when no polygon the filter admits lies in the box.
    dtPolyRef Nearest(const Vector3& point, const Vector3& halfExtents, const dtQueryFilter& filter,
                      Vector3& onMesh) const {
        NearestPolygon nearest(*query, point);
        query->queryPolygons(F(point), F(halfExtents), &filter, &nearest);
        if (nearest.best) onMesh = nearest.bestPoint;
        return nearest.best;
    }
    int32_t MaskOf(dtPolyRef ref) const {
        unsigned char area = 0;
        return dtStatusSucceed(mesh->getPolyArea(ref, &area)) ? NavArea::MaskOf(area) : 0;
    }
};

// Tiles being built for a carving: each worker takes the next tile, builds it alone and leaves the result in its
// slot; only the main thread touches the mesh.
struct NavMeshData::PendingCarving {
    struct Tile {
        int x = 0, z = 0;
        NavTileData data;
        std::string error;
        bool built = false;
        // Set by the builder; FinishCarving then leaves the tile already in the mesh alone.
        bool sameAsLast = false;
    };
    std::vector<Tile> tiles;
    std::atomic<int> next{0};
    std::vector<std::thread> workers;

    // The atomic counter hands each index to one worker, so slots need no lock. Each worker runs
    // one index past the end to stop. The tiles vector must not be resized meanwhile.
    void Work(const NavTileBuilder& builder, const std::vector<NavVolume>& carved) {
        for (int i = next++; i < static_cast<int>(tiles.size()); i = next++) {
            Tile& t = tiles[static_cast<size_t>(i)];
            t.built = builder.Build(t.x, t.z, carved, t.data, t.error, true, &t.sameAsLast);
        }
    }
    // After the join the workers' results may be read. Clearing the list makes a second call, such
    // as the destructor's after FinishCarving, do nothing.
    void Join() {
        for (std::thread& w : workers)
            w.join();
        workers.clear();
    }
    ~PendingCarving() { Join(); }
};

int NavMeshData::DefaultThreads() {
    // The cores this process may run on (a run pinned to one core gets one thread), not all the machine has.
    cpu_set_t allowed;
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                          : int(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    return std::clamp(cores, 1, kMaxBakeThreads);
}

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() {
    // The workers read the builder and the volumes: they end before those go.
    pending_.reset();
}

// Checks the settings and geometry, sizes the Detour mesh to the builder's tile grid, voxelises
// all tiles in parallel, then adds them one by one. A failure returns null with the reason in
// error, if given, and whatever was built is freed with data.
std::shared_ptr<NavMeshData> NavMeshData::Bake(const NavMeshBuildSettings& settings, NavMeshGeometry geometry,
                                               std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::shared_ptr<NavMeshData>();
    };
    const NavMeshBuildSettings& s = settings;
    // Written as negated comparisons so that a NaN setting is refused too.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentRadius >= 0.0f) ||
        !(s.agentClimb >= 0.0f) || !(s.agentSlope >= 0.0f && s.agentSlope < 90.0f) || s.tileSize < 16 ||
        s.tileSize > 4096 || !(s.minRegionArea >= 0.0f))
        return fail("unusable bake settings");
    if (geometry.Empty()) return fail("no geometry to bake");
    const bool anyWalkable = std::any_of(geometry.Areas().begin(), geometry.Areas().end(),
                                         [](uint8_t a) { return a != NavArea::NotWalkable; });
    if (!anyWalkable) return fail("no walkable geometry");
    if (std::any_of(geometry.Areas().begin(), geometry.Areas().end(), [](uint8_t a) { return a > NavArea::MaxArea; }))
        return fail("an area above " + std::to_string(NavArea::MaxArea));
    // Agent height is added on top of the geometry's own range. With a cell height of 0.1 the sum
    // must stay below about 819 m.
    const float heightRange = geometry.BoundsMax().y - geometry.BoundsMin().y + s.agentHeight;
    if (heightRange / s.cellHeight >= float(kSpanHeightLimit)) return fail("the map is too tall for the cell height");

    std::shared_ptr<NavMeshData> data(new NavMeshData());
    data->builder_ = std::make_unique<NavTileBuilder>(settings, std::move(geometry));
    const NavTileBuilder& builder = *data->builder_;
    const auto tiles = unsigned(builder.TilesX()) * unsigned(builder.TilesZ());
    const int tileBits = BitsFor(tiles);
    if (kPolyRefBits - tileBits < kMinPolyBits) return fail("the map has too many tiles; use a larger tile size");

    data->detour_ = std::make_unique<Detour>();
    Detour& dt = *data->detour_;
    dt.mesh = dtAllocNavMesh();
    dt.query = dtAllocNavMeshQuery();
    if (!dt.mesh || !dt.query) return fail("out of memory");
    dtNavMeshParams params{};
    const Vector3 origin = builder.Origin();
    std::copy(F(origin), F(origin) + 3, params.orig);
    params.tileWidth = params.tileHeight = builder.TileWorldSize();
    params.maxTiles = int(tiles);
    // Bits not needed for tile numbers go to polygons: 100 tiles take 7 bits, which leaves 15, or
    // 32768 polygons per tile.
    params.maxPolys = 1 << (kPolyRefBits - tileBits);
    if (dtStatusFailed(dt.mesh->init(&params)) || dtStatusFailed(dt.query->init(dt.mesh, kMaxSearchNodes)))
        return fail("out of memory");

    // Tiles are independent until they join the mesh: voxelise them side by side, then add them in order.
    const int tileCount = static_cast<int>(tiles);
    std::vector<NavTileData> built(tiles);
    std::vector<std::string> errors(tiles);
    std::atomic<int> next{0};
    auto work = [&] {
        // Tiles are numbered row by row: with 4 tiles across, index 6 is x 2, z 1.
        for (int i = next++; i < tileCount; i = next++) {
            const auto at = static_cast<size_t>(i);
            // Build can fail without giving a reason; the stand-by text keeps the failure from
            // being taken for success in the loop below.
            if (!builder.Build(i % builder.TilesX(), i / builder.TilesX(), {}, built[at], errors[at]) &&
                errors[at].empty())
                errors[at] = "a tile failed to build";
        }
    };
    const int threads = std::min(DefaultThreads(), tileCount);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    std::string why;
    // Going by index makes the order of tiles in the mesh, and which error is reported,
    // independent of thread timing.
    for (int i = 0; i < tileCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (!errors[at].empty()) return fail(errors[at]);
        if (!data->AddTile(i % builder.TilesX(), i / builder.TilesX(), built[at], why)) return fail(why);
    }
    if (data->PolygonCount() == 0) return fail("nothing walkable is left after the bake");
    return data;
}

// A tile without data has nothing walkable in it and counts as success. If Detour refuses the
// tile, tile.data still owns the memory; it is released only once the mesh has taken over.
bool NavMeshData::AddTile(int tx, int tz, NavTileData& tile, std::string& error) {
    if (!tile.data) return true;
    if (dtStatusFailed(detour_->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        error = "could not add tile " + std::to_string(tx) + ", " + std::to_string(tz);
        return false;
    }
    tile.data.release();  // the mesh owns it now
    return true;
}

const NavMeshBuildSettings& NavMeshData::Settings() const {
    return builder_->Settings();
}

// Half sizes of the box in which a point is snapped to the mesh. With agent radius 0.5, height 2
// and cell size 0.25 it reaches 1 m sideways and 2 m up and down.
Vector3 NavMeshData::QueryExtents() const {
    const NavMeshBuildSettings& s = Settings();
    const float across = std::max(2.0f * s.agentRadius, 2.0f * s.cellSize);
    return {across, s.agentHeight, across};
}

int NavMeshData::TileCount() const {
    int count = 0;
    const dtNavMesh& mesh = *detour_->mesh;
    // getMaxTiles counts slots, not tiles; an empty slot has no header.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile->header) ++count;
    return count;
}

int NavMeshData::PolygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *detour_->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile->header) count += tile->header->polyCount;
    return count;
}

bool NavMeshData::SamplePosition(const Vector3& point, float maxDistance, int32_t areaMask, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Refuses NaN as well as negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    Vector3 onMesh;
    const dtPolyRef ref = detour_->Nearest(point, Vector3(maxDistance), filter, onMesh);
    if (!ref) return false;
    const float distance = Vec3::Distance(point, onMesh);
    // The box reaches farther at its corners than maxDistance: with 1, a point 0.9 away on both
    // ground axes is 1.27 away and is rejected. Since the nearest polygon was taken, no other one
    // could be in reach.
    if (distance > maxDistance) return false;
    hit.position = onMesh;
    hit.distance = distance;
    hit.mask = detour_->MaskOf(ref);
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through it to get the corners. The path is cleared first, so a failure leaves it without
// corners.
bool NavMeshData::CalculatePath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    const dtQueryFilter filter = FilterFor(areaMask);
    Vector3 start, end;
    const dtPolyRef startRef = detour_->Nearest(from, QueryExtents(), filter, start);
    const dtPolyRef endRef = detour_->Nearest(to, QueryExtents(), filter, end);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status =
        detour_->query->findPath(startRef, endRef, F(start), F(end), &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // When the target cannot be reached, Detour still succeeds with a chain that ends as near to
    // it as the search got. The end then moves onto the last polygon, so the corners stay on the
    // mesh.
    const bool partial = polys[polyCount - 1] != endRef;
    if (partial) detour_->query->closestPointOnPoly(polys[polyCount - 1], F(end), F(end), nullptr);

    Vector3 corners[kMaxCorners];
    int cornerCount = 0;
    // Detour writes the corners as one run of floats, which needs Vector3 to have no padding.
    if (dtStatusFailed(detour_->query->findStraightPath(F(start), F(end), polys, polyCount, F(corners[0]), nullptr,
                                                        nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners_.assign(corners, corners + cornerCount);
    // A start and end on the same spot still make a path of two corners.
    if (path.corners_.size() == 1) path.corners_.push_back(end);
    path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Returns true when the way is blocked, and also when the start is off the mesh or the cast fails;
// the hit then lies at the start with distance 0.
bool NavMeshData::Raycast(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    const dtQueryFilter filter = FilterFor(areaMask);
    Vector3 start;
    const dtPolyRef startRef = detour_->Nearest(from, QueryExtents(), filter, start);
    if (!startRef) {
        hit.position = from;
        hit.hit = true;
        return true;
    }
    float t = 0.0f;
    Vector3 normal(0.0f);
    dtPolyRef visited[kMaxPathPolys];
    int visitedCount = 0;
    if (dtStatusFailed(detour_->query->raycast(startRef, F(start), F(to), &filter, &t, F(normal), visited,
                                               &visitedCount, kMaxPathPolys)) ||
        visitedCount == 0) {
        hit.position = start;
        hit.hit = true;
        return true;
    }
    // Detour leaves t at FLT_MAX when the ray gets to its end; otherwise t is the fraction
    // covered. From x 0 to x 10, a t of 0.3 stops at x 3.
    const bool blocked = t != FLT_MAX;
    Vector3 stop = blocked ? start + (to - start) * t : to;
    const dtPolyRef last = visited[visitedCount - 1];
    // The ray is cast across the ground plane, so the height at the stop is taken from the last
    // polygon crossed.
    float height = stop.y;
    if (dtStatusSucceed(detour_->query->getPolyHeight(last, F(stop), &height))) stop.y = height;
    hit.position = stop;
    hit.normal = blocked ? normal : Vector3(0.0f);
    hit.distance = Vec3::Distance(start, stop);
    hit.mask = detour_->MaskOf(last);
    hit.hit = blocked;
    return blocked;
}

bool NavMeshData::IsOnMesh(const Vector3& point, int32_t areaMask) const {
    const dtQueryFilter filter = FilterFor(areaMask);
    const float height = Settings().agentHeight;
    // Nearly a vertical line: only polygons above or below the point matter, not ones beside it.
    // The over test then drops those whose box matches but whose outline does not contain the
    // point.
    const Vector3 extents(0.01f, height, 0.01f);
    dtPolyRef refs[64];
    int count = 0;
    detour_->query->queryPolygons(F(point), F(extents), &filter, refs, &count, 64);
    for (int i = 0; i < count; ++i) {
        Vector3 closest;
        bool over = false;
        if (dtStatusSucceed(detour_->query->closestPointOnPoly(refs[i], F(point), F(closest), &over)) && over &&
            std::fabs(closest.y - point.y) <= height)
            return true;
    }
    return false;
}

// Walks from polygon to polygon toward the target and slides along walls it meets. Returns from
// unchanged when no polygon is near it, and the snapped start when the move fails.
Vector3 NavMeshData::MoveAlongSurface(const Vector3& from, const Vector3& to, int32_t areaMask) const {
    const dtQueryFilter filter = FilterFor(areaMask);
    Vector3 start;
    const dtPolyRef startRef = detour_->Nearest(from, QueryExtents(), filter, start);
    if (!startRef) return from;
    Vector3 result = start;
    dtPolyRef visited[kMaxMoveVisited];
    int visitedCount = 0;
    if (dtStatusFailed(detour_->query->moveAlongSurface(startRef, F(start), F(to), &filter, F(result), visited,
                                                        &visitedCount, kMaxMoveVisited)) ||
        visitedCount == 0)
        return start;
    // moveAlongSurface does not follow the height of the surface, so it is read from the polygon
    // where the move ended.
    float height = result.y;
    if (dtStatusSucceed(detour_->query->getPolyHeight(visited[visitedCount - 1], F(result), &height)))
        result.y = height;
    return result;
}

bool NavMeshData::SetCarving(std::vector<NavVolume> volumes, int threads) {
    if (threads <= 0) threads = DefaultThreads();
    const bool before = BeginCarving(std::move(volumes), threads);
    // FinishCarving stands first so that it runs even when BeginCarving returned false.
    return FinishCarving() && before;
}

// Starts rebuilding and returns without waiting. The result tells whether the carving finished
// here, if one was pending, succeeded; the new one reports through FinishCarving.
bool NavMeshData::BeginCarving(std::vector<NavVolume> volumes, int threads) {
    // Has to come before carved_ is replaced, since running workers read it.
    const bool ok = FinishCarving();
    // Only tiles under volumes that came or went are rebuilt.
    std::set<std::pair<int, int>> dirty;
    auto touch = [&](const NavVolume& v) {
        int x0, z0, x1, z1;
        // False means the volume touches no tile of the grid.
        if (!builder_->TilesTouching(v.boundsMin, v.boundsMax, x0, z0, x1, z1)) return;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                dirty.emplace(x, z);
    };
    auto contains = [](const std::vector<NavVolume>& list, const NavVolume& v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    // Going from volumes A and B to B and C touches the tiles under A and under C; a tile under B
    // alone stays as it is.
    for (const NavVolume& v : carved_)
        if (!contains(volumes, v)) touch(v);
    for (const NavVolume& v : volumes)
        if (!contains(carved_, v)) touch(v);
    carved_ = std::move(volumes);
    if (dirty.empty()) return ok;

    pending_ = std::make_unique<PendingCarving>();
    PendingCarving& p = *pending_;
    // Sized before any worker starts, because workers hold references into the vector.
    p.tiles.resize(dirty.size());
    size_t i = 0;
    for (const auto& [x, z] : dirty) {
        p.tiles[i].x = x;
        p.tiles[i].z = z;
        ++i;
    }
    const int workers = std::clamp(threads, 1, static_cast<int>(p.tiles.size()));
    // p refers to the heap object, which stays in place when FinishCarving moves the pointer out
    // of pending_.
    for (int t = 0; t < workers; ++t)
        p.workers.emplace_back([this, &p] { p.Work(*builder_, carved_); });
    return ok;
}

// Does nothing and returns true when no carving is pending, so it can be called at any time from
// the thread that owns the mesh.
bool NavMeshData::FinishCarving() {
    if (!pending_) return true;
    std::unique_ptr<PendingCarving> p = std::move(pending_);
    p->Join();
    bool ok = true;
    for (PendingCarving::Tile& t : p->tiles) {
        if (t.sameAsLast) continue;
        // The old tile has to go first, because Detour refuses a second tile at the same place and
        // layer.
        if (dtTileRef old = detour_->mesh->getTileRefAt(t.x, t.z, 0)) detour_->mesh->removeTile(old, nullptr, nullptr);
        // ok stands last so that an earlier failure does not keep later tiles from being added.
        ok = t.built && AddTile(t.x, t.z, t.data, t.error) && ok;
    }
    // NavAgent::Sync compares this number and plans again when it differs. It rises even if every
    // tile came out the same.
    ++revision_;
    return ok;
}

}  // namespace engine
