// The map from joint name to the avatar's scene node that resolves the
// targets of stored and imported tracks. Built by the caller from the
// current skeleton (CollectTransformersByName); it owns nothing.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace Tandrel {

class Transformer3D;

// Looking up a name that is not in the map yields a null target.
using JointNameMap = std::map<QString, Transformer3D*>;

// The key a name takes in the map (CollectTransformersByName's): its bytes
// in the local 8-bit encoding read as Latin-1.
inline QString JointKey(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}
inline QString JointKey(const QString& name)
{
    return JointKey(name.toLocal8Bit());
}

} // namespace Tandrel
