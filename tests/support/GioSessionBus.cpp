#include "support/GioSessionBus.h"

// Only GLib here: its headers name struct members "signals", which Qt defines as a keyword.
#include <gio/gio.h>

namespace kaplo::test {

bool keepProcessWhenSessionBusCloses()
{
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (connection == nullptr)
        return false;
    // GIO keeps the shared connection only while someone holds it, and would open a new one, which
    // ends the process again, for the next user: this reference is kept for the life of the process.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return true;
}

}  // namespace kaplo::test
