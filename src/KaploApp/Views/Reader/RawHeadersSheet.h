#pragma once

#include "Models/MessageModels.h"

#include <QDialog>

class QPlainTextEdit;

namespace kaplo {

// The message's header block as cached, selectable, in a 620 by 420 sheet that "Done" or Escape closes.
class RawHeadersSheet final : public QDialog {
    Q_OBJECT
public:
    explicit RawHeadersSheet(const EmailMessage& message, QWidget* parent = nullptr);

private:
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace kaplo
