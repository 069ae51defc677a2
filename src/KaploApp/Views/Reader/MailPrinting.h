#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QWebEngineView;

namespace kaplo {

class DialogService;

// The name filter of the PDF save dialog.
inline constexpr QStringView pdfNameFilter = u"PDF (*.pdf)";

// Prints the page the view shows after the print dialog. `finished` runs once the engine has printed,
// failed, or the dialog was cancelled.
void runPrint(QWebEngineView& view, DialogService& dialogs, std::function<void()> finished = {});

// Makes a PDF of the whole page the view shows, then offers to save it under `filename` (".pdf" added
// when it does not end so). `captured` runs once the page has been captured or the capture failed; a
// failed capture, a cancelled dialog or a failed write end the request silently.
void runPDFExport(QWebEngineView& view, const QString& filename, std::shared_ptr<DialogService> dialogs,
    std::function<void()> captured = {});

// The name the save dialog offers: `filename`, with ".pdf" added unless it already ends in ".pdf"
// (letter case counts).
[[nodiscard]] QString pdfSaveName(const QString& filename);

// The PDF file name of a message: the subject's first 60 characters (one less where the 60th would
// split a surrogate pair) with every "/" made "-", then ".pdf"; "Correspondence.pdf" for an empty
// subject.
[[nodiscard]] QString pdfFileName(const QString& subject);

// The printable page of a plain-text message.
[[nodiscard]] QString buildPlainTextPage(
    const QString& text, const QString& subject, const QString& sender, const QString& dateString);

// Prints a plain-text message or saves it as a PDF from a hidden page; returns at once.
void exportOrPrintPlainText(const QString& text, const QString& subject, const QString& sender,
    const QString& dateString, bool asPDF, std::shared_ptr<DialogService> dialogs);

// One print or PDF export of a page that is never shown. It deletes itself when done, when its page
// fails to load, or when the page has not loaded within the time-out.
class ExportJob final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultLoadTimeout { std::chrono::seconds(30) };
    static constexpr QSize pageSize { 680, 880 };

    // Starts the job and returns it; it owns itself.
    static ExportJob* start(const QString& html, bool asPDF, const QString& filename,
        std::shared_ptr<DialogService> dialogs, std::chrono::milliseconds loadTimeout = defaultLoadTimeout);
    ~ExportJob() override;

private:
    ExportJob(bool asPDF, QString filename, std::shared_ptr<DialogService> dialogs);
    void onLoadFinished(bool ok);

    const bool asPDF_;
    const QString filename_;
    std::shared_ptr<DialogService> dialogs_;
    std::unique_ptr<QWebEngineView> view_;
    QTimer loadTimeout_;
    bool started_ = false;
};

}  // namespace kaplo
