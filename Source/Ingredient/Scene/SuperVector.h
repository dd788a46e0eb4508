// The base of every list of scene objects: an ordered vector of object
// pointers with an owning flag. An owning list deletes its objects when it
// is cleared, when a slot is erased and when it is destroyed; the same
// pointer may sit in one owning list and any number of non-owning ones.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tandrel {

template <typename Ptr> class SuperVector {
    static_assert(std::is_pointer_v<Ptr>, "SuperVector holds object pointers");

public:
    using value_type = Ptr;
    using iterator = typename std::vector<Ptr>::iterator;
    using const_iterator = typename std::vector<Ptr>::const_iterator;

    explicit SuperVector(bool owns = false)
        : m_Owns(owns)
    {
    }

    // A copy holds the same references and never owns them: only one list
    // may delete an object.
    SuperVector(const SuperVector& other)
        : m_Items(other.m_Items)
        , m_Owns(false)
    {
    }
    SuperVector& operator=(const SuperVector& other)
    {
        if (this != &other)
            m_Items = other.m_Items;
        return *this;
    }
    SuperVector(SuperVector&& other) noexcept
        : m_Items(std::move(other.m_Items))
        , m_Owns(other.m_Owns)
    {
        other.m_Items.clear();
    }
    SuperVector& operator=(SuperVector&& other) noexcept
    {
        if (this != &other) {
            DeleteOwned();
            m_Items = std::move(other.m_Items);
            m_Owns = other.m_Owns;
            other.m_Items.clear();
        }
        return *this;
    }

    virtual ~SuperVector() { DeleteOwned(); }

    bool Owns() const { return m_Owns; }
    void SetOwns(bool owns) { m_Owns = owns; }

    // The swap-style undo records' list operations. A view holds the other
    // list's objects in order with its owning flag; what this list held is
    // let go, never deleted. An exchange makes two lists change places
    // whole. Neither creates nor deletes an object.
    void AssignViewOf(const SuperVector& other)
    {
        if (this == &other)
            return;
        m_Items = other.m_Items;
        m_Owns = other.m_Owns;
    }
    void ExchangeItemsWith(SuperVector& other)
    {
        std::swap(m_Items, other.m_Items);
        std::swap(m_Owns, other.m_Owns);
    }

    // Deletes every non-null object when asked to or when the list owns
    // them (in list order), then empties the list.
    void Clear(bool deleteElements = false)
    {
        if (deleteElements || m_Owns) {
            for (Ptr& item : m_Items) {
                delete item;
                item = nullptr;
            }
        }
        m_Items.clear();
    }

    // Removes the slot at index, deleting its object when the list owns it.
    void EraseAt(std::size_t index)
    {
        if (m_Owns && m_Items[index])
            delete m_Items[index];
        m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Removes the first slot holding the pointer, deleting the object when
    // the list owns it; a pointer not in the list changes nothing.
    void Erase(Ptr item)
    {
        const auto it = std::find(m_Items.begin(), m_Items.end(), item);
        if (it == m_Items.end())
            return;
        if (m_Owns && *it)
            delete *it;
        m_Items.erase(it);
    }

    // Slot removal that never deletes.
    void RemoveAt(std::size_t index) { m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(index)); }
    bool Remove(Ptr item)
    {
        const auto it = std::find(m_Items.begin(), m_Items.end(), item);
        if (it == m_Items.end())
            return false;
        m_Items.erase(it);
        return true;
    }

    void PushBack(Ptr item) { m_Items.push_back(item); }
    void Insert(std::size_t index, Ptr item)
    {
        m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(index), item);
    }

    // Index of the first slot holding the pointer, or -1.
    int IndexOf(Ptr item) const
    {
        const auto it = std::find(m_Items.begin(), m_Items.end(), item);
        return it == m_Items.end() ? -1 : static_cast<int>(it - m_Items.begin());
    }
    bool Contains(Ptr item) const { return IndexOf(item) >= 0; }

    std::size_t Size() const { return m_Items.size(); }
    int Count() const { return static_cast<int>(m_Items.size()); }
    bool IsEmpty() const { return m_Items.empty(); }
    void Reserve(std::size_t n) { m_Items.reserve(n); }

    Ptr& operator[](std::size_t index) { return m_Items[index]; }
    Ptr operator[](std::size_t index) const { return m_Items[index]; }
    Ptr Front() const { return m_Items.front(); }
    Ptr Back() const { return m_Items.back(); }

    iterator begin() { return m_Items.begin(); }
    iterator end() { return m_Items.end(); }
    const_iterator begin() const { return m_Items.begin(); }
    const_iterator end() const { return m_Items.end(); }

    std::vector<Ptr>& Items() { return m_Items; }
    const std::vector<Ptr>& Items() const { return m_Items; }

private:
    void DeleteOwned()
    {
        if (!m_Owns)
            return;
        for (Ptr& item : m_Items) {
            delete item;
            item = nullptr;
        }
        m_Items.clear();
    }

    std::vector<Ptr> m_Items;
    bool m_Owns;
};

// Lists of points, lines and seam lines; the selection helpers live in the
// list classes themselves.
template <typename Ptr> class SelectionVector : public SuperVector<Ptr> {
public:
    explicit SelectionVector(bool owns = false)
        : SuperVector<Ptr>(owns)
    {
    }
};

} // namespace Tandrel
