// Which queue actions each state allows, and which buttons its row shows: one table for the
// Downloads screen and the command line.
#include "downloads/QueueAction.h"

#include <gtest/gtest.h>

using namespace orvelle;

TEST(QueueActions, EachStateAllowsItsActionsAndShowsItsButtons)
{
    using A = QueueAction;
    using S = DownloadState;
    const QList<A> every{A::Pause, A::Resume, A::Retry, A::Cancel, A::Remove, A::Play};
    const struct
    {
        S state;
        QList<A> allowed;
        std::optional<A> first, second;
    } cases[] = {
        {S::Queued, {A::Pause, A::Cancel, A::Remove}, A::Pause, A::Cancel},
        {S::Downloading, {A::Pause, A::Cancel, A::Remove}, A::Pause, A::Cancel},
        {S::Remuxing, {A::Pause, A::Cancel, A::Remove}, std::nullopt, A::Cancel},
        {S::Paused, {A::Resume, A::Cancel, A::Remove}, A::Resume, A::Cancel},
        {S::Failed, {A::Resume, A::Retry, A::Cancel, A::Remove}, A::Retry, A::Cancel},
        {S::Ready, {A::Cancel, A::Remove, A::Play}, A::Play, A::Remove},
        {S::Cancelled, {A::Cancel, A::Remove}, std::nullopt, A::Cancel},
    };
    for (const auto& c : cases) {
        for (const A action : every)
            EXPECT_EQ(QueueActions::allows(c.state, action), c.allowed.contains(action))
                << toString(c.state).toStdString() << " / " << QueueActions::name(action).toStdString();
        const auto buttons = QueueActions::buttons(c.state);
        EXPECT_EQ(buttons.first, c.first) << toString(c.state).toStdString();
        EXPECT_EQ(buttons.second, c.second) << toString(c.state).toStdString();
        // A row never offers what its state does not allow.
        for (const auto& button : {buttons.first, buttons.second})
            EXPECT_TRUE(!button || QueueActions::allows(c.state, *button)) << toString(c.state).toStdString();
    }
    for (const A action : every)
        EXPECT_EQ(QueueActions::named(QueueActions::name(action)), action);
    EXPECT_EQ(QueueActions::named(QStringLiteral("delete")), std::nullopt);
    EXPECT_TRUE(QueueActions::destructive(A::Remove));
    EXPECT_FALSE(QueueActions::destructive(A::Retry));
}
