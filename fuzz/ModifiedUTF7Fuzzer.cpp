// Decodes arbitrary mailbox names; a name without "&" must come back unchanged.
#include "IMAP/ModifiedUTF7.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = kaplo::ModifiedUTF7::decode(name);
    if (!name.contains(u'&') && decoded != name)
        std::abort();
    return 0;
}
