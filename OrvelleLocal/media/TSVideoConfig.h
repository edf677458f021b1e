#pragma once

#include <QByteArray>

namespace orvelle {

// H.264 parameter sets, each a whole NAL unit starting with its header byte. Either may be empty
// while only the other has been seen.
struct TSVideoConfig
{
    QByteArray sps;
    QByteArray pps;

    friend bool operator==(const TSVideoConfig&, const TSVideoConfig&) = default;
    [[nodiscard]] bool isComplete() const { return !sps.isEmpty() && !pps.isEmpty(); }
};

} // namespace orvelle
