#include "Models/MailError.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

class SampleError final : public MailError {
public:
    [[nodiscard]] QString userMessage() const override { return QStringLiteral("Ünïcødé failure."); }
};

TEST(MailErrorTest, WhatCarriesTheUserMessageAsUtf8)
{
    const SampleError error;
    EXPECT_STREQ(error.what(), "Ünïcødé failure.");
}

}  // namespace
}  // namespace kaplo
