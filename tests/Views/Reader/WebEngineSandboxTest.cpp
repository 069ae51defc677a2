#include "Views/Reader/WebEngineSandbox.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(WebEngineSandboxTest, TheEngineRefusesRootOnlyWhileItsSandboxIsOn)
{
    struct Row {
        const char* name;
        uid_t user;
        QStringList environment;
        bool refuses;
    };
    const Row rows[] = {
        { "a user", 1000, {}, false },
        { "root", 0, {}, true },
        { "root with the sandbox turned off", 0, { QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1") }, false },
        { "root with --no-sandbox among the flags", 0,
            { QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--proxy-server=x --no-sandbox") }, false },
        { "root with other flags", 0, { QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxes") }, true },
        { "root with an empty switch", 0, { QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=") }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment environment;
        for (const QString& entry : row.environment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        EXPECT_EQ(webEngineRefusesToRun(row.user, environment), row.refuses);
    }
}

}  // namespace
}  // namespace kaplo
