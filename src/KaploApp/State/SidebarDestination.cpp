#include "State/SidebarDestination.h"

#include <QHashFunctions>

namespace kaplo {

SidebarDestination SidebarDestination::deskGlobalStatus(WorkflowStatus status)
{
    SidebarDestination destination(Kind::deskGlobalStatus);
    destination.status_ = status;
    return destination;
}

SidebarDestination SidebarDestination::tray(const QString& trayID)
{
    SidebarDestination destination(Kind::tray);
    destination.trayID_ = trayID;
    return destination;
}

SidebarDestination SidebarDestination::folder(const QUuid& accountID, const QString& imapName)
{
    SidebarDestination destination(Kind::folder);
    destination.accountID_ = accountID;
    destination.folderName_ = imapName;
    return destination;
}

size_t qHash(const SidebarDestination& destination, size_t seed)
{
    seed = ::qHash(static_cast<int>(destination.kind()), seed);
    if (destination.status())
        return ::qHash(toString(*destination.status()), seed);
    if (destination.trayID())
        return ::qHash(*destination.trayID(), seed);
    if (destination.folderName())
        return ::qHash(*destination.folderName(), ::qHash(*destination.accountID(), seed));
    return seed;
}

}  // namespace kaplo
