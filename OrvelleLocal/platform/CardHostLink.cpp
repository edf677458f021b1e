#include "CardHostLink.h"

#include "platform/CardFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSemaphore>

#include <algorithm>
#include <map>

namespace orvelle {

// Runs on the link's thread only: each job is one or two framed calls to the host.
class CardHostLink::Sender
{
public:
    Sender(const QString& program, const QString& socket, std::chrono::milliseconds startLimit, const std::atomic_bool& stopping,
           std::function<void(std::optional<QString>)> report)
        : host(program, socket, startLimit), stopping(stopping), report(std::move(report))
    {
    }

    void request(Id local, const QByteArray& attributes, const Content& content)
    {
        // Cards ended with a later dismissal stay in the map; those whose time has passed are
        // dropped here, so they do not pile up.
        std::erase_if(cards, [now = QDateTime::currentDateTimeUtc()](const auto& entry) {
            return entry.second.dismissAt && *entry.second.dismissAt <= now;
        });
        Card& card = cards[local];
        card.attributes = attributes;
        card.latest = content;
        ask(card);
    }

    void update(Id local, const Content& content)
    {
        const auto it = cards.find(local);
        if (it == cards.end() || it->second.dismissAt)
            return;
        Card& card = it->second;
        // Stored before anything is sent, because ask() sends the latest content. After a failure,
        // an update 10 s later is only stored; one 35 s later asks for the card with its own
        // content.
        card.latest = content;
        if (!card.hostId) {
            // The host could not be started for it: tried again after a while.
            if (!failedAt.isValid() || failedAt.elapsed() >= std::chrono::milliseconds(retryAfter).count())
                ask(card);
            return;
        }
        // No answer counts as a failure and drops the host id; an answer without "ok" leads to a
        // new request, which brings a new id.
        CardRequest r;
        r.op = CardRequest::Op::Update;
        r.id = *card.hostId;
        r.content = content;
        QString problem;
        const auto answer = host.call(r, !stopping, &problem);
        if (!answer)
            return failed(card, problem);
        // A host started since knows no card: this one is asked for again.
        if (!answer->value(QLatin1String("ok")).toBool())
            return ask(card);
        reached();
    }

    void setFront(bool front)
    {
        if (inFront == front)
            return;
        inFront = front;
        // Only a host that has cards hears it; one started later is told with its first card.
        if (std::none_of(cards.begin(), cards.end(), [](const auto& entry) { return entry.second.hostId.has_value(); }))
            return;
        CardRequest r;
        r.op = CardRequest::Op::Front;
        r.front = front;
        (void)host.call(r, false);
    }

    void end(Id local, const std::optional<Content>& content, const Dismissal& dismissal)
    {
        const auto it = cards.find(local);
        if (it == cards.end())
            return;
        // Without a host id the host holds nothing to end, so only the local entry changes.
        if (it->second.hostId) {
            CardRequest r;
            r.op = CardRequest::Op::End;
            r.id = *it->second.hostId;
            r.content = content;
            r.dismissal = dismissal;
            (void)host.call(r, false); // a host that is gone took the card with it
        }
        // A card that stays until a later time may still be ended at once.
        if (dismissal.after && *dismissal.after > QDateTime::currentDateTimeUtc())
            it->second.dismissAt = dismissal.after;
        else
            cards.erase(it);
    }

private:
    struct Card
    {
        QByteArray attributes;
        Content latest;
        // Empty until the host accepts the card, and again after a failed call.
        std::optional<Id> hostId;
        std::optional<QDateTime> dismissAt; // ended, shown until then
    };

    void ask(Card& card)
    {
        CardRequest r;
        r.op = CardRequest::Op::Request;
        r.attributes = card.attributes;
        r.content = card.latest;
        r.front = inFront;
        QString problem;
        const auto answer = host.call(r, !stopping, &problem);
        const qint64 id = answer ? answer->value(QLatin1String("id")).toInteger() : 0;
        if (id < 1)
            return failed(card, answer ? QCoreApplication::translate("orvelle::CardHostLink", "the card host refused the card") : problem);
        card.hostId = Id(id);
        reached();
    }

