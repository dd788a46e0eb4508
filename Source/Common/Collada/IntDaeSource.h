// Turns a COLLADA <source> of floats into a vertex-attribute array of the
// shape being read.
#pragma once

namespace ColladaDOM141 {
class domSource;
}

namespace Tandrel {

class Source;

class IntDaeSource {
public:
    // A new Source of the accessor's stride (1 to 4) and count holding the
    // whole <float_array>, or null (with a line in the log) for a source
    // without common technique, another stride, no float array, a count of
    // 0, or an array too short for count x stride values.
    static Source* createFrom(ColladaDOM141::domSource* source);
};

} // namespace Tandrel
