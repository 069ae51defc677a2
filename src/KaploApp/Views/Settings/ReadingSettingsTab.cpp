#include "Views/Settings/ReadingSettingsTab.h"

#include "State/MailStore.h"
#include "State/UpdateChecker.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

constexpr int tabPadding = 10;
const QString noSound = QStringLiteral("None");
const QString diagnosticsFileName = QStringLiteral("Fennowick-Diagnostics.txt");

// A group of the form; its title is semibold, its controls take the body font each.
QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(uiText(title), parent);
    box->setFont(Theme::font(TextStyle::body, QFont::DemiBold));
    return box;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, Theme::font(TextStyle::caption), Theme::secondary(), parent);
    label->setWordWrap(true);
    return label;
}

QPushButton* smallButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(uiText(title), parent);
    button->setFont(Theme::font(TextStyle::callout));
    return button;
}

void useBodyFont(QWidget& widget)
{
    widget.setFont(Theme::font(TextStyle::body));
}

}  // namespace

ReadingSettingsTab::ReadingSettingsTab(SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_store(context.store)
{
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(tabPadding, tabPadding, tabPadding, tabPadding);
    sections->setSpacing(12);
    sections->addWidget(buildAlertsSection());
    sections->addWidget(buildReadingSection());
    sections->addWidget(buildOutboxSection());
    sections->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(tr("Reading & Alerts"));
    // The keyboard goes to the settings in it, and it scrolls to each; it is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QCheckBox* ReadingSettingsTab::addToggle(QFormLayout& form, const QString& text,
    bool (MailStore::*read)() const, void (MailStore::*write)(bool), void (MailStore::*changed)())
{
    auto* toggle = new QCheckBox(uiText(text), form.parentWidget());
    useBodyFont(*toggle);
    toggle->setChecked((m_store.*read)());
    connect(toggle, &QCheckBox::toggled, &m_store, [this, write](bool on) { (m_store.*write)(on); });
    connect(&m_store, changed, toggle, [this, toggle, read] {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked((m_store.*read)());
    });
    form.addRow(toggle);
    return toggle;
}

QLabel* ReadingSettingsTab::addSoundRow(QFormLayout& form, const QString& label, const QString& previewName,
    const QString& (MailStore::*read)() const, void (MailStore::*write)(const QString&),
    void (MailStore::*changed)())
{
    QWidget* parent = form.parentWidget();
    auto* picker = new QComboBox(parent);
    useBodyFont(*picker);
    picker->setAccessibleName(label);
    for (const SystemSoundChoice sound : allCases<SystemSoundChoice>())
        picker->addItem(
            toString(sound) == noSound ? tr("None", "no sound") : toString(sound), toString(sound));
    auto* preview = new QToolButton(parent);
    preview->setIcon(symbolIcon(QStringLiteral("speaker.wave.2"), Theme::primary()));
    preview->setAccessibleName(previewName);
    if (label == tr("New Mail Sound"))
        preview->setToolTip(previewName);
    preview->setFocusPolicy(Qt::StrongFocus);

    // A stored name that is none of the choices leaves the picker without a selection, and can still be
    // previewed.
    const auto show = [this, picker, preview, read] {
        const QSignalBlocker blocker(picker);
        const QString name = (m_store.*read)();
        picker->setCurrentIndex(picker->findData(name));
        preview->setEnabled(name != noSound);
    };
    show();
    connect(&m_store, changed, picker, show);
    connect(picker, &QComboBox::activated, &m_store,
        [this, picker, write] { (m_store.*write)(picker->currentData().toString()); });
    connect(
        preview, &QToolButton::clicked, &m_store, [this, read] { m_store.previewSound((m_store.*read)()); });

    auto* row = new QHBoxLayout;
    row->addWidget(picker, 1);
    row->addWidget(preview);
    // A label with a buddy reads "&" as a shortcut mark, even as plain text.
    QLabel* caption = plainLabel(uiText(label), parent);
    useBodyFont(*caption);
    caption->setBuddy(picker);
    form.addRow(caption, row);
    return caption;
}

QWidget* ReadingSettingsTab::buildAlertsSection()
{
    QGroupBox* box = section(tr("Alerts, Sounds & Animations"), this);
    m_alertsForm = new QFormLayout(box);
    QFormLayout& form = *m_alertsForm;
    addToggle(form, tr("Show desktop notifications for new mail"), &MailStore::enableNotifications,
        &MailStore::setEnableNotifications, &MailStore::enableNotificationsChanged);

    auto* badge = new QComboBox(box);
    useBodyFont(*badge);
    badge->setAccessibleName(tr("App Launcher Badge"));
    for (const DockBadgeMode mode : allCases<DockBadgeMode>())
        badge->addItem(title(mode), QVariant::fromValue(static_cast<int>(mode)));
    const auto showBadge = [this, badge] {
        const QSignalBlocker blocker(badge);
        badge->setCurrentIndex(badge->findData(static_cast<int>(m_store.dockBadgeMode())));
    };
    showBadge();
    connect(&m_store, &MailStore::dockBadgeModeChanged, badge, showBadge);
    connect(badge, &QComboBox::activated, &m_store, [this, badge] {
        m_store.setDockBadgeMode(static_cast<DockBadgeMode>(badge->currentData().toInt()));
    });
    QLabel* badgeLabel = plainLabel(tr("App Launcher Badge"), box);
    useBodyFont(*badgeLabel);
    badgeLabel->setBuddy(badge);
    form.addRow(badgeLabel, badge);

    addSoundRow(form, tr("New Mail Sound"), tr("Preview new mail sound"), &MailStore::newMailSoundName,
        &MailStore::setNewMailSoundName, &MailStore::newMailSoundNameChanged);
    addToggle(form, tr("Play subtle sounds on triage & when all is done"), &MailStore::enableActionSounds,
        &MailStore::setEnableActionSounds, &MailStore::enableActionSoundsChanged);
    m_actionSoundRow = addSoundRow(form, tr("Tray & Action Sound"), tr("Preview action sound"),
        &MailStore::actionSoundName, &MailStore::setActionSoundName, &MailStore::actionSoundNameChanged);
    m_celebrationSoundRow = addSoundRow(form, tr("All Done Sound"), tr("Preview celebration sound"),
        &MailStore::celebrationSoundName, &MailStore::setCelebrationSoundName,
        &MailStore::celebrationSoundNameChanged);
    addToggle(form, tr("Play animations when all is done & mail is sent"),
        &MailStore::enableCelebrationAnimations, &MailStore::setEnableCelebrationAnimations,
        &MailStore::enableCelebrationAnimationsChanged);
    showActionSoundRows();
    connect(&m_store, &MailStore::enableActionSoundsChanged, this, &ReadingSettingsTab::showActionSoundRows);
    return box;
}

void ReadingSettingsTab::showActionSoundRows()
{
    // The hidden rows keep their stored names, shown again when the sounds come back on.
    const bool on = m_store.enableActionSounds();
    m_alertsForm->setRowVisible(m_actionSoundRow, on);
    m_alertsForm->setRowVisible(m_celebrationSoundRow, on);
}

QWidget* ReadingSettingsTab::buildReadingSection()
{
    QGroupBox* box = section(tr("Reading & Sync Behaviour"), this);
    QFormLayout& form = *new QFormLayout(box);
    addToggle(form, tr("Block remote images by default"), &MailStore::blockRemoteImagesByDefault,
        &MailStore::setBlockRemoteImagesByDefault, &MailStore::blockRemoteImagesByDefaultChanged);
    form.addRow(caption(tr("Prevents tracking pixels from loading automatically. You can load images for "
                           "individual emails anytime."),
        box));
    addToggle(form, tr("Compact message list rows"), &MailStore::compactRows, &MailStore::setCompactRows,
        &MailStore::compactRowsChanged);
    form.addRow(
        caption(tr("Hides preview snippets in the list so more correspondence fits on screen."), box));
    addToggle(form, tr("Show plain text in a fixed-width font"), &MailStore::plainTextInFixedWidth,
        &MailStore::setPlainTextInFixedWidth, &MailStore::plainTextInFixedWidthChanged);
    form.addRow(
        caption(tr("Keeps the columns of tables and aligned text in mail written without formatting."), box));
    addToggle(form, tr("Also archive on mail server when filing to Cabinet"),
        &MailStore::archiveOnServerWhenFiling, &MailStore::setArchiveOnServerWhenFiling,
        &MailStore::archiveOnServerWhenFilingChanged);
    addToggle(form, tr("Save sent messages to IMAP Sent folder"), &MailStore::saveSentToIMAP,
        &MailStore::setSaveSentToIMAP, &MailStore::saveSentToIMAPChanged);
    return box;
}

QWidget* ReadingSettingsTab::buildOutboxSection()
{
    QGroupBox* box = section(tr("Outbox & Diagnostics"), this);
    auto* rows = new QVBoxLayout(box);

    auto* outbox = new QHBoxLayout;
    QLabel* outboxTitle = plainLabel(tr("Outbox Queue"), box);
    useBodyFont(*outboxTitle);
    m_outboxCount = plainLabel(QString(), box);
    useBodyFont(*m_outboxCount);
    m_retryNow = smallButton(tr("Retry Now"), box);
    connect(m_retryNow, &QPushButton::clicked, &m_store,
        [this] { m_store.flushOutbox(MailStore::OutboxFlush::retryNow); });
    outbox->addWidget(outboxTitle);
    outbox->addStretch();
    outbox->addWidget(m_outboxCount);
    outbox->addWidget(m_retryNow);
    rows->addLayout(outbox);
    m_unreadableOutbox = new QWidget(box);
    auto* unreadable = new QVBoxLayout(m_unreadableOutbox);
    unreadable->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(m_unreadableOutbox);
    showOutbox();
    connect(&m_store, &MailStore::outboxItemsChanged, this, &ReadingSettingsTab::showOutbox);

    auto* diagnostics = new QHBoxLayout;
    auto* diagnosticsText = new QVBoxLayout;
    diagnosticsText->setSpacing(2);
    QLabel* diagnosticsTitle = plainLabel(tr("Diagnostic Report"), box);
    useBodyFont(*diagnosticsTitle);
    diagnosticsText->addWidget(diagnosticsTitle);
    diagnosticsText->addWidget(
        caption(tr("Exports sanitized account sync states and queue health (no passwords or emails)."), box));
    m_exportError = plainLabel(QString(), Theme::font(TextStyle::caption), Theme::red(), box);
    m_exportError->setWordWrap(true);
    m_exportError->hide();
    diagnosticsText->addWidget(m_exportError);
    QPushButton* exportButton = smallButton(tr("Export Diagnostics…"), box);
    connect(exportButton, &QPushButton::clicked, this, &ReadingSettingsTab::exportDiagnostics);
    diagnostics->addLayout(diagnosticsText, 1);
    diagnostics->addWidget(exportButton);
    rows->addLayout(diagnostics);

    UpdateChecker& checker = UpdateChecker::shared();
    auto* version = new QHBoxLayout;
    auto* versionText = new QVBoxLayout;
    versionText->setSpacing(2);
    QLabel* versionLine = plainLabel(
        tr("Fennowick v%1 (Build %2)").arg(checker.currentVersion()).arg(checker.currentBuild()), box);
    useBodyFont(*versionLine);
    versionText->addWidget(versionLine);
    m_updateStatus = plainLabel(QString(), Theme::font(TextStyle::caption), Theme::secondary(), box);
    m_updateStatus->setObjectName(QStringLiteral("UpdateStatus"));
    // One line: a long message is cut, and shown whole in the tooltip.
    m_updateStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    versionText->addWidget(m_updateStatus);
    QPushButton* check = smallButton(tr("Check for Updates…"), box);
    connect(check, &QPushButton::clicked, &checker, [&checker] { checker.checkForUpdates(true); });
    version->addLayout(versionText, 1);
    version->addWidget(check);
    rows->addLayout(version);
    showUpdateStatus();
    connect(&checker, &UpdateChecker::statusMessageChanged, this, &ReadingSettingsTab::showUpdateStatus);
    return box;
}

void ReadingSettingsTab::showOutbox()
{
    const QList<OutboxItem>& items = m_store.outboxItems();
    const auto pending = std::count_if(
        items.cbegin(), items.cend(), [](const OutboxItem& item) { return !item.unreadable; });
    setForeground(*m_outboxCount, pending == 0 ? Theme::secondary() : Theme::orange());
    m_outboxCount->setText(
        pending == 0 ? tr("All caught up") : tr("%n pending", nullptr, static_cast<int>(pending)));
    m_retryNow->setVisible(pending > 0);

    // Later: the Delete that was clicked may still be in its signal.
    for (QWidget* row : m_unreadableOutbox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        row->hide();
        row->deleteLater();
    }
    for (const OutboxItem& item : items) {
        if (!item.unreadable)
            continue;
        auto* row = new QWidget(m_unreadableOutbox);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel* reason
            = plainLabel(tr("A message queued on %1 could not be read back and will not be sent.")
                             .arg(QLocale().toString(item.createdAt.toLocalTime(), QLocale::ShortFormat)),
                Theme::font(TextStyle::caption), Theme::red(), row);
        reason->setWordWrap(true);
        reason->setToolTip(*item.unreadable);
        QPushButton* remove = smallButton(tr("Delete"), row);
        remove->setAccessibleName(tr("Delete the message that could not be read back"));
        connect(remove, &QPushButton::clicked, this, [this, item] { m_store.deleteOutboxItem(item); });
        line->addWidget(reason, 1);
        line->addWidget(remove);
        m_unreadableOutbox->layout()->addWidget(row);
    }
    m_unreadableOutbox->setVisible(pending < items.size());
}

void ReadingSettingsTab::showUpdateStatus()
{
    const std::optional<QString>& message = UpdateChecker::shared().statusMessage();
    const QString text = message.value_or(tr("Checks your hosted release feed for updates."));
    m_updateStatus->setText(text);
    m_updateStatus->setToolTip(message.value_or(QString()));
}

void ReadingSettingsTab::exportDiagnostics()
{
    // The report is taken before the panel shows, as the state stands when the user asked.
    const QString report = m_store.exportDiagnosticsReport();
    const std::optional<QString> path = m_context.fileDialogs.saveFileName(
        this, tr("Export Diagnostics"), diagnosticsFileName, tr("Plain text (*.txt)"));
    if (!path)
        return;
    const std::optional<QString> failure = writeUserFile(*path, report.toUtf8());
    m_exportError->setText(failure.value_or(QString()));
    m_exportError->setVisible(failure.has_value());
}

}  // namespace kaplo
