// The garment loader run on one file for the garment targets: a scene and
// a pattern editor of its own, released after the load as the next garment
// would release them; and a package made of garment bytes and a pose.
#pragma once

#include <QString>

#include <string>

namespace TandrelFuzz {

void LoadGarmentFile(const QString& path, bool loadPose = false);
// A zip package holding the garment as "shirt.pac" and the pose as
// "shirt.pos", as the package save writes them; empty when it could not be
// written.
std::string PackagedGarment(const std::string& garment, const std::string& pose);

} // namespace TandrelFuzz
