#include "support/TestPaths.h"

#include <QDir>

namespace kaplo::test {

QString testDataPath(const QString& relativePath)
{
    const QString root = QStringLiteral(FENNOWICK_TEST_DATA_DIR);
    return relativePath.isEmpty() ? root : QDir::cleanPath(root + QLatin1Char('/') + relativePath);
}

}  // namespace kaplo::test
