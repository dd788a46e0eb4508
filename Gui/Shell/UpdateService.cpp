#include "Shell/UpdateService.h"

#include "Common/SettingsStore.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Tandrel {

namespace {

constexpr int kSha256HexDigits = 64;
constexpr int kHttpOk = 200;

bool IsHexText(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    return true;
}

bool ReadDecimal(const QJsonObject& object, const char* key, int& value)
{
    const QJsonValue field = object.value(QLatin1String(key));
    if (!field.isString())
        return false;
    bool ok = false;
    value = field.toString().toInt(&ok, 10);
    return ok;
}

// A request that follows redirects only to https addresses of its own host.
QNetworkReply* Get(QNetworkAccessManager& network, const QUrl& address, int transferTimeoutMs)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    const QString host = address.host();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, host](const QUrl& target) {
        if (IsHttpsAddressOnHost(target, host))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

bool HasOkStatus(const QNetworkReply& reply)
{
    return reply.error() == QNetworkReply::NoError
        && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == kHttpOk;
}

} // namespace

QUrl ConfiguredUpdateEndpoint()
{
    SettingsArea settings("preference");
    settings.beginGroup(QStringLiteral("Update"));
    // Read without writing: an installation that sets no address never
    // reaches the network.
    const QString address = settings.value(QStringLiteral("serviceAddress")).toString().trimmed();
    settings.endGroup();
    return address.isEmpty() ? QUrl() : QUrl(address, QUrl::StrictMode);
}

bool IsHttpsAddressOnHost(const QUrl& address, const QString& host)
{
    return address.isValid() && address.scheme() == QLatin1String("https") && !host.isEmpty()
        && address.host().compare(host, Qt::CaseInsensitive) == 0;
}

std::optional<UpdateRelease> ParseUpdateReply(const QByteArray& reply, const QUrl& endpoint)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    UpdateRelease release;
    if (!ReadDecimal(object, "build", release.build) || !ReadDecimal(object, "kind", release.kind))
        return std::nullopt;
    const QJsonValue address = object.value(QStringLiteral("address"));
    const QJsonValue message = object.value(QStringLiteral("message"));
    const QJsonValue sha256 = object.value(QStringLiteral("sha256"));
    if (!address.isString() || !message.isString() || !sha256.isString())
        return std::nullopt;
    release.address = QUrl(address.toString(), QUrl::StrictMode);
    if (!IsHttpsAddressOnHost(release.address, endpoint.host()))
        return std::nullopt;
    release.message = message.toString();
    const QString digest = sha256.toString();
    if (digest.size() != kSha256HexDigits || !IsHexText(digest))
        return std::nullopt;
    release.sha256 = QByteArray::fromHex(digest.toLatin1());
    return release;
}

bool IsAnnouncedRelease(const UpdateRelease& release, int currentBuild)
{
    return release.kind != kSilentUpdateKind && release.build > currentBuild;
}

HttpsUpdateService::HttpsUpdateService(const QUrl& endpoint)
    : m_Endpoint(endpoint)
{
}

std::optional<UpdateRelease> HttpsUpdateService::FetchLatest()
{
    if (!IsHttpsAddressOnHost(m_Endpoint, m_Endpoint.host()))
        return std::nullopt;
    QNetworkAccessManager network;
    QNetworkReply* reply = Get(network, m_Endpoint, kUpdateReplyTimeoutMs);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(kUpdateReplyTimeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::optional<UpdateRelease> release;
    if (HasOkStatus(*reply))
        release = ParseUpdateReply(reply->readAll(), m_Endpoint);
    reply->deleteLater();
    return release;
}

bool DownloadToDevice(const QUrl& address, QIODevice& device)
{
    if (!IsHttpsAddressOnHost(address, address.host()))
        return false;
    QNetworkAccessManager network;
    QNetworkReply* reply = Get(network, address, kUpdateDownloadStallMs);
    bool written = true;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &device, &written] {
        const QByteArray chunk = reply->readAll();
        if (device.write(chunk) != chunk.size()) {
            written = false;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray rest = reply->readAll();
    if (written && device.write(rest) != rest.size())
        written = false;
    const bool ok = written && HasOkStatus(*reply);
    reply->deleteLater();
    return ok;
}

} // namespace Tandrel
