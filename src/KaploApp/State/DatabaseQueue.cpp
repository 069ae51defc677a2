#include "State/DatabaseQueue.h"

namespace kaplo {

DatabaseQueue::DatabaseQueue()
{
    pool_.setMaxThreadCount(1);
    // An idle worker stays, so that the queue does not start a thread for every call.
    pool_.setExpiryTimeout(-1);
}

DatabaseQueue::~DatabaseQueue()
{
    pool_.waitForDone();
}

}  // namespace kaplo
