#pragma once

// The entry of one fuzz target, written once for two builds: with libFuzzer (FENNOWICK_FUZZ) it is
// LLVMFuzzerTestOneInput; built into the regression test (KAPLO_FUZZ_REPLAY) it is a function registered
// under the target's name, which the test calls with every input kept in
// tests/data/fuzz-regressions/<target>/.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace kaplo::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

// Replay builds only: defined by the regression test.
bool registerTarget(const char* name, TargetFunction function);

// A property the target checks does not hold: libFuzzer must see a crash, the regression test a failure.
[[noreturn]] inline void fail([[maybe_unused]] const char* what)
{
#ifdef KAPLO_FUZZ_REPLAY
    throw std::logic_error(what);
#else
    std::abort();
#endif
}

}  // namespace kaplo::fuzz

#ifdef KAPLO_FUZZ_REPLAY
#define KAPLO_FUZZ_TARGET(name)                                                                              \
    static int name(const std::uint8_t* data, std::size_t size);                                             \
    [[maybe_unused]] static const bool name##Registered = ::kaplo::fuzz::registerTarget(#name, name);        \
    static int name(const std::uint8_t* data, std::size_t size)
#else
#define KAPLO_FUZZ_TARGET(name)                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif
