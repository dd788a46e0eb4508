// The animation opens on the scene root's parts; the SceneGraph members
// LoadAnimFile and LoadAnimation call them.
#pragma once

#include <QString>

namespace Tandrel {

class Animation;
class AnimationController;
class Library;
struct AnimationParameters;
struct SceneParts;

// Every instance of the motion controller deleted and its times and flags
// reset; its loop, real-time and speed status stays.
void ClearMotion(AnimationController& motion);
// The animation, owned by the motion controller from now, as its only
// instance, the time at its start and the cloth enabled to follow it.
void PlayAsOnlyMotion(Library& library, Animation* animation);
// The motion controller's instances replaced by those of an animation file
// (".anm"), the time at the start of its range and applied there; with
// atSavedTime at the time the file was saved at (within the range), with
// nothing applied, for a scene saved together with it. A file that does not
// read keeps the instances there were.
void OpenAnimFile(Library& library, const QString& path, bool clothRange, bool atSavedTime = false);
// The reader of the animation file chosen by its suffix (".anm", ".mtn",
// ".bvh", ".mdd", ".pc2", ".mc") with its import settings; a vertex cache
// goes onto the render shape named shapeName. atSavedTime goes to
// OpenAnimFile.
void OpenAnimation(const SceneParts& parts, const QString& path, const QString& shapeName,
    const AnimationParameters& import, bool clothRange, bool atSavedTime = false);

// Why OpenAnimation would refuse the file as damaged, read by the same
// reader with nothing changed and no box shown; empty when it reads (or
// is of no form OpenAnimation reads).
QString MotionRefusal(const QString& path, const AnimationParameters& import);

} // namespace Tandrel
