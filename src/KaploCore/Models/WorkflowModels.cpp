#include "Models/WorkflowModels.h"

#include "Models/DeskModels.h"

#include <QCoreApplication>

namespace kaplo {

QString toString(CorrespondenceEnvironment environment)
{
    switch (environment) {
    case CorrespondenceEnvironment::reception:
        return QStringLiteral("reception");
    case CorrespondenceEnvironment::desk:
        return QStringLiteral("desk");
    case CorrespondenceEnvironment::cabinet:
        return QStringLiteral("cabinet");
    case CorrespondenceEnvironment::folder:
        return QStringLiteral("folder");
    }
    Q_UNREACHABLE();
}

QString toString(WorkflowStatus status)
{
    switch (status) {
    case WorkflowStatus::actionRequired:
        return QStringLiteral("action_required");
    case WorkflowStatus::waitingOn:
        return QStringLiteral("waiting_on");
    case WorkflowStatus::deferred:
        return QStringLiteral("deferred");
    }
    Q_UNREACHABLE();
}

QString toString(CorrespondenceVisibility visibility)
{
    switch (visibility) {
    case CorrespondenceVisibility::privateOnly:
        return QStringLiteral("private");
    case CorrespondenceVisibility::sharedOnDesk:
        return QStringLiteral("shared");
    }
    Q_UNREACHABLE();
}

QString toString(ResponsibilityScope scope)
{
    switch (scope) {
    case ResponsibilityScope::unassigned:
        return QStringLiteral("unassigned");
    case ResponsibilityScope::assignedToMe:
        return QStringLiteral("assigned_to_me");
    case ResponsibilityScope::sharedWithMe:
        return QStringLiteral("shared_with_me");
    }
    Q_UNREACHABLE();
}

template <> QList<CorrespondenceEnvironment> allCases<CorrespondenceEnvironment>()
{
    return { CorrespondenceEnvironment::reception, CorrespondenceEnvironment::desk,
        CorrespondenceEnvironment::cabinet, CorrespondenceEnvironment::folder };
}

bool awaitsRouting(CorrespondenceEnvironment environment)
{
    return environment == CorrespondenceEnvironment::reception
        || environment == CorrespondenceEnvironment::folder;
}

template <> QList<WorkflowStatus> allCases<WorkflowStatus>()
{
    return { WorkflowStatus::actionRequired, WorkflowStatus::waitingOn, WorkflowStatus::deferred };
}

template <> QList<CorrespondenceVisibility> allCases<CorrespondenceVisibility>()
{
    return { CorrespondenceVisibility::privateOnly, CorrespondenceVisibility::sharedOnDesk };
}

template <> QList<ResponsibilityScope> allCases<ResponsibilityScope>()
{
    return { ResponsibilityScope::unassigned, ResponsibilityScope::assignedToMe,
        ResponsibilityScope::sharedWithMe };
}

QString title(WorkflowStatus status)
{
    switch (status) {
    case WorkflowStatus::actionRequired:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Action required");
    case WorkflowStatus::waitingOn:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Waiting On");
    case WorkflowStatus::deferred:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Deferred");
    }
    Q_UNREACHABLE();
}

QString shortTitle(WorkflowStatus status)
{
    switch (status) {
    case WorkflowStatus::actionRequired:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Needs action");
    case WorkflowStatus::waitingOn:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Waiting On");
    case WorkflowStatus::deferred:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Deferred");
    }
    Q_UNREACHABLE();
}

QString systemImage(WorkflowStatus status)
{
    switch (status) {
    case WorkflowStatus::actionRequired:
        return QStringLiteral("bolt.circle.fill");
    case WorkflowStatus::waitingOn:
        return QStringLiteral("hourglass");
    case WorkflowStatus::deferred:
        return QStringLiteral("clock.arrow.circlepath");
    }
    Q_UNREACHABLE();
}

QString title(CorrespondenceVisibility visibility)
{
    switch (visibility) {
    case CorrespondenceVisibility::privateOnly:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Private");
    case CorrespondenceVisibility::sharedOnDesk:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Shared on Desk");
    }
    Q_UNREACHABLE();
}

QString systemImage(CorrespondenceVisibility visibility)
{
    switch (visibility) {
    case CorrespondenceVisibility::privateOnly:
        return QStringLiteral("lock.fill");
    case CorrespondenceVisibility::sharedOnDesk:
        return QStringLiteral("person.2.fill");
    }
    Q_UNREACHABLE();
}

QString title(ResponsibilityScope scope)
{
    switch (scope) {
    case ResponsibilityScope::unassigned:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Everyone");
    case ResponsibilityScope::assignedToMe:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Assigned to me");
    case ResponsibilityScope::sharedWithMe:
        return QCoreApplication::translate("kaplo::WorkflowModels", "Shared with me");
    }
    Q_UNREACHABLE();
}

CorrespondenceWorkflow CorrespondenceWorkflow::makeDefault(const QDateTime& messageDate)
{
    CorrespondenceWorkflow workflow;
    workflow.deskID = defaultDeskID;
    workflow.environment = CorrespondenceEnvironment::reception;
    workflow.status = WorkflowStatus::actionRequired;
    workflow.visibility = CorrespondenceVisibility::privateOnly;
    workflow.responsibility = ResponsibilityScope::unassigned;
    workflow.updatedAt = messageDate;
    return workflow;
}

size_t qHash(const CorrespondenceWorkflow& w, size_t seed)
{
    return hashing::hashFields(seed, w.deskID, w.environment, w.trayID, w.status, w.workspaceID, w.visibility,
        w.responsibility, w.assignedMemberID, w.assigneeName, w.reminderDate, w.statusNote, w.extractedAmount,
        w.extractedReference, w.eventDate, w.updatedAt);
}

QJsonObject toJson(const CorrespondenceWorkflow& w)
{
    return json::ObjectWriter()
        .set("deskID", w.deskID)
        .set("environment", w.environment)
        .set("trayID", w.trayID)
        .set("status", w.status)
        .set("workspaceID", w.workspaceID)
        .set("visibility", w.visibility)
        .set("responsibility", w.responsibility)
        .set("assignedMemberID", w.assignedMemberID)
        .set("assigneeName", w.assigneeName)
        .set("reminderDate", w.reminderDate)
        .set("statusNote", w.statusNote)
        .set("extractedAmount", w.extractedAmount)
        .set("extractedReference", w.extractedReference)
        .set("eventDate", w.eventDate)
        .set("updatedAt", w.updatedAt)
        .object();
}

template <> CorrespondenceWorkflow fromJson<CorrespondenceWorkflow>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return CorrespondenceWorkflow {
        .deskID = in.required<QString>("deskID"),
        .environment = in.required<CorrespondenceEnvironment>("environment"),
        .trayID = in.optional<QString>("trayID"),
        .status = in.required<WorkflowStatus>("status"),
        .workspaceID = in.optional<QString>("workspaceID"),
        .visibility = in.required<CorrespondenceVisibility>("visibility"),
        .responsibility = in.required<ResponsibilityScope>("responsibility"),
        .assignedMemberID = in.optional<QString>("assignedMemberID"),
        .assigneeName = in.optional<QString>("assigneeName"),
        .reminderDate = in.optional<QDateTime>("reminderDate"),
        .statusNote = in.optional<QString>("statusNote"),
        .extractedAmount = in.optional<QString>("extractedAmount"),
        .extractedReference = in.optional<QString>("extractedReference"),
        .eventDate = in.optional<QDateTime>("eventDate"),
        .updatedAt = in.required<QDateTime>("updatedAt"),
    };
}

}  // namespace kaplo
