#pragma once

#include "ActivityService.h"
#include "HostActivityService.h"

#include "platform/ActivityRecords.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>

namespace orvelle {

// The app's card service. It keeps its cards' records in the process, so the download card's calls
// return at once, and hands every change to the card host (orvelle-card) on a thread of its own;
// the host draws them. The first card starts the host. A host that went away is started again by
// the next change, and a card the new host does not know is requested anew with its latest
// content. When the host cannot be started the cards go on in the process and `trouble` says why,
// until a later change reaches a host (tried again at most every `retryAfter`).
class CardHostLink final : public QObject, public ActivityService
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds retryAfter{30};

    CardHostLink(const QString& hostProgram, const QString& socketPath, const Clock& clock,
                 std::chrono::milliseconds startLimit = HostActivityService::startWithin, QObject* parent = nullptr);
    // What is still to be sent goes to a running host; none is started any more.
    ~CardHostLink() override;

    // Cards are always kept; whether they are drawn is `trouble`'s to say.
    [[nodiscard]] bool areActivitiesEnabled() const override { return true; }
    std::variant<Id, QString> request(const QByteArray& attributes, const Content& content) override;
    [[nodiscard]] QList<Id> activities() const override;
    [[nodiscard]] State state(Id id) const override;
    void update(Id id, const Content& content) override;
    void end(Id id, const std::optional<Content>& content, const Dismissal& dismissal) override;
    [[nodiscard]] std::optional<QString> trouble() const override { return why; }

    // The app came to the front or left it: a running host stops or starts drawing the cards over
    // it (a host started later is told with its first card).
    void setAppInFront(bool front);

    // Waits until every change handed over so far has reached the host or failed, and takes in
    // what the sending thread reported (tests, benchmarks).
    void flush();

signals:
    void troubleChanged();

private:
    class Sender;
    void post(std::function<void(Sender&)> job);
    void reported(const std::optional<QString>& trouble);

    mutable ActivityRecords records;
    std::optional<QString> why;
    std::atomic_bool stopping{false};
    QThread thread;
    QObject* context; // lives on `thread`; the sender's jobs run in its event loop
    std::unique_ptr<Sender> sender;
};

} // namespace orvelle
