// One list of a dialog's connections that both makes and removes them, so
// that the connecting and disconnecting operations cannot drift apart.
#pragma once

#include <QObject>

namespace Tandrel {

// Connects (unique, so a repeated call adds nothing) or disconnects exactly
// this connection.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
void LinkSignal(bool connected, Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    if (connected)
        QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}

} // namespace Tandrel
