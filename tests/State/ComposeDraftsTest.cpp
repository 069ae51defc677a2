// The composer's drafts as the store keeps them: one per identifier, found by exactly that identifier,
// newest first, and a failing cache step in the banner.

#include "State/MailStore.h"

#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

ComposeDraft composed(const QString& id, const QString& subject, qint64 updated)
{
    ComposeDraft draft;
    draft.id = id;
    draft.toText = QStringLiteral("bea@example.com");
    draft.subject = subject;
    draft.bodyText = QStringLiteral("Hello Bea");
    draft.updatedAt = fixtures::at(updated);
    return draft;
}

template <typename T> void run(QCoro::Task<T> task)
{
    ASSERT_TRUE(test::runToEnd(std::move(task)));
}

QStringList subjects(const QList<ComposeDraft>& drafts)
{
    QStringList result;
    for (const ComposeDraft& draft : drafts)
        result.append(draft.subject);
    return result;
}

TEST(ComposeDrafts, OneRowPerIdentifierFoundExactlyAndNewestFirst)
{
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    run(store.saveComposeDraft(composed("new::default", "First try", 1'700'000'100)));
    run(store.saveComposeDraft(composed("reply::A::INBOX::7", "Re: Lunch", 1'700'000'300)));
    run(store.saveComposeDraft(composed("new::default", "Second try", 1'700'000'200)));
    run(store.saveComposeDraft(composed("forward::A::INBOX::7", "Fwd: Lunch", 1'600'000'000)));

    EXPECT_EQ(subjects(store.composeDrafts()), QStringList({ "Re: Lunch", "Second try", "Fwd: Lunch" }))
        << "one row for new::default, holding the second save; the oldest last";
    EXPECT_EQ(store.draft("new::default"), composed("new::default", "Second try", 1'700'000'200));
    EXPECT_FALSE(store.draft("NEW::default")) << "identifiers are compared with their letter case";
    EXPECT_FALSE(store.draft("new::"));

    run(store.deleteComposeDraft("reply::nothing-saved"));
    EXPECT_EQ(store.composeDrafts().size(), 3);
    run(store.deleteComposeDraft("new::default"));
    EXPECT_FALSE(store.draft("new::default"));
    EXPECT_EQ(store.bannerError(), std::nullopt);
}

TEST(ComposeDrafts, AFailingSaveShowsTheCachesMessageAndKeepsTheList)
{
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    run(store.saveComposeDraft(composed("new::default", "Kept", 1'700'000'000)));
    SqlProbe(harness.cachePath())
        .exec("CREATE TRIGGER frozen BEFORE INSERT ON compose_drafts "
              "BEGIN SELECT RAISE(ABORT, 'frozen for the test'); END;");

    run(store.saveComposeDraft(composed("reply::B::INBOX::1", "Lost", 1'700'000'500)));

    ASSERT_TRUE(store.bannerError());
    EXPECT_TRUE(store.bannerError()->contains("frozen for the test"));
    EXPECT_EQ(subjects(store.composeDrafts()), QStringList { "Kept" });
}

}  // namespace
}  // namespace kaplo
