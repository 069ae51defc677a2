/*
 * Checks how a stored EmailSignature becomes HTML, plain text and an inline logo. fullSignature
 * and emptySignature supply the two extremes; the golden test compares whole HTML for each listed
 * layout, while narrower tests fill in single fields and look for one piece of the output. The
 * second argument of render selects the preview when true, with the logo embedded as a data URI,
 * and the mail form when false, with the logo attached and referenced by content ID. The helpers
 * for colours, escaping, monograms and links are also called directly, and the last test passes
 * values containing markup through the whole renderer.
 */
#include "SMTP/SignatureRenderer.h"

#include "SMTP/SignatureRenderer_p.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace signature_detail;

// A PNG signature and the first bytes of its image data.
const QByteArray logoBytes = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");

// The values need work on purpose: spaces around the accent, spaces and a line feed around the
// name, and characters that HTML must escape. The golden files thereby cover trimming and escaping
// too. No MIME type is set, and the logo then goes out as image/png.
EmailSignature fullSignature(SignatureTemplateStyle style)
{
    EmailSignature signature;
    signature.id = QStringLiteral("sig_1a2b3c4d");
    signature.title = QStringLiteral("Work");
    signature.deskID = QStringLiteral("default");
    signature.templateStyle = style;
    signature.accentColorHex = QStringLiteral(" #0f766e ");
    signature.logoData = logoBytes;
    signature.fullName = QStringLiteral("  Ada Lovelace\n");
    signature.jobTitle = QStringLiteral("Chief Analyst");
    signature.companyName = QStringLiteral("Engines & Co");
    signature.email = QStringLiteral("ada@example.com");
    signature.phone = QStringLiteral("+44 (20) 7946-0958");
    signature.website = QStringLiteral("example.com/ada");
    signature.address = QStringLiteral("12 St James's Square, London");
    signature.footerNote = QStringLiteral("Sent with \"care\" <always>");
    return signature;
}

// Name and footer hold just white space and have to count as absent. There is no logo either, so
// tests can add one field and see its effect alone.
EmailSignature emptySignature(SignatureTemplateStyle style)
{
    EmailSignature signature;
    signature.id = QStringLiteral("sig_00000000");
    signature.templateStyle = style;
    signature.accentColorHex = QStringLiteral("#2563EB");
    signature.fullName = QStringLiteral("   ");
    signature.footerNote = QStringLiteral("\n\t");
    return signature;
}

// A missing file fails the test but not fatally, and the empty result then fails the comparison as
// well.
QString readGolden(const QString& name)
{
    QFile file(test::testDataPath(QStringLiteral("SMTP/signatures/") + name + QStringLiteral(".html")));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing golden file " << name.toStdString();
        return {};
    }
    // The file is opened without the Text flag, so line ends are compared as they are stored.
    return QString::fromUtf8(file.readAll());
}

// FENNOWICK_UPDATE_GOLDEN=1 rewrites the files; review every change before committing it.
void expectGolden(const QString& name, const QString& html)
{
    // An unset or non-numeric variable reads as 0 and leads to the comparison. An update run
    // returns before comparing, so differences do not fail it.
    if (qEnvironmentVariableIntValue("FENNOWICK_UPDATE_GOLDEN") == 1) {
        QFile file(test::testDataPath(QStringLiteral("SMTP/signatures/") + name + QStringLiteral(".html")));
        // A fatal failure leaves just this helper; the calling test goes on with its next golden
        // file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
        return;
    }
    // GoogleTest prints std::string as readable text when the two differ.
    EXPECT_EQ(html.toStdString(), readGolden(name).toStdString()) << name.toStdString();
}

// The name is also the start of the golden file names, so changing it means renaming those files.
struct LayoutName {
    SignatureTemplateStyle style;
    const char* name;
};

// The golden test and the markup test loop over this table; a style that is not entered here is
// covered by neither.
const LayoutName layouts[] = {
    { SignatureTemplateStyle::minimal, "minimal" },
    { SignatureTemplateStyle::accentBar, "accentBar" },
    { SignatureTemplateStyle::executiveCard, "executiveCard" },
    { SignatureTemplateStyle::modernPill, "modernPill" },
    { SignatureTemplateStyle::editorialRule, "editorialRule" },
    { SignatureTemplateStyle::compactInline, "compactInline" },
};

