// The readers of the three vertex caches the exports write: the Maya cache
// (a big-endian chunk file with an XML description beside it), ".pc2"
// (little-endian) and ".mdd" (big-endian). Each reads the frames of one file
// with the import's conversion applied and reports damage itself; the scene
// graph turns the frames into an animation of the target mesh.
//
// Every count a file gives (vertices, frames, samples, name lengths) is
// checked against what is left of the file before anything is allocated; a
// value that is not finite refuses the file.
#pragma once

#include "Common/Vector.h"
#include "Files/Mesh/MeshAxes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

struct VertexCacheImport {
    // Multiplies every position after the axis conversion.
    float m_Scale = 1.0f;
    MeshAxes m_Axes;
    // Maya cache and ".mdd": multiplies the frame times.
    float m_TimeScale = 1.0f;
    // ".pc2": frames per second of its frame numbers.
    float m_FrameRate = 30.0f;
    // Frames of another vertex count stop the reading without a message (the
    // target does not fit); -1 takes any count.
    int64_t m_VertexCount = -1;
};

struct VertexCacheFrames {
    // One converted position list per frame, all of one vertex count.
    std::vector<std::vector<vec3>> m_Frames;
    // Maya cache and ".mdd": the time of each frame (seconds).
    std::vector<float> m_Times;
    // ".pc2": frame i is at m_StartTime + i x m_TimeStep (seconds).
    float m_StartTime = 0.0f;
    float m_TimeStep = 0.0f;
};

struct VertexCacheResult {
    // The file could be opened: the import is recorded either way.
    bool m_Opened = false;
    // Frames were read, all of the asked vertex count.
    bool m_Read = false;
};

// path is the chunk file; the description is the file beside it with the
// suffix "xml". Without a usable description the header's times give the
// range. Frames from the start frame to the end frame are read, both
// included, up to the end of the file.
VertexCacheResult ReadMayaCache(const QString& path, const VertexCacheImport& settings, VertexCacheFrames& frames);
// A last sample cut short is dropped.
VertexCacheResult ReadPointCache2(const QString& path, const VertexCacheImport& settings, VertexCacheFrames& frames);
// z is stored negated and read back so.
VertexCacheResult ReadMdd(const QString& path, const VertexCacheImport& settings, VertexCacheFrames& frames);

} // namespace Tandrel
