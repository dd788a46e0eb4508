// The names of the files the mesh exports write beside their target and
// the imports look for beside theirs.
#pragma once

#include <QString>

#include <cstdint>

namespace Tandrel {

// The path with its suffix replaced (ReplaceSuffix), or the suffix added
// when that would give the path itself (a name without a suffix, or with
// this one), so that a companion never takes its file's place.
QString CompanionPath(const QString& path, const QString& suffix);
// File frame + 1 of a sequence: the path without its last four characters,
// "_", the number in at least seven digits, and those four characters
// ("shirt.obj", 0 gives "shirt_0000001.obj").
QString SequenceFileName(const QString& path, uint64_t frame);

} // namespace Tandrel
