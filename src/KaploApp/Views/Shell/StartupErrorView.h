#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace kaplo {

// What the main window shows, alone, when the mail cache cannot be opened: a title, the failure's
// own text and a "Quit" button, in a fixed 480 by 320 frame. There is no retry: the user quits and
// starts the program again.
class StartupErrorView final : public QWidget {
    Q_OBJECT
public:
    // Without a message, the view says "Failed to initialize local database.".
    explicit StartupErrorView(const std::optional<QString>& errorMessage, QWidget* parent = nullptr);

    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }
    [[nodiscard]] QPushButton& quitButton() const { return *m_quitButton; }

Q_SIGNALS:
    // "Quit" was pressed; the application ends the process.
    void quitRequested();

private:
    QString m_errorMessage;
    QPushButton* m_quitButton;
};

}  // namespace kaplo
