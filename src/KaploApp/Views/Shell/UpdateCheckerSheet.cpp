/*
 * Shows the updater's state in a modal dialog and passes the user's clicks back to it. The
 * constructor builds the widgets once, connects the updater's change signals to refresh() and
 * calls that once for the first picture. From then on data flows one way: a button calls the
 * updater, the updater changes and signals, and refresh() reads the whole state again. The sheet
 * keeps no copy of that state, and has two faces, one with a release on offer and one without.
 */
#include "Views/Shell/UpdateCheckerSheet.h"

#include "State/UpdateChecker.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/RoundedPanel.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kaplo {
namespace {

constexpr int symbolSize = 32;
// Both paddings set margins in buildLayout() and are subtracted again in refresh() to find the
// width left for the notes.
constexpr int boxPadding = 12;
constexpr int sheetPadding = 20;

// The label has no parent yet; the layout or scroll area it is added to takes it over. Plain text
// keeps markup in release notes or status messages from being rendered, and word wrap gives the
// label a height that depends on its width, which refresh() relies on.
QLabel* textLabel(TextStyle style, const QColor& color, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::font(style, weight));
    setForeground(*label, color);
    return label;
}

QPushButton* plainButton(const QString& text)
{
    auto* button = new QPushButton(text);
    // Return presses no button of this sheet.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QPushButton* prominentButton(const QString& text)
{
    QPushButton* button = plainButton(text);
    makeProminent(*button);
    return button;
}

}  // namespace

UpdateCheckerSheet::UpdateCheckerSheet(UpdateChecker& updater, QWidget* parent)
    : QDialog(parent)
    , m_updater(updater)
{
    setWindowTitle(tr("Fennowick Updates"));
    setModal(true);
    // Creates the widgets that the rest of the constructor names, connects and fills, so it has to
    // come first.
    buildLayout();
    // Names for the tests and for accessibility tools.
    m_symbol->setObjectName(QStringLiteral("symbol"));
    m_title->setObjectName(QStringLiteral("title"));
    m_installed->setObjectName(QStringLiteral("installed"));
    m_releaseVersion->setObjectName(QStringLiteral("releaseVersion"));
    m_notes->setObjectName(QStringLiteral("notes"));
    m_downloadOutcome->setObjectName(QStringLiteral("downloadOutcome"));
    m_status->setObjectName(QStringLiteral("status"));
    m_busyLabel->setObjectName(QStringLiteral("busy"));
    // The signals share one signature, so their member pointers fit in one list. refresh() reads
    // everything anew and need not know which of them fired.
    for (const auto changed : { &UpdateChecker::isCheckingChanged, &UpdateChecker::isDownloadingChanged,
             &UpdateChecker::availableReleaseChanged, &UpdateChecker::statusMessageChanged,
             &UpdateChecker::downloadStatusMessageChanged, &UpdateChecker::checkFailedChanged }) {
        connect(&m_updater, changed, this, &UpdateCheckerSheet::refresh);
    }
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_download, &QPushButton::clicked, this, [this] { m_updater.downloadAndShowUpdate(); });
    connect(m_checkAgain, &QPushButton::clicked, this, [this] { m_updater.checkForUpdates(true); });
    refresh();
}

// Close, Escape and the window's own close button all arrive here, since QDialog::reject() calls
// done(). Clearing the updater's flag here therefore covers each of them, where a handler on the
// Close button alone would miss the other two.
void UpdateCheckerSheet::done(int result)
{
    m_updater.setShowUpdateSheet(false);
    QDialog::done(result);
}

void UpdateCheckerSheet::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_symbol = new QLabel;
    m_symbol->setFixedSize(symbolSize, symbolSize);
    header->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = textLabel(TextStyle::headline, Theme::primary());
    m_installed = textLabel(TextStyle::caption, Theme::secondary());
    titles->addWidget(m_title);
    titles->addWidget(m_installed);
    header->addLayout(titles, 1);
    column->addLayout(header);

    m_releaseBox = new RoundedPanel(10, Theme::controlBackground());
    auto* box = new QVBoxLayout(m_releaseBox);
    box->setContentsMargins(boxPadding, boxPadding, boxPadding, boxPadding);
    box->setSpacing(6);
    m_releaseVersion = textLabel(TextStyle::subheadline, Theme::primary(), QFont::DemiBold);
    m_notes = textLabel(TextStyle::callout, Theme::secondary());
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notesScroll = new QScrollArea;
    m_notesScroll->setWidget(m_notes);
    // The label follows the viewport's width, so long lines wrap; with the horizontal scroll bar
    // off, text wider than the view could not be reached.
    m_notesScroll->setWidgetResizable(true);
    m_notesScroll->setFrameShape(QFrame::NoFrame);
    m_notesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notesScroll->viewport()->setAutoFillBackground(false);
    // setWidget() turns this on for the widget it receives, so it must be turned off after that
    // call for the panel's colour to show through.
    m_notes->setAutoFillBackground(false);
    m_getFrom = textLabel(TextStyle::callout, Theme::secondary());
    m_getFrom->setObjectName(QStringLiteral("getFrom"));
    m_getFrom->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->addWidget(m_releaseVersion);
    box->addWidget(m_notesScroll);
    box->addWidget(m_getFrom);
    column->addWidget(m_releaseBox);

    m_downloadOutcome = textLabel(TextStyle::callout, Theme::secondary());
    m_status = textLabel(TextStyle::callout, Theme::secondary());
    column->addWidget(m_downloadOutcome);
    column->addWidget(m_status);

    m_busy = new QWidget;
    auto* busy = new QHBoxLayout(m_busy);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(8);
    m_busyIndicator = new QProgressBar;
    // An empty range makes the bar an endless busy indicator, as no progress figure is shown.
    m_busyIndicator->setRange(0, 0);
    m_busyIndicator->setTextVisible(false);
    m_busyIndicator->setFixedSize(64, 8);
    m_busyLabel = textLabel(TextStyle::callout, Theme::secondary());
    m_busyLabel->setWordWrap(false);
    busy->addWidget(m_busyIndicator);
    busy->addWidget(m_busyLabel, 1);
    column->addWidget(m_busy);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = plainButton(tr("Close"));
    // The doubled ampersand shows as one; a single one would be taken as a shortcut marker.
    m_download = prominentButton(tr("Download && Show in Folder"));
    m_checkAgain = prominentButton(tr("Check Again"));
    buttons->addWidget(m_close);
    buttons->addWidget(m_download);
    buttons->addWidget(m_checkAgain);
    column->addLayout(buttons);
}

