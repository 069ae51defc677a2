#include "Views/Reader/MailContentProxy.h"

#include "Networking/AddressCheckingProxy.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace kaplo {

namespace {

struct RunningProxy {
    QThread thread;
    AddressCheckingProxy* proxy = nullptr;  // lives on `thread`
};

std::unique_ptr<RunningProxy>& runningProxy()
{
    static std::unique_ptr<RunningProxy> running;
    return running;
}

void stopMailContentProxy()
{
    std::unique_ptr<RunningProxy> running = std::move(runningProxy());
    if (!running)
        return;
    // Deferred deletes still run as the thread finishes, whereas a queued call may never be reached.
    QObject::connect(&running->thread, &QThread::finished, running->proxy, &QObject::deleteLater);
    running->thread.quit();
    running->thread.wait();
}

}  // namespace

void startMailContentProxy()
{
    Q_ASSERT(QCoreApplication::instance() && !runningProxy());
    runningProxy() = std::make_unique<RunningProxy>();
    RunningProxy& running = *runningProxy();
    running.proxy = new AddressCheckingProxy(isPeerInThisProcess);
    running.thread.setObjectName(QStringLiteral("Mail content proxy"));
    running.proxy->moveToThread(&running.thread);
    running.thread.start();
    qAddPostRoutine(stopMailContentProxy);
    bool listening = false;
    QMetaObject::invokeMethod(
        running.proxy, [&] { listening = running.proxy->listen(); }, Qt::BlockingQueuedConnection);
    if (!listening) {
        qWarning("The mail content proxy found no port on 127.0.0.1: remote content of mail stays off.");
        stopMailContentProxy();
        return;
    }
    // Chromium otherwise goes straight to loopback addresses, whatever its proxy.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --proxy-server=http://127.0.0.1:"
        + QByteArray::number(running.proxy->port()) + " --proxy-bypass-list=<-loopback>";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

bool isMailContentProxyRunning()
{
    return runningProxy() != nullptr;
}

QByteArray openMessageContentAllowance()
{
    const std::unique_ptr<RunningProxy>& running = runningProxy();
    return running ? running->proxy->openAllowance(messageRemoteContentBytes) : QByteArray();
}

void expectMessageContentFrom(const QByteArray& credential, const QUrl& url)
{
    if (const std::unique_ptr<RunningProxy>& running = runningProxy())
        running->proxy->expectLoads(
            credential, url.host(), quint16(url.port(url.scheme() == u"https" ? 443 : 80)));
}

void closeMessageContentAllowance(const QByteArray& credential)
{
    if (const std::unique_ptr<RunningProxy>& running = runningProxy())
        running->proxy->closeAllowance(credential);
}

}  // namespace kaplo
