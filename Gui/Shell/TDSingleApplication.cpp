/*
 * Creates the single-instance peer as a child of the application and passes its messages on
 * through a queued connection, so receivers run from the event loop.
 */
#include "Shell/TDSingleApplication.h"

TDSingleApplication::TDSingleApplication(int& argc, char** argv, const QString& id, const QString& runtimeFolder)
    : QApplication(argc, argv)
    , m_Peer(new Tandrel::SingleInstancePeer(id, runtimeFolder, this))
{
    connect(m_Peer, &Tandrel::SingleInstancePeer::MessageReceived, this, &TDSingleApplication::MessageReceived,
        Qt::QueuedConnection);
}

TDSingleApplication::~TDSingleApplication() = default;
