#pragma once

#include "BackgroundJournal.h"
#include "ContinuedRun.h"

#include <functional>
#include <optional>

namespace orvelle {

// Where the phone lets a user-started job continue in the background with a system progress bar
// (a continued-processing task), the download queue asks for one. This desktop has no such
// service: registering journals that the background-time assertion stays in charge, and the phase
// stays idle, so every caller takes its fallback path.
class ContinuedProcessing
{
public:
    enum class Phase
    {
        Idle,
        Submitted,
        Running
    };
    static constexpr const char* identifier = "com.quellin.orvellelocal.download";

    explicit ContinuedProcessing(BackgroundJournal& journal);
    static ContinuedProcessing& shared();

    void registerTask();
    void keepAlive(const ContinuedRun& run);
    void finish();
    [[nodiscard]] Phase phase() const { return current; }
    [[nodiscard]] const std::optional<ContinuedRun>& latest() const { return latestRun; }

    std::function<void()> onExpire;
    std::function<void()> onStateChange;

private:
    BackgroundJournal& journal;
    Phase current = Phase::Idle;
    bool registered = false;
    std::optional<ContinuedRun> latestRun;
};

} // namespace orvelle
