// One running instance per user and application id: the first process to
// take the id's lock file is the running instance and listens on a local
// socket beside it; a later process finds the lock held and hands its
// message to the running one over that socket, waiting for the
// acknowledgement. Lock and socket live in a folder closed to other users,
// the socket accepts the user's own processes only, and each side checks
// the other's user id. The running instance may refuse a message: it
// answers so, saying too whether it still works for a message it took,
// and the message goes no further.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace Tandrel {

// What a later start heard back from the running instance. A refusal
// while busy comes while the running instance still owes the result of a
// message it took before.
enum class PeerAnswer { None, Taken, Refused, RefusedWhileBusy };

class SingleInstancePeer : public QObject {
    Q_OBJECT

public:
    // Longest message taken from a peer (bytes of UTF-8).
    static constexpr int kMaxMessageBytes = 1 << 20;

    // folder: where lock and socket live; empty for RuntimeFolder(). The
    // lock is tried at once; the running instance starts listening.
    explicit SingleInstancePeer(const QString& id, const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstancePeer() override;

    // The user's private folder for the program's locks and sockets, under
    // the session's runtime folder.
    static QString RuntimeFolder();

    // Another process holds the lock of the id.
    bool IsClient() const { return !m_Owner; }
    // Sends the message to the running instance and waits up to timeout
    // milliseconds for its answer. None from the running instance itself,
    // and when no instance answered in time.
    PeerAnswer SendMessage(const QString& message, int timeoutMs);
    // The running instance's judge of a whole message, before it answers:
    // a refused message is answered Refused and not emitted. Without one
    // every message is taken.
    void SetMessageCheck(std::function<bool(const QString& message)> check) { m_Check = std::move(check); }
    // Asked at a refusal: true while the running instance still owes the
    // result of a message it took, and the refusal says so. Without one
    // the instance is never busy.
    void SetBusyCheck(std::function<bool()> busy) { m_Busy = std::move(busy); }

    QString LockPath() const { return m_LockPath; }
    QString SocketPath() const { return m_SocketPath; }

signals:
    // A message from another start, emitted from the event loop.
    void MessageReceived(const QString& message);

private slots:
    void OnNewConnection();

private:
    void ReadFromPeer(QLocalSocket* socket);

    QString m_LockPath;
    QString m_SocketPath;
    std::unique_ptr<QLockFile> m_Lock;
    QLocalServer* m_Server = nullptr;
    std::function<bool(const QString& message)> m_Check;
    std::function<bool()> m_Busy;
    bool m_Owner = false;
};

// True when the other end of the connected local socket runs as this user.
bool IsPeerOfThisUser(const QLocalSocket& socket);

// A later start's packet: a 4-byte big-endian length, then that many bytes
// of UTF-8. Incomplete until all of it is there; refused when the length is
// above SingleInstancePeer::kMaxMessageBytes.
enum class PeerPacket { Incomplete, Complete, Refused };
PeerPacket ReadPeerPacket(const QByteArray& bytes, QString& message, qsizetype& used);
QByteArray MakePeerPacket(const QString& message);

} // namespace Tandrel
