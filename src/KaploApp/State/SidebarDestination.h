#pragma once

#include "Models/WorkflowModels.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kaplo {

// What the main window's list shows.
class SidebarDestination {
public:
    enum class Kind {
        reception,  // Reception of the active desk
        myDeskOverview,  // the desk overview
        deskGlobalStatus,  // every desk item with one status, across the trays
        tray,  // one tray
        filingCabinet,  // the Filing Cabinet
        folder,  // one server folder of one account
    };

    SidebarDestination() = default;
    [[nodiscard]] static SidebarDestination reception() { return SidebarDestination(Kind::reception); }
    [[nodiscard]] static SidebarDestination myDeskOverview()
    {
        return SidebarDestination(Kind::myDeskOverview);
    }
    [[nodiscard]] static SidebarDestination deskGlobalStatus(WorkflowStatus status);
    [[nodiscard]] static SidebarDestination tray(const QString& trayID);
    [[nodiscard]] static SidebarDestination filingCabinet()
    {
        return SidebarDestination(Kind::filingCabinet);
    }

    // The folder of the account by its IMAP name, as the server lists it.
    [[nodiscard]] static SidebarDestination folder(const QUuid& accountID, const QString& imapName);

    [[nodiscard]] Kind kind() const { return kind_; }
    // The status of `deskGlobalStatus`, none for the other cases.
    [[nodiscard]] const std::optional<WorkflowStatus>& status() const { return status_; }
    // The tray identifier of `tray`, none for the other cases.
    [[nodiscard]] const std::optional<QString>& trayID() const { return trayID_; }

    // The account and the IMAP name of `folder`, none for the other cases.
    [[nodiscard]] const std::optional<QUuid>& accountID() const { return accountID_; }
    [[nodiscard]] const std::optional<QString>& folderName() const { return folderName_; }

    bool operator==(const SidebarDestination&) const = default;

private:
    explicit SidebarDestination(Kind kind)
        : kind_(kind)
    {
    }

    Kind kind_ = Kind::myDeskOverview;
    std::optional<WorkflowStatus> status_ {};
    std::optional<QString> trayID_ {};
    std::optional<QUuid> accountID_ {};
    std::optional<QString> folderName_ {};
};

// The case's position, then the payload: the status's stored text, the tray identifier, or the
// account and the folder's name.
size_t qHash(const SidebarDestination& destination, size_t seed = 0);

}  // namespace kaplo
