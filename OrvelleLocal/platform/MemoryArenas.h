#pragma once

namespace orvelle {

// glibc gives busy threads malloc arenas of their own, up to eight per core; the player's decoder,
// demuxer and render threads and the app's pools then keep memory in a dozen arenas. Two keep a
// playing lesson's memory about 30 MB lower at no measurable cost. Call before threads start.
void limitMemoryArenas();

} // namespace orvelle
