#pragma once

#include "support/TestServers.h"

#include <QTemporaryDir>

#include <optional>

namespace kaplo::test {

// A Dovecot of the test's own, made by tests/support/servers/dovecot.sh in a temporary folder with the
// shared servers' certificates, for a test that stops and starts the server: the shared one would
// fail every test beside it meanwhile. Stopped with the object.
class OwnDovecot {
public:
    OwnDovecot();
    ~OwnDovecot();
    OwnDovecot(const OwnDovecot&) = delete;
    OwnDovecot& operator=(const OwnDovecot&) = delete;

    // Its first instance (IDLE, MOVE and UIDPLUS, user and password), or nothing when it did not start.
    [[nodiscard]] const std::optional<DovecotServer>& server() const { return server_; }
    // Stops the first instance and waits until its port refuses connections.
    [[nodiscard]] bool stop();
    // Starts it again on the same port, with the same users and mail, and waits until it listens.
    [[nodiscard]] bool start();

private:
    QTemporaryDir stateDir_;
    std::optional<DovecotServer> server_;
};

}  // namespace kaplo::test