    void failed(Card& card, const QString& problem)
    {
        card.hostId.reset();
        failedAt.start();
        // A repeated problem is reported once; a different one is reported again.
        if (told != problem) {
            told = problem;
            report(problem);
        }
    }

    void reached()
    {
        if (told) {
            told.reset();
            report(std::nullopt);
        }
    }

    HostActivityService host;
    const std::atomic_bool& stopping;
    std::function<void(std::optional<QString>)> report;
    std::map<Id, Card> cards; // by the link's ids
    QElapsedTimer failedAt;
    std::optional<QString> told;
    bool inFront = false;
};

CardHostLink::CardHostLink(const QString& hostProgram, const QString& socketPath, const Clock& clock, std::chrono::milliseconds startLimit,
                           QObject* parent)
    : QObject(parent), records(clock), context(new QObject)
{
    // The link outlives its thread, so what the sender reports always finds it.
    sender = std::make_unique<Sender>(hostProgram, socketPath, startLimit, stopping, [this](std::optional<QString> trouble) {
        // The sender calls this on its own thread; queuing moves the report to the link's thread,
        // where `why` can be changed without a lock.
        QMetaObject::invokeMethod(
            this, [this, trouble] { reported(trouble); }, Qt::QueuedConnection);
    });
    thread.setObjectName(QStringLiteral("card host link"));
    context->moveToThread(&thread);
    thread.start();
}

CardHostLink::~CardHostLink()
{
    // Set first, so that jobs still queued do not start a host. The closing job runs after them,
    // which keeps the sender alive for each, and the context is deleted only once its thread has
    // finished.
    stopping = true;
    QMetaObject::invokeMethod(context, [this] {
        sender.reset(); // its socket belongs to this thread
        QThread::currentThread()->quit();
    });
    thread.wait();
    delete context;
}

// The job runs after the caller has returned, so it must capture its arguments by value.
void CardHostLink::post(std::function<void(Sender&)> job)
{
    QMetaObject::invokeMethod(context, [this, job = std::move(job)] { job(*sender); });
}

void CardHostLink::reported(const std::optional<QString>& trouble)
{
    if (why == trouble)
        return;
    why = trouble;
    emit troubleChanged();
}

void CardHostLink::setAppInFront(bool front)
{
    post([front](Sender& sender) { sender.setFront(front); });
}

void CardHostLink::flush()
{
    // Jobs run in order, so the release comes after all earlier ones. Their reports are then
    // waiting as events for the link, and are delivered at once; this has to happen on the link's
    // own thread.
    QSemaphore done;
    QMetaObject::invokeMethod(context, [&done] { done.release(); });
    done.acquire();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

std::variant<ActivityService::Id, QString> CardHostLink::request(const QByteArray& attributes, const Content& content)
{
    // The id comes from the local records, so the caller gets a card even if the host fails; that
    // shows up later as trouble.
    const Id id = records.request(attributes, content);
    post([id, attributes, content](Sender& s) { s.request(id, attributes, content); });
    return id;
}

QList<ActivityService::Id> CardHostLink::activities() const
{
    records.sweep();
    return records.ids();
}

ActivityService::State CardHostLink::state(Id id) const
{
    return records.state(id);
}

void CardHostLink::update(Id id, const Content& content)
{
    // A change the records turn down is not sent to the host.
    if (records.update(id, content))
        post([id, content](Sender& s) { s.update(id, content); });
}

void CardHostLink::end(Id id, const std::optional<Content>& content, const Dismissal& dismissal)
{
    if (records.end(id, content, dismissal))
        post([id, content, dismissal](Sender& s) { s.end(id, content, dismissal); });
}

} // namespace orvelle

#include "moc_CardHostLink.cpp"
