#pragma once

#include <QByteArray>
#include <QUrl>

namespace kaplo {

// The web engine reaches remote content of mail only through an AddressCheckingProxy that serves this
// process alone and decides on the address a host resolves to when it connects: a name that leads to
// this machine or the user's network (through the hosts file, a DNS answer or a redirect) reaches
// nothing.

// Starts the proxy on a thread of its own and points the web engine at it for every request, loopback
// included. Call once after the application object exists and before the first web page; the proxy
// stops with the application object.
void startMailContentProxy();

// Whether the proxy runs: without it remote content of mail is refused, never loaded directly.
[[nodiscard]] bool isMailContentProxyRunning();

// What the remote content of one message may fetch in all; a load that would go past it is cut off.
inline constexpr qint64 messageRemoteContentBytes = 100'000'000;

// Opens the allowance of one message's remote content (AddressCheckingProxy) and returns its
// credential; empty while the proxy does not run. Main thread.
[[nodiscard]] QByteArray openMessageContentAllowance();
// Counts the loads of the address's host and port against the allowance, from the page's request on.
void expectMessageContentFrom(const QByteArray& credential, const QUrl& url);
// Closes it, as its page goes.
void closeMessageContentAllowance(const QByteArray& credential);

}  // namespace kaplo
