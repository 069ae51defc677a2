#pragma once

#include <QLocale>

class QCoreApplication;

namespace kaplo {

// Puts Fennowick's catalogue for `locale`'s languages, and Qt's own for its standard buttons and dialogs,
// in front of the application's texts. A language without a catalogue shows the English texts.
void installTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

}  // namespace kaplo
