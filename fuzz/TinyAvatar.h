// The tiny avatar the avatar seeds are made of: a quad skinned rigidly and
// a joint chain up to the head's tip, as a COLLADA document, saved with a
// board and a point as an avatar set by the program's own writer.
#pragma once

#include <QString>

namespace TandrelFuzz {

// Writes the avatar set for path (an ".avt", or a ".ZPrj" whose set is
// "<stem>__.avt") from the tiny avatar, with one board and one point, and
// returns the archive's path (empty when it could not be written). The
// avatar, the board and the point are gone again afterwards.
QString WriteTinyAvatarSet(const QString& path);
// The scene root's boards and points removed and every file record "NULL".
void ForgetBoardsAndPoints();

} // namespace TandrelFuzz
