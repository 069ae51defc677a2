#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace kaplo {

// Where a message stands in the desk's triage.
enum class CorrespondenceEnvironment {
    reception,  // "reception": incoming mail not yet routed
    desk,  // "desk": on the desk, in one of its trays
    cabinet,  // "cabinet": filed in the Filing Cabinet
    // "folder": seen only in its mail folder (opened there or found by a search of the server), on
    // neither the desk nor in the cabinet until the user routes it
    folder,
};

enum class WorkflowStatus {
    actionRequired,  // "action_required"
    waitingOn,  // "waiting_on"
    deferred,  // "deferred": put off until the reminder date
};

enum class CorrespondenceVisibility {
    privateOnly,  // "private"
    sharedOnDesk,  // "shared"
};

enum class ResponsibilityScope {
    unassigned,  // "unassigned"
    assignedToMe,  // "assigned_to_me"
    sharedWithMe,  // "shared_with_me"
};

[[nodiscard]] QString toString(CorrespondenceEnvironment environment);
[[nodiscard]] QString toString(WorkflowStatus status);
[[nodiscard]] QString toString(CorrespondenceVisibility visibility);
[[nodiscard]] QString toString(ResponsibilityScope scope);

template <> QList<CorrespondenceEnvironment> allCases<CorrespondenceEnvironment>();
template <> QList<WorkflowStatus> allCases<WorkflowStatus>();
template <> QList<CorrespondenceVisibility> allCases<CorrespondenceVisibility>();
template <> QList<ResponsibilityScope> allCases<ResponsibilityScope>();

// Whether the message waits for the user to route it: in Reception, or seen in its folder alone.
[[nodiscard]] bool awaitsRouting(CorrespondenceEnvironment environment);

[[nodiscard]] QString title(WorkflowStatus status);
[[nodiscard]] QString shortTitle(WorkflowStatus status);
[[nodiscard]] QString systemImage(WorkflowStatus status);
[[nodiscard]] QString title(CorrespondenceVisibility visibility);
[[nodiscard]] QString systemImage(CorrespondenceVisibility visibility);
[[nodiscard]] QString title(ResponsibilityScope scope);

// A message's triage record: where it stands on the desk and what people noted while working on it.
struct CorrespondenceWorkflow {
    QString deskID {};
    CorrespondenceEnvironment environment = CorrespondenceEnvironment::reception;
    std::optional<QString> trayID {};
    WorkflowStatus status = WorkflowStatus::actionRequired;
    std::optional<QString> workspaceID {};
    CorrespondenceVisibility visibility = CorrespondenceVisibility::privateOnly;
    ResponsibilityScope responsibility = ResponsibilityScope::unassigned;
    std::optional<QString> assignedMemberID {};
    std::optional<QString> assigneeName {};
    std::optional<QDateTime> reminderDate {};
    std::optional<QString> statusNote {};
    std::optional<QString> extractedAmount {};
    std::optional<QString> extractedReference {};
    std::optional<QDateTime> eventDate {};
    QDateTime updatedAt {};

    // The record of a message that has none stored yet: Reception of the built-in desk, action
    // required, private, unassigned, updated at the message's own date.
    [[nodiscard]] static CorrespondenceWorkflow makeDefault(const QDateTime& messageDate);

    bool operator==(const CorrespondenceWorkflow&) const = default;
};

size_t qHash(const CorrespondenceWorkflow& workflow, size_t seed = 0);
[[nodiscard]] QJsonObject toJson(const CorrespondenceWorkflow& workflow);
template <> CorrespondenceWorkflow fromJson<CorrespondenceWorkflow>(const QJsonValue& value);

}  // namespace kaplo
