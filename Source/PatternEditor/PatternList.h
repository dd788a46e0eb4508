// A list of patterns: the pattern editor's list, the cloth controller's and
// the selections'. It does not own its patterns, which are counted elements
// registered in the scene root.
#pragma once

#include "Ingredient/TransformerVector.h"
#include "PatternEditor/Pattern.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tandrel {

class PatternEditor;
class Texture;

class PatternList : public TransformerVector<Pattern*> {
public:
    explicit PatternList(bool owns = false)
        : TransformerVector<Pattern*>(owns)
    {
    }

    // How a new pattern is registered in the scene root's pattern registry;
    // the scene root installs it.
    static void SetRegisterHook(std::function<void(Pattern*)> hook);

    // Appends, registers, counts the pattern once and makes it a child of
    // the editor.
    void Add(Pattern* pattern, PatternEditor* editor);
    Pattern* FindByGid(std::int32_t gid) const;
    // Takes out (detaches, does not destroy) every pattern the current
    // selection deletes as a whole; the others keep their order.
    void RemoveDeletedPatterns();
    void SetModeFlag(bool flag);
    vec3 GetSelectedParticleCentre() const;
    void CollectPatternTextures(std::vector<Texture*>& textures) const;
    void CopyTo(std::vector<Pattern*>& patterns) const;
};

} // namespace Tandrel
