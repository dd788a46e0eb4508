// The choices of one OBJ or vertex-cache export, as the export dialog gives
// them: a plain value passed by the callers to the exporters.
#pragma once

#include "Files/Mesh/MeshAxes.h"

namespace Tandrel {

struct MeshExportOptions {
    // Multiplies every written position (the dialog's percentage / 100).
    float m_Scale = 1.0f;
    // Seam vertices of the garment are joined in its faces.
    bool m_Weld = false;
    // The garment's texture coordinates are its flat layout in the unit
    // square.
    bool m_UnifiedTexCoords = false;
    // Garment triangles the weld leaves with fewer than three vertices are
    // left out.
    bool m_RemoveCollapsed = false;
    MeshAxes m_Axes;
    // Extra map lines of the material file (Material::WriteMtl).
    bool m_SpecularMapsFromTextures = false;
    bool m_OpacityMapsFromAlpha = false;
    bool m_BumpMaps = false;
    // Maya cache and MDD: multiplies the written frame times.
    float m_TimeScale = 1.0f;
    // Maya cache: the vertices in the order the garment's faces first use
    // them instead of index order.
    bool m_FaceOrder = false;
};

} // namespace Tandrel
