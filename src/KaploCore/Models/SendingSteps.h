#pragma once

#include <atomic>

namespace kaplo {

// The moments of a send at which a program that ends there must neither lose the message nor send it
// twice. A test stops a child process at one of them; the application sets no hook, so each costs one
// load of a null pointer.
enum class SendingStep {
    messageGoingOut,  // the message and its final dot are about to be written; nothing accepted yet
    acceptanceStored,  // the server's acceptance is kept in the outbox item
    appendingToSent,  // the Sent copy is with the IMAP server, whose completion is not yet read
    serverCopyDone,  // the Sent copy is filed (or not asked for); the outbox item is still unchanged
    storingLocalCopy,  // the local copy is written inside its still open transaction
    removingDraft,  // the composer's draft is deleted in that transaction, and the item goes next
};

using SendingStepHook = void (*)(SendingStep);

inline std::atomic<SendingStepHook> sendingStepHook { nullptr };

inline void reachSendingStep(SendingStep step)
{
    if (const SendingStepHook hook = sendingStepHook.load(std::memory_order_relaxed))
        hook(step);
}

}  // namespace kaplo
