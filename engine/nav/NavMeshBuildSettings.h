#pragma once

namespace engine {

// How a navigation mesh is baked: the one agent size it is made for (lengths in metres, the slope in degrees)
// and the voxel grid the surface is sampled on. A map's settings are content of the build.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // walkable surface keeps this far from walls and obstacles
    float agentHeight = 2.0f;    // free height above the surface
    float agentClimb = 0.4f;     // steps up to this height are walkable
    float agentSlope = 45.0f;    // steeper surfaces are not walkable
    float cellSize = 0.25f;      // horizontal voxel size
    float cellHeight = 0.1f;     // vertical voxel size
    int tileSize = 128;          // cells along a tile's side; obstacles rebuild whole tiles
    float minRegionArea = 2.0f;  // square metres; smaller isolated patches are dropped
};

}  // namespace engine
