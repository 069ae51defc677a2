// The signature editor's live preview (through the safe mail view), its template tiles and their
// miniatures, the accent colour, the logo and the contact details.

#include "Views/Settings/SignatureStudioSections.h"

#include "SMTP/SignatureRenderer.h"
#include "SignatureStudioTestSupport.h"
#include "Storage/MailDatabase.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SignaturesSettingsView.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// The tests work in two layers. The page builder, the thumbnail painter and the logo processing
// are called directly and checked by text, pixel or size. The rest runs the whole studio: `open`
// saves signatures to the database, loads them into the store and shows the view, then clicks and
// keys change the model's draft, and the test reads back the draft, the controls and the preview.
// The preview loads its page later than the edit, so `settle` has to come before anything that
// reads it. This sample signature has no logo and leaves the remaining fields empty, which several
// tests rely on.
EmailSignature draftSignature(const QString& id = QStringLiteral("sig_a"))
{
    EmailSignature signature;
    signature.id = id;
    signature.title = QStringLiteral("Ann's footer");
    signature.deskID = QStringLiteral("default");
    signature.accentColorHex = QStringLiteral("#2563EB");
    signature.fullName = QStringLiteral("Ann Lee");
    signature.jobTitle = QStringLiteral("Buyer");
    signature.email = QStringLiteral("ann@example.com");
    signature.updatedAt = fixtures::at(1'700'000'000);
    return signature;
}

using test::ChosenColor;
using test::ChosenFile;
using test::RecordingConfirmations;

// Compares channel by channel and leaves some room for rounding and soft edges: with 6, a red of
// 37 accepts 31 to 43. Alpha is not compared, so transparency needs its own check.
bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The studio over a store holding the signatures, the first of them open in the editor and its preview
// loaded.
class SignatureEditorTest : public ::testing::Test {
protected:
    // The checks in here are not fatal ones because gtest allows those only in functions that
    // return nothing.
    SignaturesSettingsView& open(const QList<EmailSignature>& signatures)
    {
        // The signatures take the way through the database, so the studio starts from what was
        // really stored and not from the objects of the test.
        for (const EmailSignature& each : signatures)
            harness.database().saveSignature(each);
        harness.store().setDesks(harness.database().loadDesks());
        harness.store().setSignatures(harness.database().loadSignatures());
        // Made only now that the store is filled. The three helpers answer for the dialogs a user
        // would see.
        view = std::make_unique<SignaturesSettingsView>(harness.store(), confirmations, files, colors);
        view->resize(820, 900);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The helpers below follow this pointer without a check of their own.
        EXPECT_NE(view->editor(), nullptr);
        settle();
        return *view;
    }

    // Waits until the preview shows the draft's page.
    void settle()
    {
        // The expected page is built once, from the draft as it is on entry, so the draft must not
        // change during the wait.
        SignaturePreviewCard& preview = editor().preview();
        const QString expected = buildSignaturePreviewPage(*model().draft());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The spy is new for each attempt and sees only signals from then on. It waits
                // only when the page shown is already the draft's, so a signal that belongs to an
                // older page does not end the wait.
                QSignalSpy settled(&preview, &SignaturePreviewCard::previewSettled);
                return preview.shownPage() == expected && settled.wait(200);
            },
            30'000));
    }

    // Both this and `model` need `open` to have run, since there is no view before it.
    SignatureEditor& editor() const { return *view->editor(); }
    SignatureStudioModel& model() const { return view->model(); }

    test::MailStoreHarness harness;
    RecordingConfirmations confirmations;
    ChosenFile files;
    // Shared with the view, so a test can set another colour after `open` and the next press on
    // the colour well returns it.
    std::shared_ptr<ChosenColor> colors = std::make_shared<ChosenColor>();
    // Declared last and so destroyed first, while the store and the helpers it uses still exist.
    std::unique_ptr<SignaturesSettingsView> view;
};

// --- The preview page
// ------------------------------------------------------------------------------------------

