#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace kaplo::test {

// Saves what a person should look at after a run as <build>/screens/<name>.png (<name>-de.png in a
// run in German) and returns the picture. The widget is shown and laid out first.
QImage saveScreenshot(QWidget& widget, const QString& name);
void saveScreenshot(const QImage& image, const QString& name);

// Where a screenshot named `name` is saved: <build>/screens/<name>.png, the folder made if missing.
QString screenshotPath(const QString& name);

// The number of pixels that are not fully transparent.
[[nodiscard]] int paintedPixelCount(const QImage& image);

}  // namespace kaplo::test
