#include "Models/SignatureModels.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(SignatureModelsTest, TemplateStylesInPickerOrder)
{
    const QList<SignatureTemplateStyle> styles = allCases<SignatureTemplateStyle>();
    QStringList titles;
    for (const SignatureTemplateStyle style : styles)
        titles.append(title(style));
    EXPECT_EQ(titles,
        (QStringList { "Studio Clean", "Accent Rail", "Executive Folio", "Vibrant Chips", "Monocle Serif",
            "Sleek Ribbon" }));
    EXPECT_EQ(summary(SignatureTemplateStyle::compactInline),
        QStringLiteral("Tailored compact ribbon for fast replies"));
    EXPECT_EQ(
        fromString<SignatureTemplateStyle>(QStringLiteral("accentBar")), SignatureTemplateStyle::accentBar);
    EXPECT_EQ(fromString<SignatureTemplateStyle>(QStringLiteral("AccentBar")), std::nullopt);
}

TEST(SignatureModelsTest, PerAccountOnlyWithAnAccount)
{
    EmailSignature signature;
    EXPECT_FALSE(signature.isPerAccount());
    signature.accountID = QUuid::createUuid();
    EXPECT_TRUE(signature.isPerAccount());
}

}  // namespace
}  // namespace kaplo
