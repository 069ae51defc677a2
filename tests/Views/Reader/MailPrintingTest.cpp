#include "Views/Reader/MailPrinting.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(MailPrintingTest, PlainTextPageIsEscapedAndLaidOutExactly)
{
    const QString page
        = buildPlainTextPage(QStringLiteral("1 < 2 & 3 > 0\nsecond \"line\""), QStringLiteral("Q&A <draft>"),
            QStringLiteral("Ann Lee <ann@example.com>"), QStringLiteral("Mar 3, 2026 at 9:41"));
    EXPECT_EQ(page,
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"
                       "body{font-family:system-ui,sans-serif;font-size:13px;line-height:1.55;color:#111827;"
                       "padding:28px "
                       "34px;}\n"
                       "h2{margin:0 0 6px 0;font-size:18px;}\n"
                       ".meta{color:#6B7280;font-size:12px;margin-bottom:18px;padding-bottom:12px;border-"
                       "bottom:1px solid "
                       "#E5E7EB;}\n"
                       "</style></head><body>\n"
                       "<h2>Q&amp;A &lt;draft></h2>\n"
                       "<div class=\"meta\">From: Ann Lee &lt;ann@example.com> &nbsp;\u00B7&nbsp; Mar 3, "
                       "2026 at 9:41</div>\n"
                       "<div>1 &lt; 2 &amp; 3 > 0<br>second \"line\"</div>\n"
                       "</body></html>"));
}

TEST(MailPrintingTest, PDFFileNamesFollowTheSubject)
{
    const QString sixty(60, u'a');
    const QString emoji = QStringLiteral("\U0001F600");
    struct Row {
        const char* name;
        QString subject;
        QString fileName;
    };
    const Row rows[] = {
        { "empty subject", QString(), QStringLiteral("Correspondence.pdf") },
        { "blank subject is not trimmed", QStringLiteral("  "), QStringLiteral("  .pdf") },
        { "slashes", QStringLiteral("Q1/Q2 report"), QStringLiteral("Q1-Q2 report.pdf") },
        { "80 characters", sixty + QString(20, u'b'), sixty + QStringLiteral(".pdf") },
        { "exactly 60", sixty, sixty + QStringLiteral(".pdf") },
        { "pair across the cut", QString(59, u'a') + emoji + QStringLiteral("tail"),
            QString(59, u'a') + QStringLiteral(".pdf") },
        { "pair inside the cut", QString(58, u'a') + emoji + QStringLiteral("tail"),
            QString(58, u'a') + emoji + QStringLiteral(".pdf") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pdfFileName(row.subject), row.fileName);
    }
}

TEST(MailPrintingTest, SaveNameEndsInLowerCasePDF)
{
    EXPECT_EQ(pdfSaveName(QStringLiteral("Report.pdf")), QStringLiteral("Report.pdf"));
    EXPECT_EQ(pdfSaveName(QStringLiteral("Report.PDF")), QStringLiteral("Report.PDF.pdf"));
    EXPECT_EQ(pdfSaveName(QStringLiteral("Report")), QStringLiteral("Report.pdf"));
}

}  // namespace
}  // namespace kaplo
