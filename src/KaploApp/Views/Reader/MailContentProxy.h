#pragma once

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

}  // namespace kaplo