// Sets every changing text, visibility and enabled state from the updater, so it can run at any
// time after buildLayout() and repeated calls do no harm.
void UpdateCheckerSheet::refresh()
{
    // This may be empty: each use of release-> below is guarded by onOffer, directly or through
    // canDownload.
    const std::optional<FennowickReleaseManifest>& release = m_updater.availableRelease();
    const bool onOffer = release.has_value();

    // The seal says "up to date": a failed check shows a warning instead.
    const bool failed = !onOffer && m_updater.checkFailed();
    const QString symbol = onOffer ? QStringLiteral("arrow.down.circle.fill")
        : failed                   ? QStringLiteral("exclamationmark.triangle.fill")
                                   : QStringLiteral("checkmark.seal.fill");
    m_symbol->setProperty("symbol", symbol);
    // The pixmap is requested for the screen's scale: at a ratio of 2, the 32 point symbol is
    // asked for at 64 pixels.
    m_symbol->setPixmap(symbolIcon(symbol,
        onOffer      ? Theme::blue()
            : failed ? Theme::orange()
                     : Theme::green())
                            .pixmap(QSize(symbolSize, symbolSize), devicePixelRatioF()));
    m_title->setText(onOffer ? tr("Update Available") : tr("Fennowick Updates"));
    m_installed->setText(
        tr("Installed: v%1 (Build %2)").arg(m_updater.currentVersion()).arg(m_updater.currentBuild()));

    m_releaseBox->setVisible(onOffer);
    if (onOffer) {
        m_releaseVersion->setText(tr("Version %1 (Build %2)").arg(release->version).arg(release->build));
        m_notes->setText(release->releaseNotes);
        // The notes lie inside the sheet's and the box's padding on both sides: 2 * (20 + 12) = 64
        // less than the sheet's width.
        const int notesWidth = sheetWidth - 2 * (sheetPadding + boxPadding);
        // Short notes get exactly the height their wrapped text needs, longer ones stop at the
        // maximum and scroll. The measurement uses the label's current text, so it must follow
        // setText().
        m_notesScroll->setFixedHeight(std::min(m_notes->heightForWidth(notesWidth), maximumNotesHeight));
    }
    const std::optional<QString>& downloadOutcome = m_updater.downloadStatusMessage();
    // The download's outcome shows only beside a release and the general status only without one,
    // so the two never appear together.
    m_downloadOutcome->setVisible(onOffer && downloadOutcome.has_value());
    m_downloadOutcome->setText(downloadOutcome.value_or(QString()));
    const std::optional<QString>& status = m_updater.statusMessage();
    m_status->setVisible(!onOffer && status.has_value());
    m_status->setText(status.value_or(QString()));

    m_busy->setVisible(m_updater.isDownloading() || m_updater.isChecking());
    // A download takes precedence when a check runs too. With neither running the text is still
    // set, but its row is hidden.
    m_busyLabel->setText(
        m_updater.isDownloading() ? tr("Downloading installer…") : tr("Checking release feed…"));

    // Only a release the feed gives a checksum for can be downloaded safely here; for any other the
    // sheet says where to get it.
    const bool canDownload = onOffer && release->sha256.has_value();
    m_getFrom->setVisible(onOffer && !canDownload);
    if (onOffer && !canDownload)
        m_getFrom->setText(tr("Download it from: %1").arg(release->downloadURL));
    // Download needs a release with a checksum and Check Again needs no release, so at most one of
    // them is visible; a release without a checksum shows neither, only the address text. Each is
    // disabled while its own work runs, so a second click cannot start it again.
    m_download->setVisible(canDownload);
    m_download->setEnabled(!m_updater.isDownloading());
    m_checkAgain->setVisible(!onOffer);
    m_checkAgain->setEnabled(!m_updater.isChecking());

    // The width stays; the height follows the content.
    layout()->invalidate();
    // Must stay last: hidden widgets take no space and wrapped labels are measured with their
    // current text, so an earlier call would fix the height for the previous content.
    setFixedSize(sheetWidth, layout()->totalHeightForWidth(sheetWidth));
}

}  // namespace kaplo
