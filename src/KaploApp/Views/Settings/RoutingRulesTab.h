#pragma once

#include "State/MailStore.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kaplo {

class KeyedRowList;

// What the add-rule form holds.
struct RoutingRuleForm {
    QString pattern {};
    // The chosen tray; empty means none chosen.
    QString targetTrayID {};
    bool sendToCabinet = false;
};

// The rule "Add Rule" makes: "rule_" and the first 8 hexadecimal digits of `uuid`, lower-cased; the
// active desk; the pattern trimmed and lower-cased; the cabinet without a tray, else the chosen tray,
// else the active desk's first tray, else none; the workspace filter the lists apply now.
[[nodiscard]] RoutingRule makeRoutingRule(
    const RoutingRuleForm& form, const MailStore& store, const QUuid& uuid, const QDateTime& createdAt);

// The target text of a rule's row: "→ Filing Cabinet", or "→ " and the name of the active desk's tray
// that the store finds for the rule's tray ("In Tray" when it finds none). A rule of another desk is
// described with the active desk's trays too.
[[nodiscard]] QString routingRuleTargetText(const RoutingRule& rule, const MailStore& store);

// The settings window's "Rules" tab: every desk's routing rules, each to apply to Reception now
// ("Run Now") or to delete without asking, over a one-line form that adds a rule for the active desk and
// applies it to Reception at once. The form's pattern is cleared before the rule is saved, so a second
// click adds nothing. The chosen tray follows the active desk: when the trays change and no longer hold
// it, the first tray (or none) is chosen, so that a rule never names another desk's tray. Saving,
// applying, the team copy, the toast and the errors are the store's. Main thread only.
class RoutingRulesTab final : public QWidget {
    Q_OBJECT
public:
    explicit RoutingRulesTab(MailStore& store, QWidget* parent = nullptr);

    [[nodiscard]] RoutingRuleForm form() const;
    [[nodiscard]] KeyedRowList& ruleList() const { return *m_rules; }
    [[nodiscard]] QLineEdit& patternField() const { return *m_pattern; }
    [[nodiscard]] QCheckBox& cabinetToggle() const { return *m_sendToCabinet; }
    [[nodiscard]] QComboBox& trayPicker() const { return *m_trayPicker; }
    [[nodiscard]] QPushButton& addButton() const { return *m_add; }

    void addRule();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRules();
    void showTrayChoices();
    void chooseTray(const QString& trayID);
    [[nodiscard]] QWidget* ruleRow(const RoutingRule& rule, const QString& targetText);

    MailStore& m_store;
    QString m_targetTrayID;
    KeyedRowList* m_rules = nullptr;
    QLineEdit* m_pattern = nullptr;
    QCheckBox* m_sendToCabinet = nullptr;
    QComboBox* m_trayPicker = nullptr;
    QPushButton* m_add = nullptr;
};

}  // namespace kaplo
