/*
 * Builds a fixed panel that reports why the mail cache would not open and offers one way out.
 * Everything happens in the constructor: the symbol, title, message and button are created once,
 * stacked in a column and not updated afterwards. The button's click is passed on as
 * quitRequested(), so ending the process is left to whoever is connected.
 */
#include "Views/Shell/StartupErrorView.h"

#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

constexpr QSize viewSize { 480, 320 };
constexpr int symbolSize = 44;

}  // namespace

StartupErrorView::StartupErrorView(const std::optional<QString>& errorMessage, QWidget* parent)
    : QWidget(parent)
    , m_errorMessage(errorMessage.value_or(tr("Failed to initialize local database.")))
    , m_quitButton(new QPushButton(tr("Quit"), this))
{
    setFixedSize(viewSize);

    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolIcon(QStringLiteral("externaldrive.badge.exclamationmark"), Theme::secondary())
                          .pixmap(symbolSize, symbolSize));
    symbol->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(tr("Unable to Open Mail Cache"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(Theme::font(TextStyle::title2, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);

    auto* description = new QLabel(this);
    description->setObjectName(QStringLiteral("description"));
    // The message is shown literally: by default a label would render text that looks like HTML as
    // markup.
    description->setTextFormat(Qt::PlainText);
    description->setText(m_errorMessage);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setForeground(*description, Theme::secondary());

    // Return clicks a focused button that is default or auto-default. This widget is no QDialog,
    // which would route the key to its default button, hence the setFocus() at the end.
    m_quitButton->setDefault(true);
    m_quitButton->setAutoDefault(true);
    connect(m_quitButton, &QPushButton::clicked, this, &StartupErrorView::quitRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(10);
    layout->addStretch();
    layout->addWidget(symbol);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addSpacing(6);
    layout->addWidget(m_quitButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_quitButton->setFocus();
}

}  // namespace kaplo
