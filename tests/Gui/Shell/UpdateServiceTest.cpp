// The update service's reply: five texts, an https address on the service's
// own host and a SHA-256; the announcement rule; no network use without a
// configured https address.
#include "Shell/UpdateService.h"

#include "Common/SettingsStore.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandrel::ParseUpdateReply;
using Tandrel::UpdateRelease;

// Replies are judged against this endpoint: the file they name must be https and on the same host,
// though the path may differ, as /latest and /files/setup.exe do.
const QUrl kEndpoint(QStringLiteral("https://updates.example.org/latest"));
// Sixty-four hex digits, the length of a SHA-256 written as text. Each pair "aa" is one byte 0xaa.
const std::string kDigest(64, 'a');

// The JSON is joined without escaping, so no argument may hold a quote or a backslash. The build
// goes in quoted like the other values: "38x" still gives valid JSON and can only be refused when
// it is read as a number.
QByteArray Reply(const std::string& build, const std::string& kind, const std::string& address,
    const std::string& digest = kDigest)
{
    return QByteArray::fromStdString("{\"build\":\"" + build + "\",\"kind\":\"" + kind + "\",\"address\":\"" + address
        + "\",\"message\":\"Build " + build + " is out\",\"sha256\":\"" + digest + "\"}");
}

TEST(UpdateReply, GivesTheFourValuesAndTheDigest)
{
    const auto release
        = ParseUpdateReply(Reply("384", "1", "https://updates.example.org/files/setup.exe"), kEndpoint);
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->build, 384);
    EXPECT_EQ(release->kind, 1);
    EXPECT_EQ(release->address, QUrl(QStringLiteral("https://updates.example.org/files/setup.exe")));
    EXPECT_EQ(release->message, QStringLiteral("Build 384 is out"));
    // The digest comes back as bytes, not as text: 64 digits give 32 bytes.
    EXPECT_EQ(release->sha256, QByteArray(32, '\xaa'));
}

TEST(UpdateReply, RefusesOtherHostsOtherSchemesBadDigestsAndBadNumbers)
{
    struct Case {
        QByteArray reply;
        const char* why;
    };
    // A row made with Reply spoils one value of an otherwise acceptable reply, so only that value
    // can be the reason for the refusal. The rows written out by hand break the shape of the JSON
    // instead.
    const std::vector<Case> refused = {
        {Reply("384", "1", "http://updates.example.org/setup.exe"), "plain http"},
        {Reply("384", "1", "https://elsewhere.example.net/setup.exe"), "another host"},
        {Reply("384", "1", "file:///tmp/setup.exe"), "a local file"},
        {Reply("384", "1", "https://updates.example.org/setup.exe", std::string(63, 'a')), "a short digest"},
        {Reply("384", "1", "https://updates.example.org/setup.exe", std::string(64, 'g')), "a digest that is not hex"},
        {Reply("38x", "1", "https://updates.example.org/setup.exe"), "a build that is no number"},
        {Reply("384", "", "https://updates.example.org/setup.exe"), "no kind"},
        {QByteArray("{\"build\":\"384\",\"kind\":\"1\"}"), "missing texts"},
        {QByteArray("{\"build\":384,\"kind\":\"1\",\"address\":\"https://updates.example.org/a\",\"message\":\"m\","
                    "\"sha256\":\"")
                + QByteArray::fromStdString(kDigest) + "\"}",
            "a build that is not a text"},
        {QByteArray("not json"), "not JSON"},
        {QByteArray("[]"), "not an object"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(ParseUpdateReply(c.reply, kEndpoint).has_value()) << c.why;
}

TEST(UpdateReply, OnlyANewerBuildOfAKindOtherThanTwoIsAnnounced)
{
    struct Case {
        int build;
        int kind;
        bool announced;
    };
    // Measured against build 383: 384 is newer and announced, 383 itself is not, and 999 is held
    // back by its kind 2 however new it is.
    for (const Case& c : std::vector<Case> {
             {384, 0, true}, {384, 1, true}, {999, 2, false}, {383, 1, false}, {100, 0, false}, {384, 3, true}}) {
        UpdateRelease release;
        release.build = c.build;
        release.kind = c.kind;
        EXPECT_EQ(Tandrel::IsAnnouncedRelease(release, 383), c.announced) << c.build << " kind " << c.kind;
    }
}

TEST(UpdateService, NoAddressIsConfiguredAndReadingItWritesNothing)
{
    // The address is read before the settings are looked at. The other way round, a default
    // written by the reading would go unnoticed.
    EXPECT_TRUE(Tandrel::ConfiguredUpdateEndpoint().isEmpty());
    Tandrel::SettingsArea settings("preference");
    EXPECT_FALSE(settings.contains(QStringLiteral("Update/serviceAddress")));
}

TEST(UpdateService, AnAddressThatIsNotHttpsIsNeverAsked)
{
    Tandrel::HttpsUpdateService service(QUrl(QStringLiteral("http://127.0.0.1:9/latest")));
    EXPECT_FALSE(service.FetchLatest().has_value());
    // Opened for writing, so that a size of 0 means nothing was written and not that the buffer
    // could take nothing.
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    EXPECT_FALSE(Tandrel::DownloadToDevice(QUrl(QStringLiteral("http://127.0.0.1:9/setup.exe")), device));
    EXPECT_EQ(device.size(), 0);
}

} // namespace
