#pragma once

#include "Views/Settings/SettingsView.h"
#include "support/MailStoreHarness.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <optional>

namespace kaplo::test {

// File panels that answer at once with what the test set, and remember what they were asked.
class ScriptedFileDialogs final : public FileDialogs {
public:
    std::optional<QString> saveFileName(
        QWidget*, const QString&, const QString& suggestedName, const QString& filter) override
    {
        suggestedNames.append(suggestedName);
        filters.append(filter);
        return answer;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString& filter) override
    {
        filters.append(filter);
        return answer;
    }

    std::optional<QString> answer;
    QStringList suggestedNames;
    QStringList filters;
};

// The program's German catalogue in front of the English while it lives, as on a German desktop. Widgets
// take their texts when they are made: make them after this.
class GermanTexts {
public:
    GermanTexts()
        : m_loaded(m_translator.load(QLocale(QLocale::German), QStringLiteral("fennowick"),
                       QStringLiteral("_"), QStringLiteral(":/i18n"))
            && QCoreApplication::installTranslator(&m_translator))
    {
    }
    [[nodiscard]] bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded;
};

// Confirmations answered by the test, each request kept.
class ScriptedConfirmations final : public Confirmations {
public:
    bool confirm(QWidget*, const ConfirmationRequest& request) override
    {
        requests.append(request);
        return answer;
    }

    bool answer = false;
    QList<ConfirmationRequest> requests;
};

// A settings window over a harness's store, with scripted dialogs, counting how often it raised the
// main window.
struct SettingsUnderTest {
    explicit SettingsUnderTest(MailStore& store)
    {
        SettingsServices services;
        services.fileDialogs = fileDialogs;
        services.confirmations = confirmations;
        services.raiseMainWindow = [this] { ++mainWindowRaised; };
        window = std::make_unique<SettingsWindow>(&store, std::move(services));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    // Shows the window on the tab of that title and gives the tab's content.
    template <typename Tab> Tab& open(const QString& title)
    {
        QTabWidget& tabs = *window->tabs();
        for (int index = 0; index < tabs.count(); ++index)
            if (tabs.widget(index)->objectName() == title)
                tabs.setCurrentIndex(index);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        Tab* tab = tabs.currentWidget()->findChild<Tab*>();
        Q_ASSERT(tab);
        return *tab;
    }

    std::shared_ptr<ScriptedFileDialogs> fileDialogs = std::make_shared<ScriptedFileDialogs>();
    std::shared_ptr<ScriptedConfirmations> confirmations = std::make_shared<ScriptedConfirmations>();
    int mainWindowRaised = 0;
    std::unique_ptr<SettingsWindow> window;
};

}  // namespace kaplo::test
