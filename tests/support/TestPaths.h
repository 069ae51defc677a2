#pragma once

#include <QString>

namespace kaplo::test {

// A file under the source tree's tests/data folder, or the folder itself for an empty path. Only
// TestPaths.cpp knows where the tree lies, so that every other test file compiles the same in any
// clone and a build in another folder reuses its compiled objects.
QString testDataPath(const QString& relativePath = {});

}  // namespace kaplo::test