TEST(SignaturePreviewPage, IsTheFixedHeadTheRenderedSignatureAndTheEnd)
{
    EmailSignature signature = draftSignature();
    // A logo is needed to show that its data is carried in the page itself and not fetched from an
    // address.
    signature.logoData = test::solidPNG(Qt::red, 4);
    signature.logoMimeType = QStringLiteral("image/png");
    const QString head = QStringLiteral(
        "<!DOCTYPE html><html><body style=\"margin:0;padding:14px 16px;background:#ffffff;color:#0F172A;"
        "font-family:-apple-system,BlinkMacSystemFont,'Segoe "
        "UI',Helvetica,Arial,sans-serif;font-size:13px;\">\n"
        "<div style=\"color:#64748B;font-size:12.5px;margin-bottom:4px;\">Kind regards,</div>\n");
    // Checks the expected text itself, which is pieced together from several literals, before the
    // page is compared with it.
    ASSERT_EQ(head.size(), 278);
    const QString page = buildSignaturePreviewPage(signature);
    // The middle part is taken from the renderer, so this test fixes only the frame around it and
    // stays valid when a template changes.
    EXPECT_EQ(
        page, head + SignatureRenderer::render(signature, true).html + QStringLiteral("\n</body></html>"));
    EXPECT_TRUE(page.contains(u"data:image/png;base64,")) << "the logo travels inside the page";
}

// --- Thumbnails
// -----------------------------------------------------------------------------------------------

QImage thumbnail(SignatureTemplateStyle style, const QString& accent)
{
    QImage image(160, 28, QImage::Format_ARGB32_Premultiplied);
    // A transparent ground lets the corner checks tell a pixel the card left alone, with alpha 0,
    // from one it painted white.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTemplateThumbnail(painter, QRectF(0, 0, 160, 28), style, accent);
    return image;
}

