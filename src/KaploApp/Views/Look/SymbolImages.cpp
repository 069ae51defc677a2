#include "Views/Look/SymbolImages.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QPointer>
#include <QRawFont>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>

namespace kaplo {
namespace {

struct SymbolEntry {
    const char* name;
    char32_t codePoint;  // 0: our own drawing
};

// Names used by the views, sorted. Each stands for the desktop symbol of the same name; the font's
// shape was chosen to read the same way (plain names take outlined shapes where the font has them).
constexpr std::array symbolTable {
    SymbolEntry { "airplane", 0xe539 },  // flight
    SymbolEntry { "archivebox", 0 }, SymbolEntry { "archivebox.fill", 0 },
    SymbolEntry { "arrow.clockwise", 0xe5d5 },  // refresh
    SymbolEntry { "arrow.down.circle", 0xe2c4 },  // file_download
    SymbolEntry { "arrow.down.circle.fill", 0xf181 },  // arrow_circle_down
    SymbolEntry { "arrow.triangle.2.circlepath.circle", 0xe2e7 },  // change_circle
    SymbolEntry { "arrow.triangle.branch", 0xf184 },  // alt_route
    SymbolEntry { "arrowshape.turn.up.left", 0xe15e },  // reply
    SymbolEntry { "arrowshape.turn.up.left.2", 0xe15f },  // reply_all
    SymbolEntry { "arrowshape.turn.up.right", 0xe154 },  // forward
    SymbolEntry { "at", 0xe0e6 },  // alternate_email
    SymbolEntry { "bell", 0xe7f5 },  // notifications_none
    SymbolEntry { "bell.badge", 0xe7f7 },  // notifications_active
    SymbolEntry { "bold", 0xe238 },  // format_bold
    SymbolEntry { "bolt.circle", 0 }, SymbolEntry { "bolt.circle.fill", 0 },
    SymbolEntry { "briefcase", 0xe943 },  // work_outline
    SymbolEntry { "bubble.left.and.bubble.right", 0xe0bf },  // forum
    SymbolEntry { "building.2", 0xea40 },  // apartment
    SymbolEntry { "checkmark", 0xe5ca },  // check
    SymbolEntry { "checkmark.circle.fill", 0xe86c },  // check_circle
    SymbolEntry { "checkmark.seal.fill", 0xef76 },  // verified
    SymbolEntry { "chevron.down", 0xe5cf },  // expand_more
    SymbolEntry { "chevron.left", 0xe5cb },  // chevron_left
    SymbolEntry { "chevron.right", 0xe5cc },  // chevron_right
    SymbolEntry { "chevron.up.chevron.down", 0xe5d7 },  // unfold_more
    SymbolEntry { "clock.arrow.circlepath", 0xe889 },  // history
    SymbolEntry { "cloud.fill", 0xe2bd },  // cloud
    SymbolEntry { "creditcard", 0xe870 },  // credit_card
    SymbolEntry { "desktopcomputer", 0xe30c },  // desktop_windows
    SymbolEntry { "doc", 0xe24d },  // insert_drive_file
    SymbolEntry { "doc.plaintext", 0xef42 },  // article
    SymbolEntry { "doc.richtext", 0xe415 },  // picture_as_pdf
    SymbolEntry { "doc.text", 0 }, SymbolEntry { "doc.text.fill", 0 },
    SymbolEntry { "doc.zipper", 0xeb2c },  // folder_zip
    SymbolEntry { "ellipsis.circle", 0xe5d3 },  // more_horiz
    SymbolEntry { "envelope", 0xe0e1 },  // mail_outline
    SymbolEntry { "envelope.badge", 0xf18a },  // mark_email_unread
    SymbolEntry { "envelope.badge.shield.half.filled", 0xec0a },  // mail_lock
    SymbolEntry { "envelope.circle.fill", 0xe0be },  // email
    SymbolEntry { "envelope.open", 0xe151 },  // drafts
    SymbolEntry { "exclamationmark.octagon", 0xe160 },  // report
    SymbolEntry { "exclamationmark.triangle.fill", 0xe002 },  // warning
    SymbolEntry { "externaldrive.badge.exclamationmark", 0xe610 },  // disc_full
    SymbolEntry { "film", 0xe02c },  // movie
    SymbolEntry { "folder", 0xe2c8 },  // folder_open
    SymbolEntry { "folder.fill", 0xe2c7 },  // folder
    SymbolEntry { "g.circle.fill", 0 }, SymbolEntry { "gearshape", 0xe8b8 },  // settings
    SymbolEntry { "globe", 0xe80b },  // public
    SymbolEntry { "hammer", 0xea59 },  // hardware
    SymbolEntry { "hourglass", 0xe88b },  // hourglass_empty
    SymbolEntry { "house", 0xe88a },  // home
    SymbolEntry { "italic", 0xe23f },  // format_italic
    SymbolEntry { "laptopcomputer", 0xe31e },  // laptop
    SymbolEntry { "link", 0xe157 },  // link
    SymbolEntry { "list.bullet", 0xe241 },  // format_list_bulleted
    SymbolEntry { "lock.fill", 0xe897 },  // lock
    SymbolEntry { "lock.shield", 0xe32a },  // security
    SymbolEntry { "lock.shield.fill", 0xe32a },  // security
    SymbolEntry { "magnifyingglass", 0xe8b6 },  // search
    SymbolEntry { "moon.stars", 0xef44 },  // bedtime
    SymbolEntry { "moon.stars.fill", 0xea46 },  // nights_stay
    SymbolEntry { "note.text", 0xf1fc },  // sticky_note_2
    SymbolEntry { "paperclip", 0xe226 },  // attach_file
    SymbolEntry { "paperplane", 0xe163 },  // send
    SymbolEntry { "paperplane.circle.fill", 0 }, SymbolEntry { "pencil", 0xe3c9 },  // edit
    SymbolEntry { "person", 0xe7ff },  // person_outline
    SymbolEntry { "person.2", 0xe7fc },  // people_outline
    SymbolEntry { "person.2.badge.gearshape", 0xf02e },  // manage_accounts
    SymbolEntry { "person.2.fill", 0xe7fb },  // people
    SymbolEntry { "person.crop.circle", 0xe7ff },  // person_outline
    SymbolEntry { "person.crop.circle.badge.plus", 0xe7fe },  // person_add
    SymbolEntry { "person.crop.circle.fill", 0xe853 },  // account_circle
    SymbolEntry { "person.fill", 0xe7fd },  // person
    SymbolEntry { "photo", 0xe3f4 },  // image
    SymbolEntry { "plus", 0xe145 },  // add
    SymbolEntry { "plus.circle", 0xe148 },  // add_circle_outline
    SymbolEntry { "plus.rectangle.on.folder", 0xe2cc },  // create_new_folder
    SymbolEntry { "server.rack", 0xe875 },  // dns
    SymbolEntry { "shield.lefthalf.filled", 0xe9e0 },  // shield
    SymbolEntry { "shippingbox", 0 }, SymbolEntry { "shippingbox.fill", 0 },
    SymbolEntry { "signature", 0xe746 },  // draw
    SymbolEntry { "sparkles", 0xe65f },  // auto_awesome
    SymbolEntry { "speaker.wave.2", 0xe050 },  // volume_up
    SymbolEntry { "square.and.pencil", 0xe745 },  // edit_note
    SymbolEntry { "square.grid.2x2", 0xe9b0 },  // grid_view
    SymbolEntry { "square.grid.2x2.fill", 0xf088 },  // window
    SymbolEntry { "square.stack.3d.up", 0xe53b },  // layers
    SymbolEntry { "star", 0xe83a },  // star_border
    SymbolEntry { "star.fill", 0xe838 },  // star
    SymbolEntry { "star.slash", 0 }, SymbolEntry { "storefront", 0xea12 },  // storefront
    SymbolEntry { "tag", 0xf05b },  // sell
    SymbolEntry { "ticket", 0 }, SymbolEntry { "ticket.fill", 0 },
    SymbolEntry { "trash", 0xe92e },  // delete_outline
    SymbolEntry { "tray", 0 }, SymbolEntry { "tray.2", 0 }, SymbolEntry { "tray.and.arrow.down", 0 },
    SymbolEntry { "tray.and.arrow.down.fill", 0 }, SymbolEntry { "tray.and.arrow.up", 0 },
    SymbolEntry { "tray.fill", 0 }, SymbolEntry { "tray.full", 0 }, SymbolEntry { "tray.full.fill", 0 },
    SymbolEntry { "underline", 0xe249 },  // format_underlined
    SymbolEntry { "waveform", 0xe1b8 },  // graphic_eq
    SymbolEntry { "xmark", 0xe5cd },  // close
    SymbolEntry { "xmark.circle.fill", 0xe5c9 },  // cancel
};

constexpr bool isSortedByName()
{
    for (std::size_t i = 1; i < symbolTable.size(); ++i) {
        if (std::string_view(symbolTable[i - 1].name) >= std::string_view(symbolTable[i].name))
            return false;
    }
    return true;
}
static_assert(isSortedByName(), "the symbol table is looked up by binary search");

// The font and the drawings live as long as the application: their font engine and renderers must
// go before the GUI application does.
class SymbolStore : public QObject {
public:
    explicit SymbolStore(QObject* parent)
        : QObject(parent)
    {
        QFile file(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        if (file.open(QIODevice::ReadOnly))
            font.loadFromData(file.readAll(), masterPixelSize, QFont::PreferNoHinting);
    }

    static SymbolStore& instance()
    {
        static QPointer<SymbolStore> store;
        if (!store)
            store = new SymbolStore(QCoreApplication::instance());
        return *store;
    }

    QSvgRenderer* drawing(const QString& resourcePath)
    {
        auto found = drawings.find(resourcePath);
        if (found == drawings.end())
            found = drawings.insert(resourcePath, new QSvgRenderer(resourcePath, this));
        return found.value()->isValid() ? found.value() : nullptr;
    }

    static constexpr qreal masterPixelSize = 24;
    QRawFont font;
    QHash<QString, QSvgRenderer*> drawings;
};

QRectF centredSquare(const QRectF& rect)
{
    const qreal side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

// How far a weight thickens a symbol's lines, as a share of the symbol's size.
qreal thickening(SymbolWeight weight)
{
    switch (weight) {
    case SymbolWeight::regular:
        return 0;
    case SymbolWeight::medium:
        return 0.012;
    case SymbolWeight::semibold:
        return 0.024;
    case SymbolWeight::bold:
        return 0.036;
    }
    return 0;
}

bool paintGlyph(
    QPainter& painter, const QRectF& square, char32_t codePoint, const QColor& color, qreal thicken)
{
    const QRawFont& font = SymbolStore::instance().font;
    if (!font.isValid())
        return false;
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return false;
    QPainterPath path = font.pathForGlyph(glyphs.first());
    // The font draws each icon in a 24 by 24 em box that stands on the baseline.
    const qreal emHeight = font.ascent() + font.descent();
    const qreal scale = square.height() / emHeight;
    QTransform transform;
    transform.translate(square.left(), square.top());
    transform.scale(scale, scale);
    transform.translate(0, font.ascent());
    path = transform.map(path);
    if (thicken > 0) {
        // One outline, so that a translucent colour does not darken where the stroke meets the fill.
        QPainterPathStroker stroker;
        stroker.setWidth(square.height() * thicken);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        path = path.united(stroker.createStroke(path));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
    return true;
}

// The drawings are black; they are rendered at device resolution, thickened by drawing them again
// around a small circle, and then tinted.
bool paintDrawing(
    QPainter& painter, const QRectF& square, const QString& resourcePath, const QColor& color, qreal thicken)
{
    QSvgRenderer* renderer = SymbolStore::instance().drawing(resourcePath);
    if (!renderer)
        return false;
    const qreal deviceScale = std::max(std::abs(painter.deviceTransform().m11()), 0.01);
    const QSize pixels = (square.size() * deviceScale).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter imagePainter(&image);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = pixels.height() * thicken / 2;
        const int copies = radius > 0 ? 8 : 1;
        for (int i = 0; i < copies; ++i) {
            const qreal angle = 2 * std::numbers::pi * i / copies;
            const QPointF offset(radius * std::cos(angle), radius * std::sin(angle));
            renderer->render(&imagePainter, QRectF(offset, QSizeF(pixels)));
        }
        imagePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        imagePainter.fillRect(image.rect(), color);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, image);
    painter.restore();
    return true;
}

void paintNeutralFallback(QPainter& painter, const QRectF& square, const QColor& color)
{
    const qreal inset = square.width() * 0.2;
    const QRectF box = square.adjusted(inset, inset, -inset, -inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, std::max(1.0, square.width() * 0.08)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, box.width() * 0.2, box.width() * 0.2);
    painter.restore();
}

}  // namespace

std::optional<SymbolSource> symbolSource(const QString& name)
{
    const QByteArray key = name.toUtf8();
    const auto found = std::lower_bound(symbolTable.begin(), symbolTable.end(), key,
        [](const SymbolEntry& entry, const QByteArray& wanted) { return wanted.compare(entry.name) > 0; });
    if (found == symbolTable.end() || key != found->name)
        return std::nullopt;
    if (found->codePoint != 0)
        return SymbolGlyph { found->codePoint };
    return SymbolDrawing { QStringLiteral(":/symbols/%1.svg").arg(name) };
}

QStringList knownSymbolNames()
{
    QStringList names;
    for (const SymbolEntry& entry : symbolTable)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

void paintSymbol(
    QPainter& painter, const QRectF& rect, const QString& name, const QColor& color, SymbolWeight weight)
{
    const QRectF square = centredSquare(rect);
    const std::optional<SymbolSource> source = symbolSource(name);
    bool painted = false;
    if (const auto* glyph = source ? std::get_if<SymbolGlyph>(&*source) : nullptr)
        painted = paintGlyph(painter, square, glyph->codePoint, color, thickening(weight));
    else if (const auto* drawing = source ? std::get_if<SymbolDrawing>(&*source) : nullptr)
        painted = paintDrawing(painter, square, drawing->resourcePath, color, thickening(weight));
    if (!painted)
        paintNeutralFallback(painter, square, color);
}

SymbolIconEngine::SymbolIconEngine(QString name, QColor color)
    : m_name(std::move(name))
    , m_color(std::move(color))
{
}

QColor SymbolIconEngine::colorFor(QIcon::Mode mode) const
{
    const QColor color = m_color.now();
    switch (mode) {
    case QIcon::Disabled: {
        QColor faded = color;
        faded.setAlphaF(faded.alphaF() * 0.35f);
        return faded;
    }
    case QIcon::Selected:
        return QGuiApplication::palette().color(QPalette::HighlightedText);
    case QIcon::Normal:
    case QIcon::Active:
        break;
    }
    return color;
}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    paintSymbol(*painter, rect, m_name, colorFor(mode));
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SymbolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QIconEngine* SymbolIconEngine::clone() const
{
    return new SymbolIconEngine(*this);
}

QString SymbolIconEngine::key() const
{
    return QStringLiteral("kaplo-symbol");
}

QIcon symbolIcon(const QString& name, const QColor& color)
{
    return QIcon(new SymbolIconEngine(name, color));
}

}  // namespace kaplo
