#include "Networking/LocalNetworkAddress.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(LocalNetworkAddressTest, AddressesOfThisMachineAndItsNetworkAreLocalWhateverTheirForm)
{
    struct Row {
        const char* name;
        const char* host;
        bool local;
    };
    const Row rows[] = {
        { "loopback", "127.0.0.1", true },
        { "loopback elsewhere in its block", "127.1.2.3", true },
        { "unspecified", "0.0.0.0", true },
        { "this network", "0.1.2.3", true },
        { "home router", "192.168.1.1", true },
        { "office network", "10.20.30.40", true },
        { "docker bridge", "172.17.0.1", true },
        { "just outside 172.16/12", "172.32.0.1", false },
        { "link-local metadata service", "169.254.169.254", true },
        { "carrier-grade NAT", "100.64.0.1", true },
        { "carrier-grade NAT upper end", "100.127.255.254", true },
        { "just outside carrier-grade NAT", "100.128.0.1", false },
        { "public", "93.184.216.34", false },
        { "benchmarking range", "198.18.0.1", false },
        { "IPv6 loopback", "::1", true },
        { "IPv6 unspecified", "::", true },
        { "IPv6 unique local", "fd12:3456::1", true },
        { "IPv6 link-local", "fe80::1", true },
        { "IPv6 link-local with scope", "fe80::1%lo", true },
        { "IPv6 public", "2606:2800:220:1::1", false },
        { "IPv4-mapped loopback", "::ffff:127.0.0.1", true },
        { "IPv4-mapped private", "::ffff:192.168.0.1", true },
        { "IPv4-mapped public", "::ffff:93.184.216.34", false },
        { "IPv4-compatible loopback", "::127.0.0.1", true },
        { "IPv4-compatible public", "::93.184.216.34", false },
        { "IPv4-translated loopback", "::ffff:0:127.0.0.1", true },
        { "IPv4-translated private", "::ffff:0:10.0.0.1", true },
        { "IPv4-translated public", "::ffff:0:93.184.216.34", false },
        { "NAT64 loopback", "64:ff9b::7f00:1", true },
        { "NAT64 carrier-grade NAT", "64:ff9b::100.64.0.1", true },
        { "NAT64 public", "64:ff9b::93.184.216.34", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString host = QString::fromLatin1(row.host);
        EXPECT_EQ(isLocalNetworkHost(host), row.local);
        QHostAddress address;
        ASSERT_TRUE(address.setAddress(host));
        EXPECT_EQ(isLocalNetworkAddress(address), row.local);
    }
}

TEST(LocalNetworkAddressTest, NamesAreLocalOnlyWhenTheyNameThisMachineAsWritten)
{
    struct Row {
        const char* name;
        const char* host;
        bool local;
    };
    const Row rows[] = {
        { "empty", "", true },
        { "localhost", "localhost", true },
        { "localhost with a final dot", "LocalHost.", true },
        { "a subdomain of localhost", "printer.localhost", true },
        { "multicast DNS", "printer.local", true },
        { "bracketed IPv6 loopback", "[::1]", true },
        { "a name that merely starts like one", "localhost.example.com", false },
        { "an ordinary name", "news.example.com", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isLocalNetworkHost(QString::fromLatin1(row.host)), row.local);
    }
}

}  // namespace
}  // namespace kaplo