TEST(TemplateThumbnails, TintOnlyTheAccentPartsAndClipTheBandAndRibbon)
{
    const QColor blue(0x25, 0x63, 0xEB);
    const QColor emerald(0x0F, 0x76, 0x6E);
    struct Row {
        const char* name;
        QString accent;
        QColor expected;
    };
    // A text that is not six hex digits falls back to the brand blue. Even the word "blue" does,
    // and not to the pure blue that Qt knows by that name. Blanks around the digits, lower case
    // and a missing hash are accepted.
    const Row rows[] = {
        { "the brand blue", "#2563EB", blue },
        { "an empty text", "", blue },
        { "a colour word", "blue", blue },
        { "five digits", "#12345", blue },
        { "lower case with blanks and no hash", " 0f766e ", emerald },
        { "emerald", "#0F766E", emerald },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The point at x 7 lies on the accent rail and the one at x 150 far to its right, on the
        // bare card.
        const QImage rail = thumbnail(SignatureTemplateStyle::accentBar, row.accent);
        EXPECT_TRUE(near(rail.pixelColor(7, 14), row.expected))
            << rail.pixelColor(7, 14).name().toStdString();
        EXPECT_TRUE(near(rail.pixelColor(150, 14), Qt::white)) << "the card stays white";
        // The ribbon runs along the left edge, so x 1 at half height is inside it.
        const QImage ribbon = thumbnail(SignatureTemplateStyle::compactInline, row.accent);
        EXPECT_TRUE(near(ribbon.pixelColor(1, 14), row.expected));
        // The band has a fixed colour of about (20, 31, 51), whatever the accent is. The smaller
        // tolerance keeps it apart from other dark tones.
        const QImage executive = thumbnail(SignatureTemplateStyle::executiveCard, row.accent);
        EXPECT_TRUE(near(executive.pixelColor(80, 5), QColor::fromRgbF(0.08F, 0.12F, 0.20F), 2))
            << "the navy band";
        // The band and the ribbon keep the card's rounded corners; nothing lies outside the card.
        EXPECT_EQ(executive.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(ribbon.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(ribbon.pixelColor(0, 27).alpha(), 0);
    }
    // Every layout draws something of its own in the accent, at full strength or faded.
    const auto reddish = [](const QImage& image) {
        // Counts pixels whose red exceeds both other channels by more than 60. For #DC2626 the
        // lead is 220 - 38 = 182. Faded to half on white it is still 91, so pale accent parts
        // count too, while white and grey have no lead at all.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += pixel.red() - pixel.green() > 60 && pixel.red() - pixel.blue() > 60 ? 1 : 0;
            }
        return count;
    };
    // Goes through every style the enumeration lists, so a new template is covered without a
    // change here.
    for (const SignatureTemplateStyle style : allCases<SignatureTemplateStyle>()) {
        SCOPED_TRACE(title(style).toStdString());
        EXPECT_GT(reddish(thumbnail(style, "#DC2626")), 10);
        // The counterpart: with a blue accent no red may remain, which proves that the red above
        // came from the accent and not from a fixed part of the drawing.
        EXPECT_EQ(reddish(thumbnail(style, "#2563EB")), 0);
    }
}

// --- The logo
// -------------------------------------------------------------------------------------------------

quint32 pngCRC(const QByteArray& bytes)
{
    // The CRC-32 that PNG prescribes: it starts with all bits set, works from the lowest bit up
    // and is inverted at the end. Readers check it, so a wrong sum would spoil the test images for
    // the wrong reason.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // The cast matters where `char` is signed: a byte of 0x80 or more would otherwise be
        // widened with ones and disturb the upper 24 bits.
        crc ^= static_cast<quint8>(byte);
        // `0 - (crc & 1)` is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only in the first case, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Lays out one chunk as length, type, data and checksum. The length counts the data alone, while
// the checksum covers type and data. A chunk without data, such as IEND, therefore still takes 12
// bytes.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray length(4, 0);
    // PNG stores its numbers with the high byte first. The 32-bit type is needed because the size
    // is a wider integer, and writing that would run past the four bytes reserved here.
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    QByteArray crc(4, 0);
    qToBigEndian(pngCRC(type + data), crc.data());
    return length + type + data + crc;
}

// A PNG of 8-bit RGB whose header claims a size; with `withPixels`, black pixels follow (cheap to make
// at any size: the rows of zeros compress to almost nothing), otherwise pixel data that cannot be read.
QByteArray pngClaiming(quint32 width, quint32 height, bool withPixels = false)
{
    // Eight bytes for width and height; the five appended below bring the header to the 13 that
    // PNG demands.
    QByteArray header(8, 0);
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    header.append("\x08\x02\x00\x00\x00", 5);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    if (withPixels) {
        // Each row is a filter byte and three bytes a pixel; qCompress puts a length before the stream.
        const QByteArray rows(qsizetype(height) * (1 + qsizetype(width) * 3), '\0');
        // The rows exist uncompressed in memory first: 8000 by 6000 pixels make 6000 rows of
        // 24,001 bytes, about 144 MB, before they shrink to a small file.
        return png + pngChunk("IDAT", qCompress(rows, 9).mid(4)) + pngChunk("IEND", {});
    }
    // The chunk itself is well formed with a right checksum, so only unpacking the pixels can
    // fail.
    return png + pngChunk("IDAT", "not a zlib stream") + pngChunk("IEND", {});
}

TEST(ProcessLogo, ScalesToFit280AndRefusesWhatIsNotASmallImage)
{
    // Holds the files while the rows are read and removes them at the end of the test.
    QTemporaryDir folder;
    // The file closes as the lambda ends, so its bytes are on disk before `processLogo` opens it.
    const auto file = [&](const QString& name, const QByteArray& bytes) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    // The format is passed explicitly and wins over the suffix. That is how "named.jpg" comes to
    // hold a PNG.
    const auto image = [&](const QString& name, QSize size, const char* format) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path, format));
        return path;
    };
    struct Row {
        const char* name;
        QString path;
        QSize expected;
        QString error;
    };
    // The files are written while this table is built. An empty `error` means the logo is accepted
    // and `expected` is its size afterwards; for a refused file the size is not looked at.
    const Row rows[] = {
        { "wide", image("wide.png", { 560, 140 }, "PNG"), { 280, 70 }, {} },
        { "landscape", image("landscape.tiff", { 300, 200 }, "TIFF"), { 280, 186 }, {} },
        { "a GIF",
            file("dot.gif",
                QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==")),
            { 1, 1 }, {} },
        { "small, kept", image("small.jpg", { 200, 100 }, "JPEG"), { 200, 100 }, {} },
        { "just under 280 in double precision", image("thin.png", { 550, 100 }, "PNG"), { 279, 50 }, {} },
        { "a side that would scale to nothing", image("line.png", { 281, 1 }, "PNG"), { 280, 1 }, {} },
        { "a PNG named .jpg", image("named.jpg", { 40, 20 }, "PNG"), { 40, 20 }, {} },
        { "text named .png", file("text.png", "hello, not an image"), {},
            "The file is not a PNG, JPEG, GIF or TIFF image." },
        { "an 11 MB file", file("huge.png", QByteArray(11 * 1024 * 1024, '\0')), {},
            "The file is larger than 10 MB." },
        { "a header of 20,000 pixels", file("giant.png", pngClaiming(20'000, 20'000)), {},
            "The image is larger than 8,192 pixels on a side." },
        { "a photo of 8000 by 6000, within the limits", file("photo.png", pngClaiming(8000, 6000, true)),
            { 280, 210 }, {} },
        { "a header with no pixels after it", file("broken.png", pngClaiming(100, 100)), {},
            "The image could not be decoded." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ProcessedLogo logo = processLogo(row.path);
        // Some messages also show which check comes first. The 11 MB of zeros are no image either,
        // yet the size of the file is reported. The 20,000 pixel header has unreadable pixels
        // behind it, yet the side length is reported, so that limit is applied from the header
        // before anything is decoded.
        EXPECT_EQ(logo.error, row.error);
        // A refused file must leave no picture behind, and there is no size to compare.
        if (!row.error.isEmpty()) {
            EXPECT_TRUE(logo.png.isEmpty());
            continue;
        }
        EXPECT_TRUE(logo.png.startsWith("\x89PNG")) << "always PNG";
        // Larger images shrink by 280 over the width and the result is cut down to whole pixels:
        // 300 by 200 gives 280 by 186.67, so 186. For 550 the factor in double precision yields
        // just under 280 and so 279. The height of 281 by 1 would become 0 and is kept at 1.
        // Smaller images stay as they are.
        EXPECT_EQ(QImage::fromData(logo.png).size(), row.expected);
    }
}

// --- The editor's sections under the user's hands
// ------------------------------------------------------------

TEST_F(SignatureEditorTest, ThePreviewLoadsNothingRemoteRunsNoScriptAndLoadsEachPageOnce)
{
    // Counts connections, so even a request that is broken off would show.
    test::CountingHttpServer remote;
    EmailSignature signature = draftSignature();
    // If this name were taken as HTML, the view would try to fetch the picture from the counting
    // server.
    signature.fullName = QStringLiteral("<img src=\"%1/t.png\">").arg(remote.url());
    // If this ran, it would leave its trace in the page title, which is read below.
    signature.jobTitle = QStringLiteral("<script>document.title='scripted'</script>");
    open({ signature });
    QWebEnginePage& page = *editor().preview().webView().page();
    const QString text = test::plainTextOf(page);
    // Both texts have to appear literally on the page, which shows they were escaped and not just
    // dropped.
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=\"%1/t.png\">").arg(remote.url())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"<script>document.title='scripted'</script>")) << text.toStdString();
    EXPECT_TRUE(text.startsWith(u"Kind regards,"));
    // A fetch or a script could start a little after the page has settled, so both get a moment
    // before the checks.
    QTest::qWait(300);
    EXPECT_EQ(remote.connections(), 0);
    EXPECT_NE(page.title(), "scripted");

    // The same page again loads nothing; an edit loads once.
    const int loads = editor().preview().loadsStarted();
    // Sets an equal draft, which gives the same page text, so no load may start. The count is read
    // at once because it rises when a load starts, not when it ends.
    model().setDraft(*model().draft());
    EXPECT_EQ(editor().preview().loadsStarted(), loads);
    editor().nameField().setFocus();
    QTest::keyClick(&editor().details().field(QStringLiteral("Telephone")), '1');
    settle();
    EXPECT_EQ(editor().preview().loadsStarted(), loads + 1);
    EXPECT_TRUE(test::plainTextOf(page).contains(u"1"));
}

