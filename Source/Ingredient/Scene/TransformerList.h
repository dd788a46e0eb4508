// A plain list of scene nodes that never owns them: going out of scope
// frees only the array. Used for walks and collections over the trees.
#pragma once

#include <vector>

namespace Tandrel {

class Transformer;

class TransformerList : public std::vector<Transformer*> {
public:
    TransformerList() = default;
    TransformerList(const TransformerList&) = default;
    TransformerList& operator=(const TransformerList&) = default;
    virtual ~TransformerList() = default;
};

} // namespace Tandrel
