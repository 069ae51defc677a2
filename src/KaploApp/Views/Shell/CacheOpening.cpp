#include "Views/Shell/CacheOpening.h"

#include "Views/Look/Theme.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <exception>
#include <thread>

namespace kaplo {

namespace {

constexpr int windowWidth = 480;

QString minutesAndSeconds(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

CacheProgressWindow::CacheProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_step(new QLabel(this))
    , m_steps(new QProgressBar(this))
    , m_elapsed(new QLabel(this))
{
    setWindowTitle(tr("Fennowick"));
    setFixedWidth(windowWidth);

    auto* title = new QLabel(tr("Getting your mail cache ready"), this);
    title->setFont(Theme::font(TextStyle::title3, QFont::Bold));
    auto* note = new QLabel(tr("Fennowick opens once this is done."), this);
    note->setWordWrap(true);
    setForeground(*note, Theme::secondary());
    m_step->setObjectName(QStringLiteral("step"));
    m_step->setTextFormat(Qt::PlainText);
    m_step->setWordWrap(true);
    // Room for a step of two lines from the start, so that the window keeps its size from step to step.
    m_step->setMinimumHeight(2 * m_step->fontMetrics().lineSpacing());
    m_step->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_steps->setTextVisible(false);
    m_elapsed->setObjectName(QStringLiteral("elapsed"));
    setForeground(*m_elapsed, Theme::secondary());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addSpacing(6);
    layout->addWidget(m_step);
    layout->addWidget(m_steps);
    layout->addWidget(m_elapsed);

    m_started.start();
    m_tick.setInterval(std::chrono::seconds(1));
    connect(&m_tick, &QTimer::timeout, this, &CacheProgressWindow::showElapsed);
    m_tick.start();
    showElapsed();
}

void CacheProgressWindow::showProgress(const CacheUpgradeProgress& progress)
{
    m_step->setText(tr("Step %1 of %2: %3").arg(progress.step).arg(progress.steps).arg(progress.description));
    m_steps->setRange(0, progress.steps);
    m_steps->setValue(progress.finished ? progress.steps : progress.step - 1);
    Q_EMIT progressShown();
}

void CacheProgressWindow::showElapsed()
{
    m_elapsed->setText(tr("Time taken so far: %1").arg(minutesAndSeconds(m_started.elapsed() / 1000)));
}

std::shared_ptr<MailDatabase> openCacheShowingProgress(const QString& path, MailDatabaseOptions options,
    CacheProgressWindow& window, std::chrono::milliseconds showAfter)
{
    QElapsedTimer started;
    started.start();
    bool reported = false;
    const auto showWhenDue = [&] {
        if (reported && started.elapsed() >= showAfter.count() && !window.isVisible())
            window.show();
    };
    QTimer due;
    due.setSingleShot(true);
    QObject::connect(&due, &QTimer::timeout, &window, showWhenDue);
    due.start(showAfter);
    options.observer = [&window, &reported, &showWhenDue](const CacheUpgradeProgress& progress) {
        QMetaObject::invokeMethod(
            &window,
            [&window, &reported, &showWhenDue, progress] {
                reported = true;
                showWhenDue();
                window.showProgress(progress);
            },
            Qt::QueuedConnection);
    };

    // The reports are queued before the end, so each is shown before the loop ends.
    QEventLoop loop;
    std::shared_ptr<MailDatabase> database;
    std::exception_ptr failure;
    std::jthread opening([&] {
        try {
            database = std::make_shared<MailDatabase>(path, options);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    opening.join();
    window.hide();
    if (failure)
        std::rethrow_exception(failure);
    return database;
}

}  // namespace kaplo
