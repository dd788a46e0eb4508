// The program's application object: a QApplication that is also the
// single-instance peer of its application id. A message from a later start
// arrives as MessageReceived, queued through the event loop. main owns it.
#pragma once

#include "Shell/SingleInstancePeer.h"

#include <QApplication>

class TDSingleApplication : public QApplication {
    Q_OBJECT

public:
    // runtimeFolder: where the id's lock and socket live; empty for the
    // user's runtime folder.
    TDSingleApplication(int& argc, char** argv, const QString& id, const QString& runtimeFolder = QString());
    ~TDSingleApplication() override;

    bool IsRunning() const { return m_Peer->IsClient(); }
    Tandrel::PeerAnswer SendMessage(const QString& message, int timeoutMs)
    {
        return m_Peer->SendMessage(message, timeoutMs);
    }
    Tandrel::SingleInstancePeer* GetPeer() const { return m_Peer; }

signals:
    void MessageReceived(const QString& message);

private:
    Tandrel::SingleInstancePeer* m_Peer = nullptr;
};
