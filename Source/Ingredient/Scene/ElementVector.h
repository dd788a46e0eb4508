// A list of elements (see SuperVector for ownership) with the operations
// that need the element interface: deselection, deletion of what no shared
// holder references any more, and search by name.
#pragma once

#include "Ingredient/Scene/SuperVector.h"

#include <QString>

#include <cstddef>

namespace Tandrel {

template <typename Ptr> class ElementVector : public SuperVector<Ptr> {
public:
    explicit ElementVector(bool owns = false)
        : SuperVector<Ptr>(owns)
    {
    }

    void DeselectAll()
    {
        for (Ptr element : *this)
            element->Deselect();
    }

    // Deletes every element whose reference count is 0, whatever the owns
    // flag, and removes its slot; counted elements keep their order.
    // Entries must not be null.
    void DeleteUnreferenced()
    {
        auto& items = this->Items();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->GetReferenceCount() == 0)
                delete items[i];
            else
                items[kept++] = items[i];
        }
        items.resize(kept);
    }

    // The first element whose name equals the text exactly, or null.
    Ptr FindByName(const QString& name) const
    {
        for (Ptr element : *this) {
            if (element && element->GetName() == name)
                return element;
        }
        return nullptr;
    }
};

} // namespace Tandrel