// The first signature the studio shows is drawn, not only loaded: the preview's picture holds the
// signature's dark text on its white page.
TEST_F(SignatureEditorTest, TheFirstPreviewIsDrawn)
{
    // `open` already waits until the page is loaded; what this test adds is a look at the pixels.
    open({ draftSignature() });
    const auto inkedPixels = [&] {
        const QImage picture = editor().preview().webView().grab().toImage();
        int inked = 0;
        // Every second pixel in both directions is enough and saves three quarters of the work.
        // The page's text colour #0F172A has a grey value of 23 and its white ground 255, so 128
        // separates them clearly.
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                inked += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        return inked;
    };
    // Drawing can lag behind loading, so the picture is taken again and again until it holds ink.
    EXPECT_TRUE(QTest::qWaitFor([&] { return inkedPixels() > 50; }, 10'000)) << inkedPixels();
    test::saveScreenshot(editor().preview(), QStringLiteral("signature-preview-first"));
}

TEST_F(SignatureEditorTest, KeystrokesDuringALoadWaitAsOnePage)
{
    open({ draftSignature() });
    const int loads = editor().preview().loadsStarted();
    QLineEdit& phone = editor().details().field(QStringLiteral("Telephone"));
    phone.setFocus();
    QTest::keyClicks(&phone, QStringLiteral("0123456789"));
    // The draft already holds all ten digits here, so this waits for the page with the last of
    // them.
    settle();
    // The first key starts a load, and the nine that arrive during it are gathered into one more.
    // It is an upper limit because fewer loads are fine too.
    EXPECT_LE(editor().preview().loadsStarted(), loads + 2) << "the first keystroke's page and the newest";
    EXPECT_TRUE(test::plainTextOf(*editor().preview().webView().page()).contains(u"0123456789"));
}

TEST_F(SignatureEditorTest, TilesWriteTheirTemplateAndEachPreviewShows)
{
    open({ draftSignature() });
    TemplatePicker& picker = editor().templates();
    // The sample signature sets no template, so this is the default one.
    EXPECT_TRUE(picker.tile(SignatureTemplateStyle::accentBar).isSelectedTemplate());
    EXPECT_EQ(editor().preview().templateTitle().text(), "Accent Rail");

    // The current tile still marks the draft changed.
    QTest::mouseClick(&picker.tile(SignatureTemplateStyle::accentBar), Qt::LeftButton);
    EXPECT_TRUE(model().isDirty());
    EXPECT_EQ(model().draft()->templateStyle, SignatureTemplateStyle::accentBar);

    for (const SignatureTemplateStyle style : allCases<SignatureTemplateStyle>()) {
        TemplateTile& tile = picker.tile(style);
        EXPECT_EQ(tile.accessibleName(), title(style));
        // At the settings window's width the whole summary fits under the title.
        const QFontMetrics summaryMetrics(Theme::font(TextStyle::caption2));
        // 16 pixels of the tile's width are taken as margin, and the height is that of the
        // permitted lines plus one descent. With word wrap the measured box grows past the room it
        // is given when a summary needs another line, and the check then fails.
        const QRect summaryRoom(0, 0, tile.width() - 16,
            TemplateTile::summaryLines * summaryMetrics.lineSpacing() + summaryMetrics.descent());
        EXPECT_LE(summaryMetrics.boundingRect(summaryRoom, Qt::TextWordWrap, summary(style)).height(),
            summaryRoom.height())
            << summary(style).toStdString();
        tile.setFocus();
        // The keyboard has to do the same as a click, so the tiles are chosen with Space here.
        QTest::keyClick(&tile, Qt::Key_Space);
        EXPECT_EQ(model().draft()->templateStyle, style);
        EXPECT_TRUE(tile.isSelectedTemplate());
        EXPECT_EQ(editor().preview().templateTitle().text(), title(style));
        settle();
        // Gives the view time to draw the page that has just loaded, or the picture could still
        // show the template before.
        QTest::qWait(300);
        test::saveScreenshot(editor().preview(), QStringLiteral("signature-preview-") + toString(style));
    }
    test::saveScreenshot(picker, QStringLiteral("signature-tiles-blue"));
    // The second picture of the tiles shows that the miniatures take on a newly chosen accent.
    QTest::mouseClick(&editor().brand().swatch(3), Qt::LeftButton);
    test::saveScreenshot(picker, QStringLiteral("signature-tiles-crimson"));
}

TEST_F(SignatureEditorTest, SwatchesAndTheColourWellWriteTheAccent)
{
    EmailSignature lowerCase = draftSignature(QStringLiteral("sig_lower"));
    lowerCase.accentColorHex = QStringLiteral("#0f766e");
    // Older than the other signature, which is expected to be the one open: its blue is the first
    // swatch, checked below.
    lowerCase.updatedAt = fixtures::at(1'600'000'000);
    open({ draftSignature(), lowerCase });
    BrandSection& brand = editor().brand();
    EXPECT_EQ(brand.swatch(1).accessibleName(), "Emerald");
    EXPECT_EQ(brand.colorWell().accessibleName(), "Accent Color");
    EXPECT_TRUE(brand.swatch(0).isSelectedPreset());

    QTest::mouseClick(&brand.swatch(1), Qt::LeftButton);
    EXPECT_EQ(model().draft()->accentColorHex, "#0F766E");
    // Choosing a preset has to release the one before, so all six are looked at.
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(brand.swatch(index).isSelectedPreset(), index == 1) << index;

    // The colour well: another colour is written in upper case, the same colour writes nothing.
    model().selectFromList(QStringLiteral("sig_a"));
    // The same colour as the Emerald swatch: 15, 118 and 110 are 0F, 76 and 6E in hex.
    colors->color = QColor(15, 118, 110);
    brand.colorWell().setFocus();
    QTest::keyClick(&brand.colorWell(), Qt::Key_Space);
    EXPECT_EQ(model().draft()->accentColorHex, "#0F766E");
    EXPECT_TRUE(model().isDirty());
    model().selectFromList(QStringLiteral("sig_lower"));
    // Opening a signature must not count as an edit, or merely looking at it would ask to be
    // saved.
    EXPECT_FALSE(model().isDirty()) << "the same colour in lower case is not rewritten";
    // The swatch is matched without regard to upper or lower case, since its own text is #0F766E.
    EXPECT_TRUE(brand.swatch(1).isSelectedPreset());
    QTest::keyClick(&brand.colorWell(), Qt::Key_Space);
    // The well compares colours and not texts, so the lower-case spelling stays and the draft
    // remains unchanged.
    EXPECT_EQ(model().draft()->accentColorHex, "#0f766e");
    EXPECT_FALSE(model().isDirty());
}

TEST_F(SignatureEditorTest, FillSampleFillsOnlyEmptyFieldsAndTheLogoComesAndGoes)
{
    EmailSignature signature = draftSignature();
    // Two fields are emptied and the name is kept, so one click shows both that gaps are filled
    // and that typed text is left alone.
    signature.jobTitle.clear();
    signature.email.clear();
    open({ signature });
    DetailsSection& details = editor().details();
    QTest::mouseClick(&details.fillSampleButton(), Qt::LeftButton);
    EXPECT_EQ(model().draft()->fullName, "Ann Lee");
    EXPECT_EQ(model().draft()->jobTitle, "Operations Director");
    EXPECT_FALSE(model().draft()->email.isEmpty());
    EXPECT_FALSE(model().draft()->footerNote.isEmpty());
    EXPECT_EQ(details.field(QStringLiteral("Job Title")).text(), "Operations Director");
    EXPECT_TRUE(model().isDirty());

    QTemporaryDir folder;
    BrandSection& brand = editor().brand();
    EXPECT_EQ(brand.uploadButton().text(), QStringLiteral("Upload Logo\u2026"));
    // The helper gives this path as the user's choice at the next click. The suffix promises a
    // picture but the content is text, so the refusal must come from the content.
    files.path = folder.filePath(QStringLiteral("notes.png"));
    QFile text(*files.path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QTest::mouseClick(&brand.uploadButton(), Qt::LeftButton);
    // `isHidden` asks about the label itself, while `isVisible` would also be false because of a
    // hidden parent.
    EXPECT_FALSE(brand.logoError().isHidden());
    EXPECT_EQ(brand.logoError().text(), "The file is not a PNG, JPEG, GIF or TIFF image.");
    // A refused file leaves the draft without a logo.
    EXPECT_FALSE(model().draft()->logoData);

    files.path = folder.filePath(QStringLiteral("logo.png"));
    // The pixels are never set, because only a readable file of that size matters here.
    QImage(560, 140, QImage::Format_RGB32).save(*files.path);
    QTest::mouseClick(&brand.uploadButton(), Qt::LeftButton);
    // A successful upload also takes away the message of the failed one before.
    EXPECT_TRUE(brand.logoError().isHidden());
    ASSERT_TRUE(model().draft()->logoData);
    EXPECT_EQ(model().draft()->logoMimeType, "image/png");
    EXPECT_EQ(brand.uploadButton().text(), QStringLiteral("Replace\u2026"));
    EXPECT_FALSE(brand.removeButton().isHidden());
    EXPECT_FALSE(brand.logoPreview().isHidden());

    QTest::mouseClick(&brand.removeButton(), Qt::LeftButton);
    // Data and type have to go together, or the draft would name a type for a logo it no longer
    // has.
    EXPECT_FALSE(model().draft()->logoData);
    EXPECT_FALSE(model().draft()->logoMimeType);
    EXPECT_TRUE(brand.removeButton().isHidden());
    EXPECT_TRUE(brand.logoPreview().isHidden());
}

TEST_F(SignatureEditorTest, TabReachesEveryControlInReadingOrder)
{
    open({ draftSignature() });
    // Tab moves the application's focus only within an active window.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    editor().nameField().setFocus();
    QTest::keyClick(&editor().nameField(), 'x');  // Save takes focus only while it is enabled
    // The starting point is part of the list, so its first four entries can be compared directly
    // with the top row of the editor.
    QList<QWidget*> reached { &editor().nameField() };
    // The walk may come past a control twice, which does no harm, since beyond the first four only
    // presence is checked.
    for (int step = 0; step < 30; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    QList<QWidget*> readingOrder;
    readingOrder << &editor().nameField() << &editor().scopePicker() << &editor().deleteButton()
                 << &editor().saveButton();
    EXPECT_EQ(reached.mid(0, 4), readingOrder);
    QList<QWidget*> expected;
    expected << &editor().brand().colorWell() << &editor().brand().uploadButton()
             << &editor().details().fillSampleButton();
    for (const SignatureTemplateStyle style : allCases<SignatureTemplateStyle>())
        expected.append(&editor().templates().tile(style));
    for (int index = 0; index < 6; ++index)
        expected.append(&editor().brand().swatch(index));
    // `field` finds an input by its label, so these have to be the labels as the editor shows
    // them.
    for (const char* label : { "Name", "Job Title", "Company / Team", "Email", "Telephone", "Website",
             "Address / Office", "Footer Note / Disclaimer" })
        expected.append(&editor().details().field(QString::fromUtf8(label)));
    // For these controls the place in the walk is left open: each one only has to be reached by
    // Tab at some step.
    for (QWidget* control : expected)
        EXPECT_TRUE(reached.contains(control)) << control->accessibleName().toStdString();
}

}  // namespace
}  // namespace kaplo
