#pragma once

namespace kaplo::test {

// GDBus, through which libsecret reaches the Secret Service, ends the whole process with SIGTERM when
// its shared session-bus connection closes. A test whose private bus stops before the process ends
// opens that connection first (to the bus DBUS_SESSION_BUS_ADDRESS names) and tells it to let the
// process live; false when it could not be opened.
bool keepProcessWhenSessionBusCloses();

}  // namespace kaplo::test
