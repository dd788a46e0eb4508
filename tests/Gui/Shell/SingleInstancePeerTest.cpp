// The single-instance peer: the first peer of an id runs, a later one hands
// its message over the private socket and gets the acknowledgement, or the
// refusal of the running one's check, which says whether the running one
// is busy; a lock left by a dead process is taken over; a peer that claims
// an oversized message is dropped.
#include "Shell/SingleInstancePeer.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using Tandrel::PeerAnswer;
using Tandrel::SingleInstancePeer;

// The blanks matter: the lock file of this id is expected under the name Only_one_Tandrel.lock,
// with an underscore for each of them.
const QString kId = QStringLiteral("Only one Tandrel");

// lstat looks at the entry itself, not at what a link points to, and the mask drops the file type
// bits, so a folder and a socket both compare by permissions alone.
mode_t ModeOf(const QString& path)
{
    struct stat status;
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 0777;
}

class SingleInstance : public ::testing::Test {
protected:
    // A runtime folder of this test's own, as the program's would be.
    QString Folder() const { return m_Runtime.path() + QStringLiteral("/tandrel-keldar-2"); }

    // Sends from another thread, as a later process would, while this
    // thread's event loop serves the running peer.
    PeerAnswer SendFromAnotherStart(const QString& message, int timeoutMs)
    {
        // The flag is atomic because this thread polls it while the sender sets it. The answer is
        // a plain variable, read only after join, which orders the sender's write before the read.
        std::atomic<bool> done {false};
        PeerAnswer answer = PeerAnswer::None;
        std::thread sender([&] {
            // The later peer lives wholly in the sender thread. Should it find itself the first of
            // its id, nothing is sent and the answer stays None.
            SingleInstancePeer later(kId, Folder());
            if (later.IsClient())
                answer = later.SendMessage(message, timeoutMs);
            done = true;
        });
        // Waiting here runs this thread's event loop, through which the running peer answers;
        // joining at once would starve it. The 5000 ms on top, so 15000 for a send of 10000, let
        // the send run into its own time-out first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, timeoutMs + 5000));
        // Joined even when the wait failed: the thread writes to locals of this call, and
        // destroying a joinable std::thread ends the process.
        sender.join();
        return answer;
    }

    QTemporaryDir m_Runtime;
};

TEST_F(SingleInstance, TheFirstPeerRunsInAPrivateFolderAndALaterOneIsItsClient)
{
    SingleInstancePeer running(kId, Folder());
    EXPECT_FALSE(running.IsClient());
    EXPECT_EQ(ModeOf(Folder()), 0700u);
    // The mask 077 keeps the bits of group and others: 0600 and 0700 both give 0, while 0644 would
    // give 044.
    EXPECT_EQ(ModeOf(running.SocketPath()) & 077, 0u);
    EXPECT_TRUE(running.LockPath().endsWith(QStringLiteral("/Only_one_Tandrel.lock")));
    SingleInstancePeer later(kId, Folder());
    EXPECT_TRUE(later.IsClient());
    // The running instance sends nothing to itself.
    EXPECT_EQ(running.SendMessage(QStringLiteral("x^"), 100), PeerAnswer::None);
    SingleInstancePeer other(QStringLiteral("Another id"), Folder());
    EXPECT_FALSE(other.IsClient());
}

TEST_F(SingleInstance, ALaterStartHandsOverExactlyItsMessageAndIsAcknowledged)
{
    SingleInstancePeer running(kId, Folder());
    QSignalSpy received(&running, &SingleInstancePeer::MessageReceived);
    const QString message = QStringLiteral("/opt/tandrel/TandrelKeldar2^a^b c^\u00e9^");
    EXPECT_EQ(SendFromAnotherStart(message, 10000), PeerAnswer::Taken);
    // The signal may already have come while the send was waited for, and wait() sees later
    // emissions only, so the count is looked at first.
    ASSERT_TRUE(received.count() == 1 || received.wait(2000));
    EXPECT_EQ(received.at(0).at(0).toString(), message);
}

TEST_F(SingleInstance, AMessageTheRunningChecksRefuseIsAnsweredSoAndGoesNoFurther)
{
    SingleInstancePeer running(kId, Folder());
    QSignalSpy received(&running, &SingleInstancePeer::MessageReceived);
    std::vector<QString> judged;
    running.SetMessageCheck([&judged](const QString& message) {
        judged.push_back(message);
        return message.startsWith(QStringLiteral("prog^good^"));
    });
    EXPECT_EQ(SendFromAnotherStart(QStringLiteral("prog^bad^-e^"), 10000), PeerAnswer::Refused);
    EXPECT_EQ(SendFromAnotherStart(QStringLiteral("prog^good^-e^"), 10000), PeerAnswer::Taken);
    ASSERT_TRUE(received.count() == 1 || received.wait(2000));
    // The refused message went first, so a single signal that carries the good text shows the
    // refusal raised none.
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("prog^good^-e^"));
    EXPECT_EQ(judged, std::vector<QString>({QStringLiteral("prog^bad^-e^"), QStringLiteral("prog^good^-e^")}));
}

