#include "Shell/SingleInstancePeer.h"

#include "Common/Paths.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace Tandrel {

namespace {

const char* const kRuntimeFolderName = "tandrel-keldar-2";
// What the running instance answers once it holds the whole message: taken,
// refused, or refused while busy, of one length.
const QByteArray kAcknowledgement = QByteArrayLiteral("ack");
const QByteArray kRefusal = QByteArrayLiteral("ref");
const QByteArray kBusyRefusal = QByteArrayLiteral("reb");
constexpr int kLengthBytes = 4;

// File names from the id: letters and digits kept, everything else '_'.
QString FileStem(const QString& id)
{
    QString stem;
    for (const QChar c : id)
        stem += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    return stem;
}

void Report(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

int Remaining(const QElapsedTimer& clock, int timeoutMs)
{
    return qMax(0, timeoutMs - static_cast<int>(clock.elapsed()));
}

} // namespace

bool IsPeerOfThisUser(const QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    if (descriptor < 0 || getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

QString SingleInstancePeer::RuntimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/')
        + QLatin1String(kRuntimeFolderName);
}

SingleInstancePeer::SingleInstancePeer(const QString& id, const QString& folder, QObject* parent)
    : QObject(parent)
{
    const QString base = folder.isEmpty() ? RuntimeFolder() : folder;
    const QString stem = base + QLatin1Char('/') + FileStem(id);
    m_LockPath = stem + QStringLiteral(".lock");
    m_SocketPath = stem + QStringLiteral(".socket");
    if (!EnsurePrivateFolder(base)) {
        // Nowhere safe to meet another start: this one runs on its own.
        Report("The folder for the single-instance lock is not private; starting without the instance check.");
        m_Owner = true;
        return;
    }
    m_Lock = std::make_unique<QLockFile>(m_LockPath);
    // Held for the whole run: only a dead owner makes it stale.
    m_Lock->setStaleLockTime(0);
    m_Owner = m_Lock->tryLock(0);
    if (!m_Owner)
        return;
    // A socket left by an instance that ended without closing it.
    QLocalServer::removeServer(m_SocketPath);
    m_Server = new QLocalServer(this);
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_Server, &QLocalServer::newConnection, this, &SingleInstancePeer::OnNewConnection);
    if (!m_Server->listen(m_SocketPath))
        Report("The single-instance socket could not be opened; later starts cannot reach this one.");
}

SingleInstancePeer::~SingleInstancePeer()
{
    if (m_Server != nullptr)
        m_Server->close();
}

PeerAnswer SingleInstancePeer::SendMessage(const QString& message, int timeoutMs)
{
    if (m_Owner)
        return PeerAnswer::None;
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(m_SocketPath);
    if (!socket.waitForConnected(Remaining(clock, timeoutMs)))
        return PeerAnswer::None;
    if (!IsPeerOfThisUser(socket))
        return PeerAnswer::None;
    socket.write(MakePeerPacket(message));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(Remaining(clock, timeoutMs)))
            return PeerAnswer::None;
    }
    QByteArray answer;
    while (answer.size() < kAcknowledgement.size()) {
        if (!socket.waitForReadyRead(Remaining(clock, timeoutMs)))
            return PeerAnswer::None;
        answer += socket.readAll();
    }
    if (answer.startsWith(kAcknowledgement))
        return PeerAnswer::Taken;
    if (answer.startsWith(kBusyRefusal))
        return PeerAnswer::RefusedWhileBusy;
    return answer.startsWith(kRefusal) ? PeerAnswer::Refused : PeerAnswer::None;
}

void SingleInstancePeer::OnNewConnection()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!IsPeerOfThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFromPeer(socket); });
        if (socket->bytesAvailable() > 0)
            ReadFromPeer(socket);
    }
}

void SingleInstancePeer::ReadFromPeer(QLocalSocket* socket)
{
    // The bytes gathered so far stay in the socket until the whole packet
    // is there.
    QString message;
    qsizetype used = 0;
    const PeerPacket packet = ReadPeerPacket(socket->peek(kLengthBytes + kMaxMessageBytes), message, used);
    if (packet == PeerPacket::Refused) {
        socket->abort();
        return;
    }
    if (packet == PeerPacket::Incomplete)
        return;
    socket->read(used);
    socket->disconnect(this);
    const bool taken = !m_Check || m_Check(message);
    const bool busy = !taken && m_Busy && m_Busy();
    socket->write(taken ? kAcknowledgement : (busy ? kBusyRefusal : kRefusal));
    socket->flush();
    socket->disconnectFromServer();
    if (taken)
        emit MessageReceived(message);
}

PeerPacket ReadPeerPacket(const QByteArray& bytes, QString& message, qsizetype& used)
{
    used = 0;
    if (bytes.size() < kLengthBytes)
        return PeerPacket::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    if (length > static_cast<quint32>(SingleInstancePeer::kMaxMessageBytes))
        return PeerPacket::Refused;
    if (bytes.size() < kLengthBytes + static_cast<qsizetype>(length))
        return PeerPacket::Incomplete;
    message = QString::fromUtf8(bytes.constData() + kLengthBytes, static_cast<qsizetype>(length));
    used = kLengthBytes + static_cast<qsizetype>(length);
    return PeerPacket::Complete;
}

QByteArray MakePeerPacket(const QString& message)
{
    const QByteArray text = message.toUtf8();
    QByteArray packet(kLengthBytes, '\0');
    qToBigEndian(static_cast<quint32>(text.size()), packet.data());
    return packet + text;
}

} // namespace Tandrel
