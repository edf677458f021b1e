#pragma once

#include "DownloadActivityAttributes.h"

#include <QColor>
#include <QString>

#include <optional>

namespace orvelle::widget {

// The card's colours and the texts it draws from a content state.
namespace Brand {

inline const QColor brand = QColor::fromRgbF(0.13f, 0.88f, 0.42f);
inline const QColor card = QColor::fromRgbF(0.039f, 0.039f, 0.047f);

using State = DownloadActivityAttributes::ContentState;

// "{v}%", v the fraction rounded to a whole percent (halves away from zero), 0 for a negative
// fraction or one that is not a number, at most 100.
[[nodiscard]] QString percent(double fraction);
// "1 lesson left" / "{n} lessons left".
[[nodiscard]] QString lessonsPhrase(const State& state);
// " · {bytes}" in megabytes or gigabytes, only when bytes were fetched.
[[nodiscard]] QString bytesPhrase(const State& state);
// "Paused", or the lessons and bytes phrases, then " · {time left}" when there is one.
[[nodiscard]] QString detailLine(const State& state);
// The course and the time left, each trimmed of spaces and tabs, joined by " · "; absent when
// neither has text.
[[nodiscard]] std::optional<QString> footnote(const State& state);
// The card's header: "Paused", or the lessons and bytes phrases (never the time left).
[[nodiscard]] QString headerLine(const State& state);

} // namespace Brand

} // namespace orvelle::widget
