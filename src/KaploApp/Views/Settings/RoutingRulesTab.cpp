#include "Views/Settings/RoutingRulesTab.h"

#include "Views/Look/Accessibility.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/KeyedRowList.h"
#include "Views/Look/Theme.h"
#include "Views/Settings/SettingsControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kaplo {

namespace {

constexpr int trayPickerWidth = 150;

const QString exampleAddress = QStringLiteral("billing@supplier.example");
const QString exampleDomain = QStringLiteral("@newsletter.example");

std::optional<QString> formTrayID(const RoutingRuleForm& form, const QList<DeskTray>& trays)
{
    if (form.sendToCabinet)
        return std::nullopt;
    if (!form.targetTrayID.isEmpty())
        return form.targetTrayID;
    if (!trays.isEmpty())
        return trays.first().id;
    return std::nullopt;
}

QString firstTrayID(const QList<DeskTray>& trays)
{
    return trays.isEmpty() ? QString() : trays.first().id;
}

}  // namespace

RoutingRule makeRoutingRule(
    const RoutingRuleForm& form, const MailStore& store, const QUuid& uuid, const QDateTime& createdAt)
{
    const QString id = QStringLiteral("rule_") + uuid.toString(QUuid::WithoutBraces).left(8).toLower();
    return RoutingRule::make(id, store.activeDeskID(), form.pattern,
        form.sendToCabinet ? CorrespondenceEnvironment::cabinet : CorrespondenceEnvironment::desk,
        formTrayID(form, store.trays()), store.activeWorkspaceFilterID(), createdAt);
}

QString routingRuleTargetText(const RoutingRule& rule, const MailStore& store)
{
    if (rule.targetEnvironment == CorrespondenceEnvironment::cabinet)
        return RoutingRulesTab::tr("→ Filing Cabinet");
    // Its desk and trays are gone: naming one of the active desk's trays would claim it still routes.
    const QList<Desk>& desks = store.desks();
    if (std::none_of(
            desks.cbegin(), desks.cend(), [&rule](const Desk& desk) { return desk.id == rule.deskID; }))
        return RoutingRulesTab::tr("→ Deleted desk");
    const std::optional<DeskTray> tray = store.tray(rule.targetTrayID);
    //: the rule's target: %1 is a tray's name
    return RoutingRulesTab::tr("→ %1").arg(tray ? tray->name : RoutingRulesTab::tr("In Tray"));
}

RoutingRulesTab::RoutingRulesTab(MailStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(tr("Automatic Routing Rules"),
        Theme::font(TextStyle::headline, QFont::DemiBold), Theme::primary(), this));
    QLabel* caption
        = plainLabel(tr("Automatically route recurring senders (e.g. %1 or %2) straight out of Reception.")
                         .arg(exampleAddress, exampleDomain),
            Theme::font(TextStyle::caption, QFont::Normal), Theme::secondary(), this);
    caption->setWordWrap(true);
    titles->addWidget(caption);
    auto* header = new QHBoxLayout;
    header->addLayout(titles, 1);

    m_rules = new KeyedRowList(this);
    m_rules->setAccessibleName(tr("Routing Rules"));

    m_pattern = new QLineEdit(this);
    m_pattern->setAccessibleName(tr("Sender or @domain"));
    m_pattern->setPlaceholderText(tr("e.g. %1 or %2").arg(exampleDomain, exampleAddress));
    m_sendToCabinet = new QCheckBox(tr("File to Cabinet"), this);
    m_trayPicker = new QComboBox(this);
    nameWithoutVisibleLabel(*m_trayPicker, tr("Tray"));
    m_trayPicker->setFixedWidth(trayPickerWidth);
    m_add = new QPushButton(tr("Add Rule"), this);
    makeProminent(*m_add);
    m_add->setEnabled(false);
    auto* addForm = new QHBoxLayout;
    addForm->setSpacing(8);
    addForm->addWidget(m_pattern, 1);
    addForm->addWidget(m_sendToCabinet);
    addForm->addWidget(m_trayPicker);
    addForm->addWidget(m_add);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addLayout(header);
    layout->addWidget(m_rules, 1);
    layout->addLayout(addForm);

    connect(m_pattern, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_add->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_sendToCabinet, &QCheckBox::toggled, m_trayPicker, &QWidget::setHidden);
    connect(m_trayPicker, &QComboBox::activated, this,
        [this](int index) { m_targetTrayID = m_trayPicker->itemData(index).toString(); });
    connect(m_add, &QPushButton::clicked, this, &RoutingRulesTab::addRule);
    connect(m_pattern, &QLineEdit::returnPressed, this, &RoutingRulesTab::addRule);
    connect(&m_store, &MailStore::routingRulesChanged, this, &RoutingRulesTab::showRules);
    // Who may change a rule follows the session and whether its desk is shared.
    for (const auto changed : { &MailStore::desksChanged, &MailStore::teamSessionChanged })
        connect(&m_store, changed, this, &RoutingRulesTab::showRules);
    connect(&m_store, &MailStore::traysChanged, this, [this] {
        showTrayChoices();
        // Target texts name the active desk's trays.
        showRules();
    });

    showTrayChoices();
    showRules();
}

