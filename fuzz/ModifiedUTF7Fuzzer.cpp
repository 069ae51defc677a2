// Decodes arbitrary mailbox names; a name without "&" must come back unchanged.
#include "FuzzTarget.h"

#include "IMAP/ModifiedUTF7.h"

#include <cstdint>
#include <cstdlib>

KAPLO_FUZZ_TARGET(ModifiedUTF7Fuzzer)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = kaplo::ModifiedUTF7::decode(name);
    if (!name.contains(u'&') && decoded != name)
        kaplo::fuzz::fail("a name without \"&\" changed in decoding");
    return 0;
}
