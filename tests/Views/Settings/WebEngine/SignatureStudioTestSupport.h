#pragma once

#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SignaturesSettingsView.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace kaplo::test {

// The studio's questions, answered as the test says and recorded.
class RecordingConfirmations final : public Confirmations {
public:
    bool confirm(QWidget*, const ConfirmationRequest& request) override
    {
        requests.append(request);
        return answer;
    }
    QList<ConfirmationRequest> requests;
    bool answer = false;
};

// The file panels: opening gives `path` (none: cancelled); saving is always cancelled.
class ChosenFile final : public FileDialogs {
public:
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&) override { return path; }
    std::optional<QString> path;
};

// The colour well's picker gives `color` (none: cancelled).
class ChosenColor final : public ColorPicker {
public:
    std::optional<QColor> pickColor(QWidget*, const QColor&) override { return color; }
    std::optional<QColor> color;
};

}  // namespace kaplo::test