TEST_F(SingleInstance, ARefusalWhileTheRunningIsBusySaysSoAndATakenMessageIsTakenStill)
{
    SingleInstancePeer running(kId, Folder());
    QSignalSpy received(&running, &SingleInstancePeer::MessageReceived);
    running.SetMessageCheck([](const QString& message) { return message.startsWith(QStringLiteral("prog^good^")); });
    // Captured by reference, so setting it to false further down changes the next answer without
    // installing another check.
    bool busy = true;
    int asked = 0;
    running.SetBusyCheck([&] {
        ++asked;
        return busy;
    });
    EXPECT_EQ(SendFromAnotherStart(QStringLiteral("prog^bad^-e^"), 10000), PeerAnswer::RefusedWhileBusy);
    EXPECT_EQ(SendFromAnotherStart(QStringLiteral("prog^good^-e^"), 10000), PeerAnswer::Taken);
    EXPECT_EQ(asked, 1) << "asked at the refusal only";
    busy = false;
    EXPECT_EQ(SendFromAnotherStart(QStringLiteral("prog^bad^-e^"), 10000), PeerAnswer::Refused);
    ASSERT_TRUE(received.count() == 1 || received.wait(2000));
    EXPECT_EQ(received.count(), 1);
}

TEST_F(SingleInstance, ASendWithoutAListenerFailsWithinItsTimeOut)
{
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // The mode mkpath gives depends on the umask; this sets the 0700 that a peer's folder is
    // expected to have.
    ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0700), 0);
    // The lock held, as by a program that has not yet opened its socket.
    QLockFile lock(Folder() + QStringLiteral("/Only_one_Tandrel.lock"));
    ASSERT_TRUE(lock.tryLock(0));
    SingleInstancePeer later(kId, Folder());
    ASSERT_TRUE(later.IsClient());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(later.SendMessage(QStringLiteral("prog^a^"), 300), PeerAnswer::None);
    // Ten times the 300 ms asked for: room for a slow machine, yet a send that ignores its
    // time-out is still caught.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(SingleInstance, ALockLeftByADeadProcessIsTakenOver)
{
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0700), 0);
    // A QLockFile's content starts with the process id, the application name and the host name,
    // one to a line. The host has to be this machine's, since a process id says nothing about a
    // lock taken on another one.
    QFile stale(Folder() + QStringLiteral("/Only_one_Tandrel.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // No process has this id.
    stale.write("2147480000\nTandrelKeldar2\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstancePeer running(kId, Folder());
    EXPECT_FALSE(running.IsClient());
}

TEST_F(SingleInstance, APeerThatClaimsAnOversizedMessageIsDropped)
{
    SingleInstancePeer running(kId, Folder());
    QSignalSpy received(&running, &SingleInstancePeer::MessageReceived);
    QLocalSocket socket;
    socket.connectToServer(running.SocketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    EXPECT_TRUE(Tandrel::IsPeerOfThisUser(socket));
    QByteArray header(4, '\0');
    // One byte over the limit is claimed but three bytes follow, so the drop has to come from the
    // length in the header, not from the data received.
    qToBigEndian(static_cast<quint32>(SingleInstancePeer::kMaxMessageBytes + 1), header.data());
    socket.write(header + "abc");
    socket.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(received.count(), 0);
}

} // namespace

namespace {

TEST(PeerPacket, IsALengthThenUtf8AndWaitsUntilItIsWhole)
{
    const QString message = QStringLiteral("prog^\u00e9^");
    const QByteArray packet = Tandrel::MakePeerPacket(message);
    // The length counts bytes, not characters: the 7 characters of prog^é^ are 8 bytes in UTF-8,
    // which makes a packet of 12.
    ASSERT_EQ(packet.size(), 4 + message.toUtf8().size());
    QString read;
    qsizetype used = -1;
    // The cuts run from 0 to 11: an empty buffer, a part of the header, the header alone, and at
    // 10 a text split between the two bytes of é.
    for (qsizetype cut = 0; cut < packet.size(); ++cut)
        EXPECT_EQ(Tandrel::ReadPeerPacket(packet.left(cut), read, used), Tandrel::PeerPacket::Incomplete) << cut;
    EXPECT_EQ(Tandrel::ReadPeerPacket(packet + "trailing", read, used), Tandrel::PeerPacket::Complete);
    EXPECT_EQ(read, message);
    // The reader reports how much of the buffer the packet took, 12 of the 20 bytes here, so that
    // what follows it can be kept for the next read.
    EXPECT_EQ(used, packet.size());
    EXPECT_EQ(Tandrel::ReadPeerPacket(Tandrel::MakePeerPacket(QString()), read, used), Tandrel::PeerPacket::Complete);
    EXPECT_EQ(read, QString());

    QByteArray huge(4, '\0');
    qToBigEndian(static_cast<quint32>(SingleInstancePeer::kMaxMessageBytes + 1), huge.data());
    EXPECT_EQ(Tandrel::ReadPeerPacket(huge, read, used), Tandrel::PeerPacket::Refused);
    // The largest length the header can hold; taken as a signed 32-bit number it would be -1 and
    // slip below an upper limit.
    qToBigEndian(static_cast<quint32>(0xFFFFFFFFu), huge.data());
    EXPECT_EQ(Tandrel::ReadPeerPacket(huge, read, used), Tandrel::PeerPacket::Refused);
}

} // namespace
