/*
 * Packs an AAC configuration into its two-byte form and maps a rate index to hertz.
 */
#include "TSAudioConfig.h"

#include <algorithm>

namespace orvelle {

QByteArray TSAudioConfig::magicCookie() const
{
    // The rate index straddles both bytes: object type 2, rate index 4 and 2 channels give 0x12
    // 0x10.
    const char bytes[2] = {char((objectType << 3 | ((rateIndex >> 1) & 0x07)) & 0xFF),
                           char(((rateIndex & 0x01) << 7 | (channels & 0x0F) << 3) & 0xFF)};
    return QByteArray(bytes, 2);
}

int TSAudioConfig::sampleRate(int rateIndex)
{
    static constexpr int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    if (rateIndex < 0 || rateIndex > 12)
        return 44100;
    return std::max(rates[rateIndex], 1);
}

int TSAudioConfig::sampleRate() const
{
    return sampleRate(rateIndex);
}

} // namespace orvelle