// Four files for each of the six layouts make 24.
TEST(SignatureRendererTest, LayoutsMatchTheirGoldenHTML)
{
    for (const LayoutName& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const QString name = QString::fromLatin1(layout.name);
        const EmailSignature full = fullSignature(layout.style);
        EmailSignature withoutLogo = full;
        // Resetting the optional means no logo at all; a logo that is present but empty is tried
        // in the logo test.
        withoutLogo.logoData.reset();

        expectGolden(name + QStringLiteral("-full-mail"), SignatureRenderer::render(full, false).html);
        expectGolden(name + QStringLiteral("-full-preview"), SignatureRenderer::render(full, true).html);
        expectGolden(name + QStringLiteral("-no-logo"), SignatureRenderer::render(withoutLogo, false).html);
        expectGolden(name + QStringLiteral("-empty"),
            SignatureRenderer::render(emptySignature(layout.style), true).html);
        // The flag affects just the logo, so without one both forms have to be equal in every
        // compared part, not in the HTML alone.
        EXPECT_EQ(
            SignatureRenderer::render(withoutLogo, true), SignatureRenderer::render(withoutLogo, false));
    }
}

// Each row fills one or two fields of an empty signature and looks for the piece of HTML where a
// neighbour is missing. The row names say folio for executiveCard, chips for modernPill, rail for
// accentBar and ribbon for compactInline.
TEST(SignatureRendererTest, PartialSignaturesKeepTheFixedSeparators)
{
    struct Row {
        const char* name;
        SignatureTemplateStyle style;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*fill)(EmailSignature&);
        const char* expectedPiece;
    };
    // A cell or block that is left out still leaves its indented line, so the blank lines in the
    // expected pieces are significant. In the folio the phone stands in the left cell and the
    // website in the right, and each cell disappears when it has no content. The ribbon puts a
    // bullet between two parts that are present, hence one bullet for email and address. The blue
    // tones come from the accent that emptySignature sets.
    const Row rows[] = {
        { "folio-website-only-has-no-left-cell", SignatureTemplateStyle::executiveCard,
            [](EmailSignature& s) { s.website = QStringLiteral("example.com"); },
            "<tr>\n        \n        <td style=\"vertical-align:top;\"><table" },
        { "folio-phone-only-has-no-right-cell", SignatureTemplateStyle::executiveCard,
            [](EmailSignature& s) { s.phone = QStringLiteral("123"); },
            "</table></td>\n        \n      </tr>" },
        { "chips-address-only-has-no-pills", SignatureTemplateStyle::modernPill,
            [](EmailSignature& s) { s.address = QStringLiteral("Main St"); },
            "</table>\n      \n      <div "
            "style=\"font-size:11.5px;color:#64748B;margin-top:2px;\">&#8962;&nbsp; "
            "Main St</div>" },
        { "rail-footer-only-keeps-rail", SignatureTemplateStyle::accentBar,
            [](EmailSignature& s) { s.footerNote = QStringLiteral("Bye"); },
            "</table>\n      <div style=\"margin-top:10px;padding-top:8px;border-top:1px solid "
            "#F1F5F9;font-size:11px;color:#94A3B8;\">Bye</div>" },
        { "ribbon-company-only-one-identity-part", SignatureTemplateStyle::compactInline,
            [](EmailSignature& s) { s.companyName = QStringLiteral("Acme"); },
            "<div><span style=\"color:#2563EB;font-weight:600;\">Acme</span></div>" },
        { "ribbon-email-and-address-one-bullet", SignatureTemplateStyle::compactInline,
            [](EmailSignature& s) {
                s.email = QStringLiteral("a@b.c");
                s.address = QStringLiteral("Here");
            },
            "<a href=\"mailto:a@b.c\" "
            "style=\"color:#2563EB;font-weight:500;text-decoration:none;\">a@b.c</a>&nbsp;"
            "<span style=\"color:#CAD9FA;\">&#8226;</span>&nbsp;<span "
            "style=\"color:#64748B;\">Here</span></div>" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmailSignature signature = emptySignature(row.style);
        row.fill(signature);
        const QString html = SignatureRenderer::render(signature, false).html;
        EXPECT_TRUE(html.contains(QString::fromUtf8(row.expectedPiece))) << html.toStdString();
    }
}

