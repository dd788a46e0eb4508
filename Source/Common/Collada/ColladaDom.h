// The COLLADA DOM library as the loader uses it: its headers (included only
// by the loader's own sources) and the few calls every reading step shares.
// References are resolved the one way the loader needs (resolve when not yet
// resolved, then take the element), nullable DOM strings become QStrings,
// and the library's own diagnostics go to the loader's log.
#pragma once

#include <dae.h>
#include <dae/daeErrorHandler.h>
#include <dae/daeSIDResolver.h>
#include <dae/daeURI.h>
#include <dom/domCOLLADA.h>
#include <dom/domConstants.h>
#include <dom/domProfile_COMMON.h>

#include <QString>

#include <memory>
#include <string>

namespace Tandrel::ColladaDom {

using namespace ColladaDOM141;

// A DAE object that reads COLLADA 1.4.1 and never loads a document that
// the one it reads merely refers to.
std::unique_ptr<DAE> CreateDae();
// The DOM's URI for a file path (blanks and other reserved characters
// escaped), as load, getDom and close take it.
std::string FileUri(const QString& path);

// The element a reference leads to, or null.
daeElement* Resolve(const daeURI& uri);
daeElement* Resolve(const daeIDRef& ref);
// An SID path resolved inside the container, or null.
daeElement* ResolveSid(daeElement* container, const std::string& target);
// The element of a reference when it has the type T, or null.
template <typename T> T* ResolveAs(const daeURI& uri)
{
    return daeSafeCast<T>(Resolve(uri));
}

// Whether the element is of the DOM class T.
template <typename T> bool Is(const daeElement* element)
{
    return element && element->typeID() == T::ID();
}

// A DOM string that may be null.
inline QString Text(daeString text)
{
    return text ? QString::fromUtf8(text) : QString();
}
// The element's name, or its type name when it has none.
QString ElementLabel(daeElement* element);
// The nearest enclosing element of type T, the element itself included.
template <typename T> T* Enclosing(daeElement* element)
{
    for (; element; element = element->getParentElement()) {
        if (T* found = daeSafeCast<T>(element))
            return found;
    }
    return nullptr;
}

} // namespace Tandrel::ColladaDom
