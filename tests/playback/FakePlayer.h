#pragma once

#include "platform/MediaPlayer.h"

#include <QList>

namespace orvelle::testing {

// A player whose time, duration and status the test sets; it remembers what it was asked.
class FakePlayer : public MediaPlayer
{
public:
    QUrl item;
    double startedAt = -1;
    double time = 0;
    std::optional<double> length;
    double speed = 1;
    bool paused = true;
    bool waiting = false;
    QList<double> seeks;
    QList<double> nearSeeks; // key-frame seeks
    int stops = 0;
    double level = 1;
    int loads = 0;

    void load(const QUrl& next, double seconds) override
    {
        ++loads;
        item = next;
        startedAt = seconds;
        time = seconds;
    }
    void play() override { setPaused(false); }
    void pause() override { setPaused(true); }
    // A player with one speed (a TV that offers no others) keeps it whatever it is asked.
    std::optional<double> onlyRate;
    void setRate(double rate) override { speed = onlyRate.value_or(rate); }
    [[nodiscard]] double rate() const override { return speed; }
    void seek(double seconds) override { seeks << seconds; }
    void seekNear(double seconds) override { nearSeeks << seconds; }
    [[nodiscard]] double currentTime() const override { return time; }
    [[nodiscard]] std::optional<double> duration() const override { return length; }
    [[nodiscard]] Status status() const override { return paused ? Status::Paused : waiting ? Status::Waiting : Status::Playing; }
    void setVolume(double value) override { level = value; }
    [[nodiscard]] double volume() const override { return level; }
    void stop() override { ++stops; }

    void setPaused(bool value)
    {
        paused = value;
        emit statusChanged();
    }
    void readDuration(double seconds)
    {
        length = seconds;
        emit durationChanged();
    }
};

} // namespace orvelle::testing
