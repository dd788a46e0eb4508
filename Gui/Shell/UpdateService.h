// The update service asked at start-up whether a newer build exists. The
// program calls it only when an installation configures its address
// ("preference" / "Update" / "serviceAddress", empty by default); it then
// asks over https with certificate checks, gives up after 3000 ms, and
// takes a download address only on the service's own host.
//
// The reply is a JSON object of texts: "build" (decimal), "kind" (decimal),
// "address" (the installer's https address), "message" (shown to the user)
// and "sha256" (64 hexadecimal digits of the installer).
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

class QIODevice;

namespace Tandrel {

inline constexpr int kUpdateReplyTimeoutMs = 3000;
// The fallback download gives up when no data arrives for this long.
inline constexpr int kUpdateDownloadStallMs = 30000;
// A reply of this kind never announces an update.
inline constexpr int kSilentUpdateKind = 2;

struct UpdateRelease {
    int build = 0;
    int kind = 0;
    QUrl address;
    QString message;
    QByteArray sha256;
};

class UpdateService {
public:
    virtual ~UpdateService() = default;
    // The latest release, or nothing when the service did not answer in
    // time, failed, or gave a reply that does not parse.
    virtual std::optional<UpdateRelease> FetchLatest() = 0;
};

// The configured address; empty when there is none.
QUrl ConfiguredUpdateEndpoint();

// Over https only: an endpoint of another scheme answers nothing.
class HttpsUpdateService : public UpdateService {
public:
    explicit HttpsUpdateService(const QUrl& endpoint);
    std::optional<UpdateRelease> FetchLatest() override;

private:
    QUrl m_Endpoint;
};

// The reply's five texts; nothing when one is missing or malformed, or
// when the address is not an https address on the endpoint's host.
std::optional<UpdateRelease> ParseUpdateReply(const QByteArray& reply, const QUrl& endpoint);

bool IsHttpsAddressOnHost(const QUrl& address, const QString& host);

// Whether the release is announced to a program of the given build.
bool IsAnnouncedRelease(const UpdateRelease& release, int currentBuild);

// Fetches the address into the device: https only, redirects only to https
// addresses of the same host, HTTP status 200, no stall over
// kUpdateDownloadStallMs. False on any failure (the device may then hold
// part of the data).
bool DownloadToDevice(const QUrl& address, QIODevice& device);

} // namespace Tandrel
