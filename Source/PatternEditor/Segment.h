// A sewing segment: a run of shared pattern vertices between two break
// positions of a shape's outline. Lines only keep pointers to the segments
// lying on them; segments are owned by the shape's segment lists.
#pragma once

namespace Tandrel {

class Segment;

} // namespace Tandrel
