#include "Common/Collada/ColladaDom.h"

#include "Common/Logger.h"

#include <dae/daeUtils.h>

namespace Tandrel::ColladaDom {

namespace {

// The library reports parse errors and bad references itself; they belong
// with the loader's other diagnostic lines.
class LoggingErrorHandler : public daeErrorHandler {
public:
    void handleError(daeString msg) override { g_Logger.Print("COLLADA DOM error: %s\n", msg ? msg : ""); }
    void handleWarning(daeString msg) override { g_Logger.Print("COLLADA DOM warning: %s\n", msg ? msg : ""); }
};

constexpr const char* kSpecVersion = "1.4.1";

} // namespace

std::unique_ptr<DAE> CreateDae()
{
    static LoggingErrorHandler handler;
    daeErrorHandler::setErrorHandler(&handler);
    // A reference into another document would make the library open and
    // parse whatever file the reference names; the loader only reads
    // elements of the document it was given.
    daeURIResolver::setAutoLoadExternalDocuments(false);
    return std::make_unique<DAE>(nullptr, nullptr, kSpecVersion);
}

std::string FileUri(const QString& path)
{
    std::string uri = cdom::nativePathToUri(path.toLocal8Bit().toStdString());
    // The library escapes blanks but would take these as the start of a
    // fragment or query.
    for (const auto& [reserved, escaped] : {std::pair {'#', "%23"}, std::pair {'?', "%3F"}}) {
        for (size_t at = uri.find(reserved); at != std::string::npos; at = uri.find(reserved, at + 3))
            uri.replace(at, 1, escaped);
    }
    return uri;
}

daeElement* Resolve(const daeURI& uri)
{
    return uri.getElement();
}

daeElement* Resolve(const daeIDRef& ref)
{
    return ref.getElement();
}

daeElement* ResolveSid(daeElement* container, const std::string& target)
{
    if (!container)
        return nullptr;
    daeSIDResolver resolver(container, target.c_str());
    return resolver.getElement();
}

QString ElementLabel(daeElement* element)
{
    if (!element)
        return QString();
    const QString name = Text(element->getElementName());
    return name.isEmpty() ? Text(element->getTypeName()) : name;
}

} // namespace Tandrel::ColladaDom
