#include "Views/Reader/MailPrinting.h"

#include "Views/Reader/MailPage.h"
#include "Views/Reader/MailViewServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QWebEngineView>

namespace kaplo {

namespace {

// The dialogs of a page that is not in a window attach to the active window, if any.
QWidget* dialogParent(QWidget* view)
{
    return view && view->isVisible() ? view->window() : QApplication::activeWindow();
}

void savePDF(const QByteArray& pdf, QWidget* parent, const QString& suggestedName, DialogService& dialogs)
{
    const std::optional<QString> path
        = dialogs.chooseSaveFile(parent, suggestedName, pdfNameFilter.toString());
    if (!path)
        return;
    if (const std::optional<QString> failure = writeUserFile(*path, pdf))
        dialogs.showMessage(
            parent, QCoreApplication::translate("kaplo::MailPrinting", "PDF Not Saved"), *failure);
}

QString escapedForPage(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}

}  // namespace

void runPrint(QWebEngineView& view, DialogService& dialogs, std::function<void()> finished)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!dialogs.confirmPrint(*printer, dialogParent(&view))) {
        if (finished)
            finished();
        return;
    }
    // The printer must live until the engine has finished with it.
    QObject::connect(
        &view, &QWebEngineView::printFinished, &view,
        [printer, finished = std::move(finished)](bool) {
            if (finished)
                finished();
        },
        Qt::SingleShotConnection);
    view.print(printer.get());
}

void runPDFExport(QWebEngineView& view, const QString& filename, std::shared_ptr<DialogService> dialogs,
    std::function<void()> captured)
{
    const QPointer<QWebEngineView> viewAlive(&view);
    view.page()->printToPdf([viewAlive, name = pdfSaveName(filename), dialogs = std::move(dialogs),
                                captured = std::move(captured)](const QByteArray& pdf) {
        if (captured)
            captured();
        if (pdf.isEmpty())
            return;
        // The dialog runs its own event loop: not inside the engine's call.
        QMetaObject::invokeMethod(
            qApp, [pdf, viewAlive, name, dialogs] { savePDF(pdf, dialogParent(viewAlive), name, *dialogs); },
            Qt::QueuedConnection);
    });
}

QString pdfSaveName(const QString& filename)
{
    return filename.endsWith(u".pdf") ? filename : filename + QStringLiteral(".pdf");
}

QString pdfFileName(const QString& subject)
{
    if (subject.isEmpty())
        return QStringLiteral("Correspondence.pdf");
    constexpr qsizetype longest = 60;
    qsizetype length = std::min(subject.size(), longest);
    if (length < subject.size() && subject.at(length - 1).isHighSurrogate())
        --length;
    return subject.first(length).replace(u'/', u'-') + QStringLiteral(".pdf");
}

QString buildPlainTextPage(
    const QString& text, const QString& subject, const QString& sender, const QString& dateString)
{
    static const QString head = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"
        "body{font-family:system-ui,sans-serif;font-size:13px;line-height:1.55;color:#111827;padding:28px "
        "34px;}\n"
        "h2{margin:0 0 6px 0;font-size:18px;}\n"
        ".meta{color:#6B7280;font-size:12px;margin-bottom:18px;padding-bottom:12px;border-bottom:1px solid "
        "#E5E7EB;}\n"
        "</style></head><body>\n"
        "<h2>");
    return head + escapedForPage(subject) + QStringLiteral("</h2>\n<div class=\"meta\">From: ")
        + escapedForPage(sender) + QStringLiteral(" &nbsp;\u00B7&nbsp; ") + dateString
        + QStringLiteral("</div>\n<div>") + escapedForPage(text).replace(u'\n', QStringLiteral("<br>"))
        + QStringLiteral("</div>\n</body></html>");
}

void exportOrPrintPlainText(const QString& text, const QString& subject, const QString& sender,
    const QString& dateString, bool asPDF, std::shared_ptr<DialogService> dialogs)
{
    ExportJob::start(buildPlainTextPage(text, subject, sender, dateString), asPDF, pdfFileName(subject),
        std::move(dialogs));
}

ExportJob::ExportJob(bool asPDF, QString filename, std::shared_ptr<DialogService> dialogs)
    : asPDF_(asPDF)
    , filename_(std::move(filename))
    , dialogs_(std::move(dialogs))
    , view_(std::make_unique<QWebEngineView>())
{
}

ExportJob::~ExportJob() = default;

ExportJob* ExportJob::start(const QString& html, bool asPDF, const QString& filename,
    std::shared_ptr<DialogService> dialogs, std::chrono::milliseconds loadTimeout)
{
    auto* job = new ExportJob(asPDF, filename, std::move(dialogs));
    // A mail page, so that the rules of the reader hold here too; it has no links to follow.
    auto* page = new MailPage(nullptr, job->view_.get());
    job->view_->setPage(page);
    job->view_->setAttribute(Qt::WA_DontShowOnScreen);
    job->view_->resize(pageSize);
    connect(page, &QWebEnginePage::loadFinished, job, &ExportJob::onLoadFinished);
    job->loadTimeout_.setSingleShot(true);
    connect(&job->loadTimeout_, &QTimer::timeout, job, &QObject::deleteLater);
    job->loadTimeout_.start(loadTimeout);
    page->loadDocument(prepareMailDocument(html, false, {}));
    return job;
}

void ExportJob::onLoadFinished(bool ok)
{
    if (started_)
        return;
    started_ = true;
    loadTimeout_.stop();
    if (!ok) {
        deleteLater();
        return;
    }
    const auto done = [job = QPointer(this)] {
        if (job)
            job->deleteLater();
    };
    if (asPDF_)
        runPDFExport(*view_, filename_, dialogs_, done);
    else
        runPrint(*view_, *dialogs_, done);
}

}  // namespace kaplo
