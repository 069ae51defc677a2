#include "Views/Setup/AddTrayAndWorkspaceSheets.h"

#include "State/MailStore.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <algorithm>

namespace kaplo {

namespace {

constexpr QSize iconTileSize { 40, 34 };
constexpr int iconColumns = 5;
constexpr int swatchSide = 24;
const QString defaultColor = QStringLiteral("#2563EB");

QLabel* styledLabel(
    const QString& text, TextStyle style, QFont::Weight weight, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(style, weight));
    if (secondary)
        setForeground(*label, Theme::secondary());
    return label;
}

// What a screen reader says for a picker's symbol or colour: the stored name means nothing to a listener.
QString spokenName(const QString& choice)
{
    static const QHash<QString, const char*> names {
        { QStringLiteral("desktopcomputer"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Desktop Computer") },
        { QStringLiteral("building.2"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Buildings") },
        { QStringLiteral("briefcase"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Briefcase") },
        { QStringLiteral("storefront"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Storefront") },
        { QStringLiteral("house"), QT_TRANSLATE_NOOP("IconAndColorPicker", "House") },
        { QStringLiteral("person"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Person") },
        { QStringLiteral("person.2"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Two People") },
        { QStringLiteral("globe"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Globe") },
        { QStringLiteral("sparkles"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Sparkles") },
        { QStringLiteral("tray"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Tray") },
        { QStringLiteral("tray.2"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Two Trays") },
        { QStringLiteral("tray.full"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Full Tray") },
        { QStringLiteral("folder"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Folder") },
        { QStringLiteral("folder.fill"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Filled Folder") },
        { QStringLiteral("doc.text.fill"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Document") },
        { QStringLiteral("creditcard"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Credit Card") },
        { QStringLiteral("ticket.fill"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Ticket") },
        { QStringLiteral("airplane"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Airplane") },
        { QStringLiteral("shippingbox.fill"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Parcel") },
        { QStringLiteral("star.fill"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Star") },
        { QStringLiteral("hammer"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Hammer") },
        { QStringLiteral("tag"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Tag") },
        { QStringLiteral("#2563EB"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Blue") },
        { QStringLiteral("#0D9488"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Teal") },
        { QStringLiteral("#D97706"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Amber") },
        { QStringLiteral("#7C3AED"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Violet") },
        { QStringLiteral("#DB2777"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Pink") },
        { QStringLiteral("#059669"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Green") },
        { QStringLiteral("#475569"), QT_TRANSLATE_NOOP("IconAndColorPicker", "Slate") },
    };
    const char* name = names.value(choice);
    return name ? QCoreApplication::translate("IconAndColorPicker", name) : choice;
}

void paintFocusRing(QPainter& painter, QWidget& widget)
{
    if (!widget.hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(&widget);
    widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
}

}  // namespace

// --- The picker --------------------------------------------------------------------------------------

PickerIconTile::PickerIconTile(const QString& iconName, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(spokenName(iconName));
    // Checked while chosen, so that a screen reader says which one is; only the picker changes it.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void PickerIconTile::setMarked(bool marked, const QColor& color)
{
    if (marked == isChecked() && color == m_color)
        return;
    setChecked(marked);
    m_color = color;
    update();
}

QSize PickerIconTile::sizeHint() const
{
    return iconTileSize;
}

void PickerIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile
        = QRectF(QPointF(0, 0), QSizeF(iconTileSize))
              .translated((width() - iconTileSize.width()) / 2.0, (height() - iconTileSize.height()) / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, isChecked() ? withOpacity(m_color, 0.18) : Theme::controlBackground());
    painter.setPen(QPen(isChecked() ? m_color : withOpacity(Theme::primary(), 0.1), 1));
    painter.drawPath(shape);
    const qreal side = QFontMetricsF(Theme::font(TextStyle::title3)).height();
    paintSymbol(painter, QRectF(tile.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), m_iconName,
        Theme::primary());
    paintFocusRing(painter, *this);
}

PickerColorSwatch::PickerColorSwatch(const QString& colorHex, QWidget* parent)
    : QAbstractButton(parent)
    , m_colorHex(colorHex)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(spokenName(colorHex));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void PickerColorSwatch::setMarked(bool marked)
{
    setChecked(marked);
}

QSize PickerColorSwatch::sizeHint() const
{
    return { swatchSide, swatchSide };
}

void PickerColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, swatchSide, swatchSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFromHex(m_colorHex));
    painter.drawEllipse(circle);
    if (isChecked()) {
        // A 2.5 px white ring, its outer edge 2 px inside the circle's.
        constexpr qreal ring = 2.5;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, ring));
        painter.drawEllipse(circle.adjusted(2 + ring / 2, 2 + ring / 2, -2 - ring / 2, -2 - ring / 2));
    }
    paintFocusRing(painter, *this);
}

IconAndColorPicker::IconAndColorPicker(const QStringList& icons, const QStringList& colors,
    const QString& selectedIcon, const QString& selectedColor, QWidget* parent)
    : QWidget(parent)
    , m_selectedIcon(selectedIcon)
    , m_selectedColor(selectedColor)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    for (qsizetype index = 0; index < icons.size(); ++index) {
        auto* tile = new PickerIconTile(icons[index], this);
        const QString name = icons[index];
        connect(tile, &QAbstractButton::clicked, this, [this, name] {
            m_selectedIcon = name;
            showChoice();
            Q_EMIT iconChosen(name);
        });
        m_tiles.append(tile);
        grid->addWidget(tile, int(index / iconColumns), int(index % iconColumns), Qt::AlignCenter);
    }
    for (int column = 0; column < iconColumns; ++column) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
    }

    auto* swatches = new QHBoxLayout;
    swatches->setContentsMargins(0, 0, 0, 0);
    swatches->setSpacing(10);
    for (const QString& color : colors) {
        auto* swatch = new PickerColorSwatch(color, this);
        connect(swatch, &QAbstractButton::clicked, this, [this, color] {
            m_selectedColor = color;
            showChoice();
            Q_EMIT colorChosen(color);
        });
        m_swatches.append(swatch);
        swatches->addWidget(swatch, 0, Qt::AlignVCenter);
    }
    swatches->addStretch(1);

    const auto section = [this](const QString& title, QLayout* content) {
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        column->addWidget(styledLabel(title, TextStyle::caption, QFont::Medium, true, this));
        column->addLayout(content);
        return column;
    };
    auto* sections = new QVBoxLayout(this);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(12);
    sections->addLayout(section(tr("Icon"), grid));
    sections->addLayout(section(tr("Color"), swatches));
    showChoice();
}

void IconAndColorPicker::showChoice()
{
    const QColor color = colorFromHex(m_selectedColor);
    for (PickerIconTile* tile : m_tiles)
        tile->setMarked(tile->iconName() == m_selectedIcon, color);
    for (PickerColorSwatch* swatch : m_swatches)
        swatch->setMarked(swatch->colorHex() == m_selectedColor);
}

// --- The sheets' frame -------------------------------------------------------------------------------

NamedItemSheet::NamedItemSheet(MailStore& store, const NamedItemSheetTexts& texts, const QString& name,
    const QString& icon, const QString& color, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    setWindowTitle(texts.title);

    auto* title = styledLabel(texts.title, TextStyle::title3, QFont::DemiBold, false, this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    auto* explanation = styledLabel(texts.explanation, TextStyle::callout, QFont::Normal, true, this);
    explanation->setObjectName(QStringLiteral("sheetExplanation"));
    explanation->setWordWrap(true);

    auto* nameLabel = styledLabel(texts.nameLabel, TextStyle::body, QFont::Normal, false, this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setPlaceholderText(texts.namePrompt);
    m_name->setAccessibleName(texts.nameLabel);
    nameLabel->setBuddy(m_name);
    auto* nameRow = new QVBoxLayout;
    nameRow->setSpacing(4);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name);

    m_picker = new IconAndColorPicker(texts.icons, texts.colors, icon, color, this);

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = new QPushButton(texts.saveTitle, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    makeProminent(*m_save);
    connect(m_save, &QPushButton::clicked, this, &NamedItemSheet::save);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);

    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(22, 22, 22, 22);
    m_rows->setSpacing(16);
    m_rows->addWidget(title);
    m_rows->addWidget(explanation);
    m_rows->addLayout(nameRow);
    m_optionRowIndex = m_rows->count();
    m_rows->addWidget(m_picker);
    m_rows->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this, &NamedItemSheet::showSaveEnabled);
    showSaveEnabled();
    setFixedWidth(std::max(texts.width, m_rows->minimumSize().width()));
}

QString NamedItemSheet::explanation() const
{
    return findChild<QLabel*>(QStringLiteral("sheetExplanation"))->text();
}

QString NamedItemSheet::nameLabel() const
{
    return findChild<QLabel*>(QStringLiteral("nameLabel"))->text();
}

void NamedItemSheet::addOptionRow(QWidget* row)
{
    m_rows->insertWidget(m_optionRowIndex++, row);
    // Wider than designed when the row's text needs it, as a longer language may.
    setFixedWidth(std::max(width(), m_rows->minimumSize().width()));
}

void NamedItemSheet::refuseChanges()
{
    m_refused = true;
    auto* refusal
        = styledLabel(MailStore::teamAdminOnlyMessage(), TextStyle::callout, QFont::Medium, false, this);
    refusal->setObjectName(QStringLiteral("sheetRefusal"));
    refusal->setWordWrap(true);
    setForeground(*refusal, Theme::red());
    m_rows->insertWidget(2, refusal);
    m_optionRowIndex += 1;
    for (QWidget* control : { static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_picker) })
        control->setEnabled(false);
    m_cancel->setDefault(true);
    showSaveEnabled();
}

void NamedItemSheet::showSaveEnabled()
{
    m_save->setEnabled(!m_refused && !m_saving && !m_name->text().trimmed().isEmpty());
}

void NamedItemSheet::save()
{
    if (!m_save->isEnabled())
        return;
    runSave();
}

QCoro::Task<> NamedItemSheet::runSave()
{
    // A second press while the store works would store the item twice.
    m_saving = true;
    showSaveEnabled();
    const QPointer self(this);
    QCoro::Task<> storing = storeValues(m_name->text(), m_picker->selectedIcon(), m_picker->selectedColor());
    co_await storing;
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT saved();
    accept();
}

// --- The three sheets --------------------------------------------------------------------------------

const QStringList& deskAndTrayColors()
{
    static const QStringList colors { QStringLiteral("#2563EB"), QStringLiteral("#0D9488"),
        QStringLiteral("#D97706"), QStringLiteral("#7C3AED"), QStringLiteral("#DB2777"),
        QStringLiteral("#059669"), QStringLiteral("#475569") };
    return colors;
}

const QStringList& workspaceColors()
{
    static const QStringList colors = deskAndTrayColors().mid(0, 6);
    return colors;
}

const QStringList& AddDeskSheet::icons()
{
    static const QStringList icons { QStringLiteral("desktopcomputer"), QStringLiteral("building.2"),
        QStringLiteral("briefcase"), QStringLiteral("storefront"), QStringLiteral("house"),
        QStringLiteral("person.2"), QStringLiteral("globe"), QStringLiteral("sparkles"),
        QStringLiteral("tray.2"), QStringLiteral("folder.fill") };
    return icons;
}

AddDeskSheet::AddDeskSheet(MailStore& store, std::optional<Desk> editingDesk, QWidget* parent)
    : NamedItemSheet(store,
        { editingDesk ? tr("Edit Desk") : tr("New Desk"),
            tr("Customize this desk's name, icon, color, and team sharing mode."), tr("Desk Name"),
            tr("e.g. Second Business, Studio, Operations"),
            editingDesk ? tr("Save Changes") : tr("Create Desk"), 430, icons(), deskAndTrayColors() },
        editingDesk ? editingDesk->name : QString(),
        editingDesk ? editingDesk->iconName : QStringLiteral("desktopcomputer"),
        editingDesk ? editingDesk->colorHex : defaultColor, parent)
    , m_editingDesk(std::move(editingDesk))
{
    m_shared = new QCheckBox(tr("Shared team desk (enable member handoff)"), this);
    m_shared->setObjectName(QStringLiteral("sharedToggle"));
    m_shared->setChecked(m_editingDesk && m_editingDesk->isShared);
    addOptionRow(m_shared);
    if (m_editingDesk && !m_store.canEdit(*m_editingDesk)) {
        refuseChanges();
        m_shared->setEnabled(false);
    } else if (!m_store.canEdit(Desk { .isShared = true })) {
        // A member keeps private desks of their own; sharing one is for an admin.
        m_shared->setEnabled(false);
        m_shared->setToolTip(MailStore::teamAdminOnlyMessage());
    }
}

QCoro::Task<> AddDeskSheet::storeValues(QString name, QString icon, QString color)
{
    const bool isShared = m_shared->isChecked();
    if (m_editingDesk) {
        QCoro::Task<> updating = m_store.updateDesk(*m_editingDesk, name, icon, color, isShared);
        co_await updating;
    } else {
        QCoro::Task<> creating = m_store.createDesk(name, icon, color, isShared);
        co_await creating;
    }
}

const QStringList& AddTraySheet::icons()
{
    static const QStringList icons { QStringLiteral("tray"), QStringLiteral("tray.full"),
        QStringLiteral("folder"), QStringLiteral("briefcase"), QStringLiteral("doc.text.fill"),
        QStringLiteral("creditcard"), QStringLiteral("ticket.fill"), QStringLiteral("airplane"),
        QStringLiteral("shippingbox.fill"), QStringLiteral("star.fill") };
    return icons;
}

AddTraySheet::AddTraySheet(MailStore& store, std::optional<DeskTray> editingTray, QWidget* parent)
    : NamedItemSheet(store,
        { editingTray ? tr("Edit Tray") : tr("Add Custom Tray"),
            tr("Trays represent where correspondence belongs on your desk."), tr("Tray Name"),
            tr("e.g. Contracts, Legal, Travel"), editingTray ? tr("Save Changes") : tr("Add Tray"), 390,
            icons(), deskAndTrayColors() },
        editingTray ? editingTray->name : QString(),
        editingTray ? editingTray->iconName : QStringLiteral("tray"),
        editingTray ? editingTray->colorHex : defaultColor, parent)
    , m_editingTray(std::move(editingTray))
{
    if (m_editingTray ? !m_store.canEdit(*m_editingTray) : !m_store.canAddTo(m_store.activeDeskID()))
        refuseChanges();
}

QCoro::Task<> AddTraySheet::storeValues(QString name, QString icon, QString color)
{
    if (m_editingTray) {
        QCoro::Task<> updating = m_store.updateTray(*m_editingTray, name, icon, color);
        co_await updating;
    } else {
        QCoro::Task<> adding = m_store.addCustomTray(name, icon, color);
        co_await adding;
    }
}

const QStringList& AddWorkspaceSheet::icons()
{
    static const QStringList icons { QStringLiteral("building.2"), QStringLiteral("briefcase"),
        QStringLiteral("person"), QStringLiteral("storefront"), QStringLiteral("globe"),
        QStringLiteral("hammer"), QStringLiteral("sparkles"), QStringLiteral("house"), QStringLiteral("tag"),
        QStringLiteral("folder") };
    return icons;
}

AddWorkspaceSheet::AddWorkspaceSheet(
    MailStore& store, std::optional<BusinessWorkspace> editingWorkspace, QWidget* parent)
    : NamedItemSheet(store,
        { editingWorkspace ? tr("Edit Workspace") : tr("Add Workspace"),
            tr("Filter your desk and trays by business or personal area."), tr("Workspace Name"),
            tr("e.g. Studio, Operations, Personal"),
            editingWorkspace ? tr("Save Changes") : tr("Add Workspace"), 400, icons(), workspaceColors() },
        editingWorkspace ? editingWorkspace->name : QString(),
        editingWorkspace ? editingWorkspace->iconName : QStringLiteral("building.2"),
        editingWorkspace ? editingWorkspace->colorHex : defaultColor, parent)
    , m_editingWorkspace(std::move(editingWorkspace))
{
    if (m_editingWorkspace && !m_store.canEdit(*m_editingWorkspace))
        refuseChanges();
}

QCoro::Task<> AddWorkspaceSheet::storeValues(QString name, QString icon, QString color)
{
    if (m_editingWorkspace) {
        QCoro::Task<> updating = m_store.updateWorkspace(*m_editingWorkspace, name, icon, color);
        co_await updating;
    } else {
        QCoro::Task<> adding = m_store.addWorkspace(name, icon, color);
        co_await adding;
    }
}

}  // namespace kaplo
