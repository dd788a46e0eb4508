// The objects one edit brought into the scene (split points and lines,
// joining lines, mirrored or added inner shapes, print textures), kept by
// the edit's undo record. While the edit is in effect they belong to the
// live owner list of their shape or pattern, so that they go with it; while
// it is undone they belong to the record, which deletes them when it is
// destroyed. Each object is thus deleted exactly once, whether the record
// or its shape goes first, and a cleared editor never leaves a shape
// pointing at a deleted object.
#pragma once

#include <vector>

namespace Tandrel {

template <typename List> class CreatedObjects {
public:
    using Ptr = typename List::value_type;

    CreatedObjects() = default;
    CreatedObjects(const CreatedObjects&) = delete;
    CreatedObjects& operator=(const CreatedObjects&) = delete;
    ~CreatedObjects()
    {
        if (m_Owners == nullptr)
            DeleteAll();
    }

    // The edit is in effect: the objects go to the owner list (made owning
    // when it is still empty). An owner list that holds objects without
    // owning them leaves them with the record. Null owners keep them here.
    void Take(const std::vector<Ptr>& objects, List* owners)
    {
        m_Objects = objects;
        m_LiveOwners = owners;
        Give();
    }
    // Undo hands them back to the record, redo to the owner list again.
    void SetInEffect(bool inEffect)
    {
        if (inEffect)
            Give();
        else
            TakeBack();
    }
    const std::vector<Ptr>& Objects() const { return m_Objects; }
    bool IsEmpty() const { return m_Objects.empty(); }
    // The record owns them at this moment.
    bool OwnedByRecord() const { return m_Owners == nullptr; }

private:
    void Give()
    {
        if (m_Owners != nullptr || m_LiveOwners == nullptr)
            return;
        if (!m_LiveOwners->Owns() && !m_LiveOwners->IsEmpty())
            return;
        m_LiveOwners->SetOwns(true);
        for (Ptr object : m_Objects)
            m_LiveOwners->PushBack(object);
        m_Owners = m_LiveOwners;
    }
    void TakeBack()
    {
        if (m_Owners == nullptr)
            return;
        for (Ptr object : m_Objects)
            m_Owners->Remove(object);
        m_Owners = nullptr;
    }
    void DeleteAll()
    {
        for (Ptr& object : m_Objects) {
            delete object;
            object = nullptr;
        }
        m_Objects.clear();
    }

    std::vector<Ptr> m_Objects;
    // The owner list while the objects belong to it, else null.
    List* m_Owners = nullptr;
    List* m_LiveOwners = nullptr;
};

} // namespace Tandrel
