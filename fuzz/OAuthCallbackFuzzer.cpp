// Feeds arbitrary bytes to the loopback listener's reading of a browser request head.
#include "FuzzTarget.h"

#include "Auth/OAuth2Coordinator.h"

#include <cstdint>
#include <cstdlib>

KAPLO_FUZZ_TARGET(OAuthCallbackFuzzer)
{
    using Verdict = kaplo::LoopbackCallbackServer::Verdict;
    const QByteArray head(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Verdict verdict
        = kaplo::LoopbackCallbackServer::judgeRequest(head, QStringLiteral("0F1E2D3C4B5A6978"));
    // Only the redirect path decides anything; every other request leaves the sign-in waiting.
    if (verdict.kind == Verdict::Kind::notTheCallback && !verdict.value.isEmpty())
        kaplo::fuzz::fail("a request other than the callback carried a value");
    return 0;
}
