#pragma once

#include "State/MailStore.h"
#include "Views/Look/SmartDateFormatter.h"

#include <QDialog>
#include <QList>
#include <QTimeZone>

#include <QCoroTask>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kaplo {

// The End Day review: every item of the active desk (under the workspace filter) that still needs
// action, at most 500, each to defer until 09:00 tomorrow or to file; the desk's counters; an empty
// state when nothing is left; "Go to Reception" while mail waits there; "Done" is the default button.
// It reads the cache itself, on a worker thread, once when it opens; a row leaves the list only once
// its change was saved. Main thread only.
class EndDaySheet final : public QDialog {
    Q_OBJECT
public:
    enum class Page { loading, list, empty };

    // `now` and `zone` decide what "tomorrow" is; none means the wall clock and the system zone.
    explicit EndDaySheet(MailStore& store, QWidget* parent = nullptr, SmartDateFormatter::Clock now = {},
        QTimeZone zone = QTimeZone::systemTimeZone());

    [[nodiscard]] Page page() const;
    [[nodiscard]] const QList<EmailMessage>& actionItems() const { return m_items; }
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QPushButton& doneButton() const { return *m_done; }
    [[nodiscard]] QPushButton& goToReceptionButton() const { return *m_goToReception; }
    // The row of an item, for tests: its "Tomorrow 9am" and "File" buttons.
    [[nodiscard]] QWidget* row(const QString& messageID) const;

    void deferItemToTomorrow(const EmailMessage& item);
    void fileItem(const EmailMessage& item);

Q_SIGNALS:
    void loaded();
    // A deferral or filing has ended, saved or not.
    void itemHandled(const QString& messageID, bool saved);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> loadRemainingActionItems();
    QCoro::Task<> defer(EmailMessage item);
    QCoro::Task<> file(EmailMessage item);
    void handled(const QString& messageID, bool saved);
    void showItems();
    // Takes out the row of a handled item alone, so that the list stays where the user works; the
    // keys move on to the row that takes its place.
    void removeRow(const QString& messageID);
    void showCounters();
    void showVerdict();
    [[nodiscard]] QWidget* buildRow(const EmailMessage& item);

    MailStore& m_store;
    SmartDateFormatter::Clock m_now;
    QTimeZone m_zone;
    QList<EmailMessage> m_items;
    bool m_isLoading = true;
    bool m_loadStarted = false;

    QStackedWidget* m_icon = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_verdict = nullptr;
    QLabel* m_verdictDetail = nullptr;
    QList<QLabel*> m_counterValues;
    QStackedWidget* m_content = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_listPage = nullptr;
    QWidget* m_emptyPage = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_goToReception = nullptr;
    QPushButton* m_done = nullptr;
};

}  // namespace kaplo