TEST(SignatureRendererTest, PaletteFollowsTheWorkedExamples)
{
    struct Row {
        const char* accent;
        BrandPalette expected;
    };
    // The expected tones match fixed factors, cut to whole numbers. The second is 0.62 of each
    // channel: 0x25 is 37, 37 × 0.62 = 22.94, giving 22 or 0x16. The third goes 0.91 of the way to
    // white: 37 + 218 × 0.91 = 235.38, giving 0xEB. The fourth goes 0.76 of the way: 202.68,
    // giving 0xCA. Rounding instead of cutting would give 0x17 and 0xCB. The accent itself keeps
    // its spelling, while derived tones are in upper case.
    const Row rows[] = {
        { "#2563EB", { "#2563EB", "#163D91", "#EBF0FD", "#CAD9FA" } },
        { "#FFFFFF", { "#FFFFFF", "#9E9E9E", "#FFFFFF", "#FFFFFF" } },
        { "#000000", { "#000000", "#000000", "#E8E8E8", "#C1C1C1" } },
        { "#0f766e", { "#0f766e", "#094944", "#E9F2F1", "#C5DEDC" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.accent);
        EXPECT_EQ(BrandPalette::fromHex(QString::fromLatin1(row.accent)), row.expected);
    }
}

// Punctuation and spaces at the ends are dropped, and what remains must be exactly six hex digits
// in either case. Anything else becomes the default #2563EB; a short form is not expanded and a
// seventh digit is not cut off.
TEST(SignatureRendererTest, AccentIsAcceptedOnlyAsSixHexDigits)
{
    struct Row {
        const char* name;
        const char* raw;
        const char* expected;
    };
    // The last row has six characters that Unicode counts as digits, so a test for digits in
    // general would accept them although CSS does not.
    const Row rows[] = {
        { "lower-case-with-hash-and-spaces", "  #0f766e  ", "#0f766e" },
        { "without-hash", "2563EB", "#2563EB" },
        { "punctuation-at-both-ends", "##ff0000;", "#ff0000" },
        { "three-digit-shorthand", "#abc", "#2563EB" },
        { "six-letters-not-hex", "#GHIJKL", "#2563EB" },
        { "seven-digits", "#1234567", "#2563EB" },
        { "empty", "", "#2563EB" },
        { "non-latin-digits", "\u0661\u0662\u0663\u0664\u0665\u0666", "#2563EB" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sanitizedHex(QString::fromUtf8(row.raw)), QString::fromLatin1(row.expected));
    }
}

// If the ampersand were replaced after the others, "<" would first become "&lt;" and then
// "&amp;lt;". Text that already looks like an entity is escaped as ordinary text, so the reader
// sees what was typed.
TEST(SignatureRendererTest, EscapingReplacesEachSpecialCharacterOnce)
{
    struct Row {
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        { "Smith & Sons <ltd> \"quoted\"", "Smith &amp; Sons &lt;ltd&gt; &quot;quoted&quot;" },
        { "&lt; already an entity", "&amp;lt; already an entity" },
        { "O'Brien\nnext line, café", "O'Brien\nnext line, café" },
        { "&<>\"", "&amp;&lt;&gt;&quot;" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(escapeHTML(QString::fromUtf8(row.text)), QString::fromUtf8(row.expected));
    }
}

// Two or more words give the initials of the first two, a single word gives its first two
// characters, and the company counts when the name is empty.
TEST(SignatureRendererTest, MonogramTakesInitialsOfNameOrCompany)
{
    struct Row {
        const char* name;
        const char* company;
        // No value means that there is no monogram, which is different from an empty one.
        std::optional<const char*> expected;
    };
    // Characters are counted as the reader sees them: e with a combining accent stays together,
    // and an emoji is not split into its two UTF-16 halves. The result can exceed two letters, as
    // ß becomes SS in upper case and "ß x" gives "SSX".
    const Row rows[] = {
        { "ada   lovelace", "Acme", "AL" },
        { "ada", "Acme", "AD" },
        { "a", "", "A" },
        { "", "acme widgets ltd", "AW" },
        { "", "", std::nullopt },
        { "ß x", "", "SSX" },
        { "e\u0301mile zola", "", "E\u0301Z" },
        { "\U0001F600\U0001F601", "", "\U0001F600\U0001F601" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> monogram
            = monogramText(QString::fromUtf8(row.name), QString::fromUtf8(row.company));
        // This has to be fatal: if just the monogram had a value, reading the expected one below
        // would be undefined behaviour.
        ASSERT_EQ(monogram.has_value(), row.expected.has_value());
        if (monogram) {
            EXPECT_EQ(*monogram, QString::fromUtf8(*row.expected));
        }
    }
}

TEST(SignatureRendererTest, ContactLinkTargets)
{
    // The plus sign and the digits stay and everything else goes, so text without digits gives an
    // empty string. Digits of other scripts are kept here, unlike in the accent colour.
    EXPECT_EQ(dialString(QStringLiteral("+44 (20) 7946-0958")), QStringLiteral("+442079460958"));
    EXPECT_EQ(dialString(QStringLiteral("call me")), QString());
    EXPECT_EQ(dialString(QStringLiteral("\u0661\u0662 x3")), QStringLiteral("\u0661\u06623"));

    EXPECT_EQ(websiteLinkTarget(QStringLiteral("example.com")), QStringLiteral("https://example.com"));
    EXPECT_EQ(websiteLinkTarget(QStringLiteral("HTTP://example.com")), QStringLiteral("HTTP://example.com"));
    EXPECT_EQ(websiteLinkTarget(QStringLiteral("https://x.org")), QStringLiteral("https://x.org"));
    EXPECT_EQ(websiteLinkTarget(QStringLiteral("httpbin.org")), QStringLiteral("httpbin.org"));
    EXPECT_EQ(websiteLinkTarget(QStringLiteral("javascript:alert(1)")),
        QStringLiteral("https://javascript:alert(1)"));
}

// Name, job title and company share a line, email, phone and website the next, then come address
// and footer; absent parts leave neither a separator nor an empty line. An empty signature gives
// no text at all, not even the "-- " line. Nothing is escaped, as this form is not HTML.
TEST(SignatureRendererTest, PlainTextForm)
{
    EmailSignature signature = emptySignature(SignatureTemplateStyle::minimal);
    EXPECT_EQ(SignatureRenderer::render(signature, false).plainText, QString());

    signature.fullName = QStringLiteral("Ada");
    signature.companyName = QStringLiteral("Acme ");
    signature.email = QStringLiteral(" ada@acme.test");
    EXPECT_EQ(SignatureRenderer::render(signature, false).plainText,
        QStringLiteral("-- \nAda \u00B7 Acme\nada@acme.test"));

    EXPECT_EQ(SignatureRenderer::render(fullSignature(SignatureTemplateStyle::minimal), false).plainText,
        QStringLiteral(
            "-- \nAda Lovelace \u00B7 Chief Analyst \u00B7 Engines & Co\nada@example.com | +44 (20) "
            "7946-0958 | example.com/ada\n12 St James's Square, London\nSent with \"care\" <always>"));
}

// The content ID in the HTML has to equal the one on the attached logo, or the mail program cannot
// find the image. The preview is no mail and has no attachments, so it carries the image bytes
// itself.
TEST(SignatureRendererTest, LogoTravelsByContentIDOrDataURI)
{
    const EmailSignature signature = fullSignature(SignatureTemplateStyle::accentBar);

    const RenderedSignature mail = SignatureRenderer::render(signature, false);
    ASSERT_TRUE(mail.inlineLogo.has_value());
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(*mail.inlineLogo, (InlineLogo { "sig-logo-sig_1a2b3c4d", logoBytes, "image/png" }));
    EXPECT_TRUE(mail.html.contains(QStringLiteral("src=\"cid:sig-logo-sig_1a2b3c4d\"")));

    const RenderedSignature preview = SignatureRenderer::render(signature, true);
    EXPECT_FALSE(preview.inlineLogo.has_value());
    EXPECT_TRUE(preview.html.contains(
        QStringLiteral("src=\"data:image/png;base64,") + QString::fromLatin1(logoBytes.toBase64()) + u'"'));

    EmailSignature jpeg = signature;
    jpeg.logoMimeType = QStringLiteral("image/JPEG");
    EXPECT_EQ(SignatureRenderer::render(jpeg, false).inlineLogo->mimeType, QStringLiteral("image/JPEG"));

    EmailSignature emptyLogo = signature;
    // Empty logo data is treated like none: nothing is attached, and the monogram of "Ada
    // Lovelace" takes the place of the image.
    emptyLogo.logoData = QByteArray();
    const RenderedSignature withoutLogo = SignatureRenderer::render(emptyLogo, false);
    EXPECT_FALSE(withoutLogo.inlineLogo.has_value());
    EXPECT_FALSE(withoutLogo.html.contains(QStringLiteral("<img")));
    EXPECT_TRUE(withoutLogo.html.contains(QStringLiteral(">AL</div>")));

    // The ribbon draws no logo, yet the message still carries it.
    EmailSignature ribbon = signature;
    ribbon.templateStyle = SignatureTemplateStyle::compactInline;
    const RenderedSignature ribbonMail = SignatureRenderer::render(ribbon, false);
    EXPECT_FALSE(ribbonMail.html.contains(QStringLiteral("<img")));
    EXPECT_EQ(ribbonMail.inlineLogo, mail.inlineLogo);
}

// No stored value of a signature may add markup to a message or to the studio's preview.
TEST(SignatureRendererTest, StoredValuesCannotInjectMarkup)
{
    const QRegularExpression injected(QStringLiteral("<script|<b>|onerror|url\\(javascript"));
    for (const LayoutName& layout : layouts) {
        SCOPED_TRACE(layout.name);
        EmailSignature accent = fullSignature(layout.style);
        accent.accentColorHex = QStringLiteral("#red;}\"><b>x</b><script>alert(1)</script>");
        const QString accentHTML = SignatureRenderer::render(accent, true).html;
        EXPECT_FALSE(accentHTML.contains(injected)) << accentHTML.toStdString();
        // fullSignature sets another accent, so this blue shows that the whole value was replaced
        // by the default, not that a usable part was cut out of it.
        EXPECT_TRUE(accentHTML.contains(QStringLiteral(":#2563EB")));

        EmailSignature notHex = fullSignature(layout.style);
        notHex.accentColorHex = QStringLiteral("url(javascript:x)");
        EXPECT_FALSE(SignatureRenderer::render(notHex, true).html.contains(QStringLiteral("javascript")));

        EmailSignature mimeType = fullSignature(layout.style);
        // An unsuitable MIME type is not repaired or escaped: the logo is left out, from the
        // preview as well as from the mail.
        mimeType.logoMimeType = QStringLiteral("image/png;base64,\" onerror=\"alert(1)\" x=\"");
        const RenderedSignature mimeRendered = SignatureRenderer::render(mimeType, true);
        EXPECT_FALSE(mimeRendered.html.contains(injected)) << mimeRendered.html.toStdString();
        EXPECT_FALSE(mimeRendered.html.contains(QStringLiteral("<img")));
        EXPECT_FALSE(SignatureRenderer::render(mimeType, false).inlineLogo.has_value());

        EmailSignature identifier = fullSignature(layout.style);
        // The quote would end the src attribute, and the line break would start a new header in
        // the mail. An ordinary id such as sig_1a2b3c4d goes into the content ID as it is; this
        // one has to be replaced by hex digits, while the logo itself stays.
        identifier.id = QStringLiteral("x\" onerror=\"alert(1)\"><script>\r\nX-Evil: 1");
        const RenderedSignature idRendered = SignatureRenderer::render(identifier, false);
        EXPECT_FALSE(idRendered.html.contains(injected)) << idRendered.html.toStdString();
        ASSERT_TRUE(idRendered.inlineLogo.has_value());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^sig-logo-[0-9a-f]+$"))
                        .match(idRendered.inlineLogo->cid)
                        .hasMatch())
            << idRendered.inlineLogo->cid.toStdString();
    }
}

}  // namespace
}  // namespace kaplo
