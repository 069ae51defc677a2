#pragma once

#include "Models/WorkflowModels.h"

#include <QString>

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

    [[nodiscard]] Kind kind() const { return kind_; }
    // The status of `deskGlobalStatus`, none for the other cases.
    [[nodiscard]] const std::optional<WorkflowStatus>& status() const { return status_; }
    // The tray identifier of `tray`, none for the other cases.
    [[nodiscard]] const std::optional<QString>& trayID() const { return trayID_; }

    bool operator==(const SidebarDestination&) const = default;

private:
    explicit SidebarDestination(Kind kind)
        : kind_(kind)
    {
    }

    Kind kind_ = Kind::myDeskOverview;
    std::optional<WorkflowStatus> status_ {};
    std::optional<QString> trayID_ {};
};

// The case's position, then the payload: the status's stored text or the tray identifier.
size_t qHash(const SidebarDestination& destination, size_t seed = 0);

}  // namespace kaplo