RoutingRuleForm RoutingRulesTab::form() const
{
    return { m_pattern->text(), m_targetTrayID, m_sendToCabinet->isChecked() };
}

void RoutingRulesTab::addRule()
{
    if (m_pattern->text().trimmed().isEmpty())
        return;
    const RoutingRule rule
        = makeRoutingRule(form(), m_store, QUuid::createUuid(), QDateTime::currentDateTimeUtc());
    // Cleared before the save starts: "Add Rule" is disabled at once, so a second click adds nothing.
    // The focus goes back to the pattern, where the next rule is typed, instead of moving on from the
    // disabled button to a row whose Space would run or delete it.
    m_pattern->clear();
    m_pattern->setFocus(Qt::OtherFocusReason);
    m_store.saveRoutingRule(rule, true);
}

void RoutingRulesTab::showEvent(QShowEvent* event)
{
    if (m_targetTrayID.isEmpty())
        chooseTray(firstTrayID(m_store.trays()));
    QWidget::showEvent(event);
}

void RoutingRulesTab::showRules()
{
    QList<KeyedRow> rows;
    for (const RoutingRule& rule : m_store.routingRules()) {
        const QString target = routingRuleTargetText(rule, m_store);
        rows.append({ rule.id, { recordLook(toJson(rule)), target, QString::number(m_store.canEdit(rule)) },
            [this, rule, target] { return ruleRow(rule, target); } });
    }
    m_rules->setRows(rows);
}

void RoutingRulesTab::showTrayChoices()
{
    m_trayPicker->clear();
    bool chosenIsListed = false;
    for (const DeskTray& tray : m_store.trays()) {
        m_trayPicker->addItem(tray.name, tray.id);
        chosenIsListed = chosenIsListed || tray.id == m_targetTrayID;
    }
    // A tray chosen on another desk would send the new desk's rule to that desk's tray.
    chooseTray(chosenIsListed ? m_targetTrayID : firstTrayID(m_store.trays()));
}

void RoutingRulesTab::chooseTray(const QString& trayID)
{
    m_targetTrayID = trayID;
    m_trayPicker->setCurrentIndex(trayID.isEmpty() ? -1 : m_trayPicker->findData(trayID));
}

QWidget* RoutingRulesTab::ruleRow(const RoutingRule& rule, const QString& targetText)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(10);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(settingsSymbol(QStringLiteral("arrow.triangle.branch"), Theme::accent(), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(
        rule.senderPattern, Theme::font(TextStyle::callout, QFont::DemiBold), Theme::primary(), row));
    texts->addWidget(
        plainLabel(targetText, Theme::font(TextStyle::caption, QFont::Normal), Theme::secondary(), row));
    layout->addLayout(texts);
    layout->addStretch(1);
    if (!m_store.canEdit(rule)) {
        layout->addWidget(adminManagedLock(row));
        return row;
    }
    auto* runNow = new QPushButton(tr("Run Now"), row);
    runNow->setFont(Theme::font(TextStyle::caption));
    auto* remove = borderlessSymbolButton(QStringLiteral("trash"), tr("Delete Rule"), row);
    layout->addWidget(runNow);
    layout->addWidget(remove);
    connect(runNow, &QPushButton::clicked, this, [this, rule] { m_store.saveRoutingRule(rule, true); });
    connect(remove, &QToolButton::clicked, this, [this, rule] { m_store.deleteRoutingRule(rule); });
    return row;
}

}  // namespace kaplo
