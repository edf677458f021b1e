#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace orvelle {

// Every timing rule reads time from a Clock so tests can advance it instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;
    // Wall-clock time, UTC.
    [[nodiscard]] virtual QDateTime now() const = 0;
    // Monotonic time for durations and deadlines.
    [[nodiscard]] virtual std::chrono::milliseconds monotonic() const = 0;
};

class SystemClock final : public Clock
{
public:
    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] std::chrono::milliseconds monotonic() const override;
    static SystemClock& shared();
};

class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] std::chrono::milliseconds monotonic() const override { return std::chrono::milliseconds(elapsed.load()); }
    // Safe from any thread: monitors on worker threads read the clock a test advances.
    void advance(std::chrono::milliseconds by) { elapsed += by.count(); }
    // The wall clock is set (a correction by the network, say): monotonic time does not move.
    void setWallBy(std::chrono::milliseconds by) { wallShift += by.count(); }

private:
    QDateTime start;
    std::atomic<std::int64_t> elapsed{0};
    std::atomic<std::int64_t> wallShift{0};
};

} // namespace orvelle
