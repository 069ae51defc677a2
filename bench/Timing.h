#pragma once

// Wall-clock timing for the benchmarks that time one step at a time on manual time, most of them
// beside a peer that does the least the same step needs: how long a step took, a step that ends when a
// signal arrives, and the figures reported from the samples.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace kaplo::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

inline double millisecondsSince(Clock::time_point start)
{
    return millisecondsBetween(start, Clock::now());
}

// How long `step` took to return.
template <typename Step> double milliseconds(Step&& step)
{
    const auto start = Clock::now();
    step();
    return millisecondsSince(start);
}

// Runs `start`, then the event loop until `sender` emits `signal` or `limit` has passed. A signal that
// `start` emits itself ends the wait at once.
template <typename Sender, typename Signal, typename Start>
void runUntilSignal(const Sender* sender, Signal signal, Start&& start,
    std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QEventLoop loop;
    bool arrived = false;
    const QMetaObject::Connection connection = QObject::connect(sender, signal, &loop, [&] {
        arrived = true;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    start();
    if (!arrived)
        loop.exec();
    QObject::disconnect(connection);
}

// runUntilSignal(), timed from `start` to the signal.
template <typename Sender, typename Signal, typename Start>
double millisecondsUntilSignal(const Sender* sender, Signal signal, Start&& start,
    std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    Clock::time_point begin;
    runUntilSignal(
        sender, signal,
        [&] {
            begin = Clock::now();
            start();
        },
        limit);
    return millisecondsSince(begin);
}

// The sample that `fraction` of the samples lie below (nearest rank); 0 without samples.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, static_cast<size_t>(fraction * values.size())));
}

inline double median(const std::vector<double>& values)
{
    return percentile(values, 0.5);
}

inline double worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Our median over the peer's; a peer faster than a microsecond counts as one, so the ratio stays finite.
inline double medianRatio(const std::vector<double>& ours, const std::vector<double>& peer)
{
    return median(ours) / std::max(median(peer), 0.001);
}

// Ends a timed iteration: `elapsedMs` becomes the iteration's manual time and joins `times`.
inline void recordIteration(benchmark::State& state, std::vector<double>& times, double elapsedMs)
{
    state.SetIterationTime(elapsedMs / 1000);
    times.push_back(elapsedMs);
}

// The figures of a step timed beside its peer: ours as "median_ms" and "worst_ms", the peer's median
// as "<peer>_median_ms", and "ratio_to_<peer>".
inline void reportBesidePeer(benchmark::State& state, const std::vector<double>& ours,
    const std::vector<double>& peer, const std::string& peerName)
{
    state.counters["median_ms"] = median(ours);
    state.counters["worst_ms"] = worst(ours);
    state.counters[peerName + "_median_ms"] = median(peer);
    state.counters["ratio_to_" + peerName] = medianRatio(ours, peer);
}

}  // namespace kaplo::bench
