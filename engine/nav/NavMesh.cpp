/*
 * Forwards static queries to the mesh NavMeshService holds at the moment of the call. Without one
 * it fills the outputs itself, so callers do not read results left from an earlier query.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshService.h"

namespace engine {

namespace {
// Null when no mesh is set. The pointer does not own the mesh, so it is used within one query and
// not kept.
const NavMeshData* CurrentMesh() {
    return NavMeshService::Get().Mesh().get();
}
}  // namespace

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, int32_t areaMask, NavMeshHit& hit) {
    if (const NavMeshData* mesh = CurrentMesh()) return mesh->SamplePosition(point, maxDistance, areaMask, hit);
    hit = NavMeshHit{};
    return false;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshPath& path) {
    if (const NavMeshData* mesh = CurrentMesh()) return mesh->CalculatePath(from, to, areaMask, path);
    path.ClearCorners();
    return false;
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, int32_t areaMask, NavMeshHit& hit) {
    if (const NavMeshData* mesh = CurrentMesh()) return mesh->Raycast(from, to, areaMask, hit);
    hit = NavMeshHit{};
    hit.position = from;
    hit.hit = true;
    return true;
}

bool NavMesh::IsOnMesh(const Vector3& point, int32_t areaMask) {
    const NavMeshData* mesh = CurrentMesh();
    return mesh && mesh->IsOnMesh(point, areaMask);
}

}  // namespace engine
