/*
 * Fits a box to a mesh's vertices, growing from the first one so that the origin is not drawn in.
 */
#include "engine/render/RenderMesh.h"

namespace engine {

void RenderMesh::LocalBox(Vector3& min, Vector3& max) const {
    if (geometry.vertices.empty()) {
        min = max = Vector3(0);
        return;
    }
    min = max = geometry.vertices.front();
    for (const Vector3& v : geometry.vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

}  // namespace engine
