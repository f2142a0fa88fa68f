// The unit meshes of the renderer's primitive shapes, built once on the CPU.
//
// A Renderer's size is the shape's full extent along its local axes. Solids
// (cube, sphere, cylinder, capsule, cone, wedge) stand on the object's origin: their bottom
// is at local y = 0, so an object placed on the ground at y = 0 sits on it.
// Flat shapes are centred on the origin: a plane lies in x-z facing up, a quad
// in x-y facing -z (towards a camera in front of it) and is seen from both sides.
//
// Unit meshes span 1 along each sized axis and are scaled per object when drawn.
// The capsule is the exception: it is a sphere cut at its equator, and each
// vertex carries `stretch` (+1 top half, -1 bottom half) so the drawing shader
// can pull the halves apart to the object's height while keeping them round.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Renderer.h"

namespace client {

struct MeshVertex {
    float position[3];
    float normal[3];
    float stretch;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from outside
};

// Round shapes come smooth or in the game's low-poly look, which also keeps
// software GL's vertex work (done on the drawing thread) small.
enum class MeshDetail { Smooth, LowPoly };

// Empty for PrimitiveShape::None.
Mesh BuildPrimitive(engine::PrimitiveShape shape, MeshDetail detail = MeshDetail::Smooth);

}  // namespace client
