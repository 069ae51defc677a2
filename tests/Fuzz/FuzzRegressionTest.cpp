// Replays every input kept in tests/data/fuzz-regressions/<target>/ through that fuzz target, built here
// without libFuzzer: an input that once crashed a parser, hung it or broke one of its properties must
// pass for good. When a fuzz run finds a new one, its artifact goes into the target's folder.

#include "FuzzTarget.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>

#include <gtest/gtest.h>

namespace kaplo::fuzz {

namespace {

QHash<QString, TargetFunction>& targets()
{
    static QHash<QString, TargetFunction> registered;
    return registered;
}

}  // namespace

bool registerTarget(const char* name, TargetFunction function)
{
    targets().insert(QString::fromLatin1(name), function);
    return true;
}

namespace {

TEST(FuzzRegressionTest, EveryKeptInputPassesItsTarget)
{
    const QDir root(test::testDataPath(QStringLiteral("fuzz-regressions")));
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(folders.isEmpty()) << "no inputs under " << root.path().toStdString();
    for (const QString& target : folders) {
        ASSERT_TRUE(targets().contains(target)) << "no fuzz target named " << target.toStdString();
        const QDir inputs(root.filePath(target));
        for (const QString& name : inputs.entryList(QDir::Files)) {
            SCOPED_TRACE((target + u'/' + name).toStdString());
            QFile file(inputs.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray input = file.readAll();
            EXPECT_NO_THROW(targets().value(target)(
                reinterpret_cast<const std::uint8_t*>(input.constData()), input.size()));
        }
    }
}

}  // namespace

}  // namespace kaplo::fuzz
