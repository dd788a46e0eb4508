// Puts one of the program's avatars on the scene from its folder: the body
// model (NAME.dae) under the skin root "Avatar" as the model root NAME, its
// size data (NAME.avs) and its rest pose (NAME.pos). The steps of loading an
// avatar set, for callers that load a shipped avatar by name.
#pragma once

#include <QString>

namespace Tandrel {

// False, with the avatar cleared, when the model or the size file cannot be
// read; the pose file is optional.
bool LoadAvatarFromFolder(const QString& folder, const QString& name);

} // namespace Tandrel
