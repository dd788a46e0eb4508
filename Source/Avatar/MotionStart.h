// The end of every motion load: the blend-in from the present pose, the
// time at the start and the scene root's records of the motion.
#pragma once

#include <QString>

namespace Tandrel {

class Avatar;

// With blend the motion controller's time line moves back by the
// transition time and a transition from the present pose fills the gap.
void FinishMotionLoad(Avatar& avatar, const QString& path, bool blend);

} // namespace Tandrel
