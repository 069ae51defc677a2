#include "Models/WorkflowModels.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(WorkflowModelsTest, StoredTextsMatchExactly)
{
    EXPECT_EQ(fromString<WorkflowStatus>(QStringLiteral("waiting_on")), WorkflowStatus::waitingOn);
    for (const char* text : { "Waiting On", "WAITING_ON", "" })
        EXPECT_EQ(fromString<WorkflowStatus>(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(fromString<CorrespondenceVisibility>(QStringLiteral("shared")),
        CorrespondenceVisibility::sharedOnDesk);
    EXPECT_EQ(
        fromString<ResponsibilityScope>(QStringLiteral("assigned_to_me")), ResponsibilityScope::assignedToMe);
    EXPECT_EQ(allCases<CorrespondenceEnvironment>(),
        (QList { CorrespondenceEnvironment::reception, CorrespondenceEnvironment::desk,
            CorrespondenceEnvironment::cabinet, CorrespondenceEnvironment::folder }));
    EXPECT_EQ(
        fromString<CorrespondenceEnvironment>(QStringLiteral("folder")), CorrespondenceEnvironment::folder);
    // Mail seen only in its folder waits to be routed, as Reception's does; what is routed does not.
    EXPECT_TRUE(awaitsRouting(CorrespondenceEnvironment::reception));
    EXPECT_TRUE(awaitsRouting(CorrespondenceEnvironment::folder));
    EXPECT_FALSE(awaitsRouting(CorrespondenceEnvironment::desk));
    EXPECT_FALSE(awaitsRouting(CorrespondenceEnvironment::cabinet));
}

TEST(WorkflowModelsTest, TitlesShownByTheViews)
{
    EXPECT_EQ(title(ResponsibilityScope::unassigned), QStringLiteral("Everyone"));
    EXPECT_EQ(title(WorkflowStatus::actionRequired), QStringLiteral("Action required"));
    EXPECT_EQ(shortTitle(WorkflowStatus::actionRequired), QStringLiteral("Needs action"));
    EXPECT_EQ(title(CorrespondenceVisibility::sharedOnDesk), QStringLiteral("Shared on Desk"));
    EXPECT_EQ(systemImage(WorkflowStatus::deferred), QStringLiteral("clock.arrow.circlepath"));
}

TEST(WorkflowModelsTest, DefaultWorkflowOfAMessageWithoutOne)
{
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const CorrespondenceWorkflow workflow = CorrespondenceWorkflow::makeDefault(date);
    EXPECT_EQ(workflow.deskID, QStringLiteral("default"));
    EXPECT_EQ(workflow.environment, CorrespondenceEnvironment::reception);
    EXPECT_EQ(workflow.status, WorkflowStatus::actionRequired);
    EXPECT_EQ(workflow.visibility, CorrespondenceVisibility::privateOnly);
    EXPECT_EQ(workflow.responsibility, ResponsibilityScope::unassigned);
    EXPECT_EQ(workflow.updatedAt, date);
    EXPECT_EQ(toJson(workflow).size(), 6);
}

}  // namespace
}  // namespace kaplo
