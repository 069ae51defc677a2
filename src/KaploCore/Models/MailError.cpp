#include "Models/MailError.h"

namespace kaplo {

const char* MailError::what() const noexcept
{
    try {
        whatCache_ = userMessage().toUtf8();
    } catch (...) {
        return "mail error";
    }
    return whatCache_.constData();
}

}  // namespace kaplo
