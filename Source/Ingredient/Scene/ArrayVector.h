// A list of index arrays (allocated with new[]) of the meshes. An owning
// list frees every non-null array with delete[] when it is destroyed;
// a sharing list (ShareAttributeIndices) leaves them to their owner.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tandrel {

template <typename Ptr> class ArrayVector {
    static_assert(std::is_pointer_v<Ptr>, "ArrayVector holds array pointers");

public:
    explicit ArrayVector(bool owns = true)
        : m_Owns(owns)
    {
    }
    ArrayVector(const ArrayVector&) = delete;
    ArrayVector& operator=(const ArrayVector&) = delete;
    virtual ~ArrayVector() { Clear(); }

    bool Owns() const { return m_Owns; }
    void SetOwns(bool owns) { m_Owns = owns; }

    // Frees the arrays when the list owns them, then empties it.
    void Clear()
    {
        if (m_Owns) {
            for (Ptr& array : m_Arrays) {
                delete[] array;
                array = nullptr;
            }
        }
        m_Arrays.clear();
    }

    void PushBack(Ptr array) { m_Arrays.push_back(array); }
    std::size_t Size() const { return m_Arrays.size(); }
    bool IsEmpty() const { return m_Arrays.empty(); }
    Ptr& operator[](std::size_t index) { return m_Arrays[index]; }
    Ptr operator[](std::size_t index) const { return m_Arrays[index]; }

    auto begin() { return m_Arrays.begin(); }
    auto end() { return m_Arrays.end(); }
    auto begin() const { return m_Arrays.begin(); }
    auto end() const { return m_Arrays.end(); }

private:
    std::vector<Ptr> m_Arrays;
    bool m_Owns;
};

} // namespace Tandrel
