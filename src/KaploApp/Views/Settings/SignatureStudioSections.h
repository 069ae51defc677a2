#pragma once

#include "Models/SignatureModels.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace kaplo {

class ColorPicker;
class FileDialogs;
class HTMLMailWebView;
class SignatureStudioModel;
struct SignatureColorPreset;

// --- Pure pieces ----------------------------------------------------------------------------------------

// The page the live preview shows: a fixed head with a grey "Kind regards," line, the signature rendered
// for the preview (its logo inline), and the end of the document.
[[nodiscard]] QString buildSignaturePreviewPage(const EmailSignature& signature);

// Paints the miniature of a template into `rect` (28 points high): a white card and the layout's bars,
// rules, dots and chips, tinted with the accent (#2563EB for a text that names no colour).
void paintTemplateThumbnail(
    QPainter& painter, const QRectF& rect, SignatureTemplateStyle style, const QString& accentHex);

// The logo a file gives, ready for a signature: PNG bytes of at most 280 by 280 pixels, or the reason
// the file was refused.
struct ProcessedLogo {
    QByteArray png;  // empty when refused
    QSize size;
    QString error;  // why the file was refused, for the line under the logo buttons
};

// Larger files and images are refused before they are decoded.
inline constexpr qint64 largestLogoFileBytes = 10 * 1024 * 1024;
inline constexpr int largestLogoSide = 8192;
inline constexpr int logoTargetSide = 280;

// The size an image of `size` is redrawn at: scaled down to fit 280 by 280, never up, no side below 1.
[[nodiscard]] QSize logoTargetSize(const QSize& size);
// Reads the file (PNG, JPEG, GIF or TIFF by its content, whatever its name), checks the limits and
// scales it.
[[nodiscard]] ProcessedLogo processLogo(const QString& path);
// Whether stored logo bytes are within the limits a chosen file must meet.
[[nodiscard]] bool isLogoWithinLimits(const QByteArray& data);

// --- The editor's sections --------------------------------------------------------------------------------

// "Live HTML Preview": the draft rendered through the safe mail view, which loads nothing remote and runs
// no script. A page is loaded only when it changed; while one loads, at most one newer page waits.
class SignaturePreviewCard final : public QWidget {
    Q_OBJECT
public:
    explicit SignaturePreviewCard(SignatureStudioModel& model, QWidget* parent = nullptr);

    // The preview's web view, there unless the web engine refuses this process
    // (webEngineRefusesThisProcess()), which then shows why instead.
    [[nodiscard]] HTMLMailWebView& webView() const { return *m_view; }
    [[nodiscard]] QLabel& templateTitle() const { return *m_templateTitle; }
    [[nodiscard]] const QString& shownPage() const { return m_shownPage; }
    [[nodiscard]] int loadsStarted() const { return m_loadsStarted; }

Q_SIGNALS:
    // The page shown last has finished loading and no newer one waits.
    void previewSettled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void show(const QString& page);
    void start(const QString& page);
    void loadFinished();
    void keepOutOfTheFocusChain();

    SignatureStudioModel& m_model;
    QLabel* m_templateTitle = nullptr;
    HTMLMailWebView* m_view = nullptr;
    QString m_shownPage;
    std::optional<QString> m_waitingPage;
    bool m_loading = false;
    int m_loadsStarted = 0;
};

// One template in the picker: its miniature in the draft's accent, its title and its summary.
class TemplateTile final : public QAbstractButton {
    Q_OBJECT
public:
    TemplateTile(SignatureTemplateStyle style, QWidget* parent = nullptr);

    [[nodiscard]] SignatureTemplateStyle style() const { return m_style; }
    void show(const QString& accentHex, bool selected);
    [[nodiscard]] bool isSelectedTemplate() const { return m_selected; }

    [[nodiscard]] QSize sizeHint() const override;
    // The summary wraps onto this many lines under the title.
    static constexpr int summaryLines = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SignatureTemplateStyle m_style;
    QString m_accentHex;
    bool m_selected = false;
};

// "Template Style (6 Built-In)": the six tiles, three to a row.
class TemplatePicker final : public QWidget {
    Q_OBJECT
public:
    explicit TemplatePicker(SignatureStudioModel& model, QWidget* parent = nullptr);

    [[nodiscard]] TemplateTile& tile(SignatureTemplateStyle style) const;

private:
    void refresh();

    SignatureStudioModel& m_model;
    QList<TemplateTile*> m_tiles;
};

// A preset accent colour: a filled circle, ringed while it is the draft's accent.
class AccentSwatch final : public QAbstractButton {
    Q_OBJECT
public:
    AccentSwatch(const SignatureColorPreset& preset, QWidget* parent = nullptr);

    void setSelectedPreset(bool selected);
    [[nodiscard]] bool isSelectedPreset() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override { return { 20, 20 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    bool m_selected = false;
};

// The free accent colour: shows the colour well's value and asks the colour picker for another.
class ColorWell final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    [[nodiscard]] QSize sizeHint() const override { return { 38, 22 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

// The accent colour (presets and the colour well) and the logo (upload, replace, remove).
class BrandSection final : public QWidget {
    Q_OBJECT
public:
    BrandSection(SignatureStudioModel& model, FileDialogs& fileDialogs,
        std::shared_ptr<ColorPicker> colorPicker, QWidget* parent = nullptr);

    [[nodiscard]] AccentSwatch& swatch(int index) const { return *m_swatches.at(index); }
    [[nodiscard]] ColorWell& colorWell() const { return *m_well; }
    [[nodiscard]] QPushButton& uploadButton() const { return *m_upload; }
    [[nodiscard]] QPushButton& removeButton() const { return *m_remove; }
    [[nodiscard]] QLabel& logoPreview() const { return *m_logoPreview; }
    [[nodiscard]] QLabel& logoError() const { return *m_logoError; }

private:
    void refresh();
    void pickColor();
    void pickLogo();

    SignatureStudioModel& m_model;
    FileDialogs& m_fileDialogs;
    std::shared_ptr<ColorPicker> m_colorPicker;
    QList<AccentSwatch*> m_swatches;
    ColorWell* m_well = nullptr;
    QLabel* m_logoPreview = nullptr;
    QPushButton* m_upload = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_logoError = nullptr;
};

// "Details (All Optional)": the eight contact texts and "Fill Sample".
class DetailsSection final : public QWidget {
    Q_OBJECT
public:
    explicit DetailsSection(SignatureStudioModel& model, QWidget* parent = nullptr);

    // The field of a label such as "Telephone".
    [[nodiscard]] QLineEdit& field(const QString& label) const;
    [[nodiscard]] QPushButton& fillSampleButton() const { return *m_fillSample; }

    // The texts "Fill Sample" puts into empty fields.
    [[nodiscard]] static EmailSignature withSampleDetails(EmailSignature signature);

private:
    void refresh();

    SignatureStudioModel& m_model;
    QList<std::pair<QString, QLineEdit*>> m_fields;
    QPushButton* m_fillSample = nullptr;
};

}  // namespace kaplo
