#pragma once

#include <QByteArray>

namespace orvelle {

// AAC configuration from the first valid ADTS header.
struct TSAudioConfig
{
    int objectType = 0; // ADTS profile + 1 (2 for AAC-LC)
    int rateIndex = 0;
    int channels = 0;

    friend bool operator==(const TSAudioConfig&, const TSAudioConfig&) = default;

    // The two-byte MPEG-4 AudioSpecificConfig for these values.
    [[nodiscard]] QByteArray magicCookie() const;
    // The sampling rate of `rateIndex` (44100 Hz for the reserved indices).
    [[nodiscard]] int sampleRate() const;
    [[nodiscard]] static int sampleRate(int rateIndex);
};

} // namespace orvelle
