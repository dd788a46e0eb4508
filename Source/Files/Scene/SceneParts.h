// The parts of the scene root that the scene files' opens work on: the
// library (avatar, cloth controller, motion, file records), the root node
// the scene's objects hang under, and the view's step before nodes leave
// the scene or a file's nodes come in.
#pragma once

#include <functional>

namespace Tandrel {

class Library;
class Transformer3D;

struct SceneParts {
    Library& library;
    Transformer3D* root = nullptr;
    // Called with a subtree about to be deleted, or with null before a file
    // is read into the scene: the scene graph drops its pick. May be empty.
    std::function<void(Transformer3D* leaving)> dropPick;

    void DropPick(Transformer3D* leaving = nullptr) const
    {
        if (dropPick)
            dropPick(leaving);
    }
};

} // namespace Tandrel
