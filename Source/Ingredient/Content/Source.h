// One vertex-attribute array of a 3D mesh (positions, normals, colours or a
// texture-coordinate set): count elements of 1 to 4 floats each. Owned by
// the shape's source list; the shape's meshes borrow its data pointer.
#pragma once

#include <cstdint>

namespace Tandrel {

class Source {
public:
    // Takes ownership of data (allocated with new[]); a count of 0 is fatal.
    Source(int components, uint32_t count, float* data);
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    virtual ~Source();

    // Forgets the array without freeing it.
    void Clear();
    // Rewrites the data as (u, v) pairs: the first two values of 3- and
    // 4-component elements, (value, 0) for 1-component ones.
    void ConvertToTexCoords();

    int GetComponents() const { return m_Components; }
    uint32_t GetCount() const { return m_Count; }
    float* GetData() const { return m_Data; }

    // Replaces the array (freeing the old one), as normal extraction does
    // when it resizes the normals; a count of 0 is fatal.
    void Reset(int components, uint32_t count, float* data);

private:
    int m_Components;
    uint32_t m_Count;
    float* m_Data;
};

} // namespace Tandrel
