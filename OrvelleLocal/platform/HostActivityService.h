#pragma once

#include "ActivityService.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QJsonObject;
class QLocalSocket;

namespace orvelle {

struct CardRequest;

// The activity service of the card host process (orvelle-card): each call is one framed request
// over the host's socket, answered at once. The host is started by the first call that needs it
// (a new card, or a change to one after the host went away); reading calls never start it.
class HostActivityService final : public ActivityService
{
public:
    static constexpr std::chrono::milliseconds answerWithin{1000};
    static constexpr std::chrono::milliseconds startWithin{3000};

    // The host installed beside the running program, else the build's.
    [[nodiscard]] static QString defaultProgram();
    // Where the user's host listens: in the user's runtime folder, else nowhere (empty).
    [[nodiscard]] static QString defaultSocket();

    // `hostProgram`: the host's executable; `socketPath`: where it listens; `startLimit`: how long
    // a host that was started has to answer.
    HostActivityService(QString hostProgram, QString socketPath, std::chrono::milliseconds startLimit = startWithin);
    ~HostActivityService() override;

    // The host answers, or can be started.
    [[nodiscard]] bool areActivitiesEnabled() const override;
    std::variant<Id, QString> request(const QByteArray& attributes, const Content& content) override;
    [[nodiscard]] QList<Id> activities() const override;
    [[nodiscard]] State state(Id id) const override;
    void update(Id id, const Content& content) override;
    void end(Id id, const std::optional<Content>& content, const Dismissal& dismissal) override;

    // The host's answer to a request; absent with why when it could not be reached (or started,
    // with `start`) or did not answer.
    std::optional<QJsonObject> call(const CardRequest& request, bool start, QString* why = nullptr) const;

    // What a running host keeps, asked once with a short wait, starting none (the diagnostics).
    static constexpr std::chrono::milliseconds glanceWithin{500};
    struct Glance
    {
        enum class Host
        {
            NotRunning,
            Silent, // it took the connection but did not answer (stopped, stuck)
            Answered
        };
        Host host = Host::NotRunning;
        QStringList states; // one per card: "active", "ended"…
    };
    [[nodiscard]] Glance glance(std::chrono::milliseconds within = glanceWithin) const;

private:
    bool connectToHost(bool start, QString* why) const;

    const QString hostProgram;
    const QString socketPath;
    const std::chrono::milliseconds startLimit;
    mutable std::unique_ptr<QLocalSocket> socket;
};

} // namespace orvelle
