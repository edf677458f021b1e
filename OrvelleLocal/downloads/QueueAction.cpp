#include "QueueAction.h"

#include <array>
#include <initializer_list>

namespace orvelle {

namespace {

using A = QueueAction;
using S = DownloadState;

constexpr unsigned bits(std::initializer_list<QueueAction> actions)
{
    unsigned set = 0;
    for (const QueueAction a : actions)
        set |= 1u << unsigned(a);
    return set;
}

struct Row
{
    DownloadState state;
    unsigned allowed; // a bit for each action
    QueueActions::Buttons buttons;
};

// A row shows at most two buttons: the state's own step, then how to drop the lesson.
constexpr std::array<Row, 7> table{{
    {S::Queued, bits({A::Pause, A::Cancel, A::Remove}), {A::Pause, A::Cancel}},
    {S::Downloading, bits({A::Pause, A::Cancel, A::Remove}), {A::Pause, A::Cancel}},
    {S::Remuxing, bits({A::Pause, A::Cancel, A::Remove}), {std::nullopt, A::Cancel}},
    {S::Paused, bits({A::Resume, A::Cancel, A::Remove}), {A::Resume, A::Cancel}},
    {S::Failed, bits({A::Resume, A::Retry, A::Cancel, A::Remove}), {A::Retry, A::Cancel}},
    {S::Ready, bits({A::Play, A::Cancel, A::Remove}), {A::Play, A::Remove}},
    {S::Cancelled, bits({A::Cancel, A::Remove}), {std::nullopt, A::Cancel}},
}};

const Row& rowOf(DownloadState state)
{
    for (const Row& row : table) {
        if (row.state == state)
            return row;
    }
    return table.back();
}

constexpr std::array<std::pair<QueueAction, const char*>, 6> names{{
    {A::Pause, "pause"},
    {A::Resume, "resume"},
    {A::Retry, "retry"},
    {A::Cancel, "cancel"},
    {A::Remove, "remove"},
    {A::Play, "play"},
}};

} // namespace

bool QueueActions::allows(DownloadState state, QueueAction action)
{
    return (rowOf(state).allowed & (1u << unsigned(action))) != 0;
}

QueueActions::Buttons QueueActions::buttons(DownloadState state)
{
    return rowOf(state).buttons;
}

QString QueueActions::name(QueueAction action)
{
    for (const auto& [each, text] : names) {
        if (each == action)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<QueueAction> QueueActions::named(const QString& name)
{
    for (const auto& [each, text] : names) {
        if (name == QLatin1String(text))
            return each;
    }
    return std::nullopt;
}

} // namespace orvelle
