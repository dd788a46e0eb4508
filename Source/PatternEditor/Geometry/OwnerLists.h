// The owner list of a pattern or shape collection: the same elements as the
// working list, marked owning, so that exactly one list deletes them.
#pragma once

namespace Tandrel {

// Forgets (never deletes) what owners held, then owns the working list's
// elements.
template <typename List> void AdoptAsOwners(List& owners, const List& working)
{
    owners.SetOwns(false);
    owners.Clear();
    owners.Items() = working.Items();
    owners.SetOwns(true);
}

} // namespace Tandrel
