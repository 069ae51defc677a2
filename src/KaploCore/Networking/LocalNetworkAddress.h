#pragma once

#include <QHostAddress>
#include <QString>

namespace kaplo {

// Whether an address reaches the user's own machine or network rather than the Internet: unspecified
// (0.0.0.0/8, ::), loopback (127.0.0.0/8, ::1), private (RFC 1918, fc00::/7), link-local (169.254.0.0/16,
// fe80::/10) or shared carrier-grade NAT (100.64.0.0/10, which many home routers and VPNs use for the
// local side). An IPv6 address that carries an IPv4 one (compatible ::/96, mapped ::ffff:0:0/96,
// translated ::ffff:0:0:0/96, NAT64 64:ff9b::/96) is judged by that IPv4 address, which is where it leads.
// Mail content never reaches these, even with remote content allowed.
[[nodiscard]] bool isLocalNetworkAddress(const QHostAddress& address);

// Whether a host as written in an address names the user's own machine or network: empty, "localhost"
// and its subdomains, a ".local" name, or a literal address of the kind above. A name that resolves
// to such an address is not known here: that is decided on the resolved address when connecting.
[[nodiscard]] bool isLocalNetworkHost(const QString& host);

}  // namespace kaplo
