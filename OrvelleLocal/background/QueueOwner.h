#pragma once

#include "platform/UniqueFd.h"

#include <QString>

#include <memory>
#include <variant>

namespace orvelle {

// One process at a time runs the download queue: the owner holds an exclusive lock on a file beside
// the queue file for as long as it lives, with its name and process id written in it so that a
// second process can say who has it. The lock goes with the process, however it ends.
class QueueOwner
{
public:
    ~QueueOwner();
    QueueOwner(const QueueOwner&) = delete;
    QueueOwner& operator=(const QueueOwner&) = delete;

    // The ownership, or the sentence saying who holds it.
    static std::variant<std::unique_ptr<QueueOwner>, QString> claim(const QString& queueFile, const QString& who);
    static QString lockPath(const QString& queueFile);

private:
    explicit QueueOwner(UniqueFd fd) : fd(std::move(fd)) {}
    UniqueFd fd;
};

} // namespace orvelle
