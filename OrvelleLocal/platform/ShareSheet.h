#pragma once

#include <QStringList>

#include <functional>

namespace orvelle {

// Hands files to the user to share somewhere. `done` runs once the user is finished with them
// (shared or not); afterwards the caller may delete temporary copies.
class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    // False when there is nowhere to present the files; `done` is not called then.
    virtual bool present(const QStringList& files, std::function<void()> done) = 0;
};

// Shares by copying the files into a folder (the command line's export, and "Save to folder…").
class FolderShareSheet final : public ShareSheet
{
public:
    explicit FolderShareSheet(QString folder) : folder(std::move(folder)) {}
    bool present(const QStringList& files, std::function<void()> done) override;
    // What was copied, in order, and what could not be.
    [[nodiscard]] const QStringList& copied() const { return written; }
    [[nodiscard]] const QStringList& failed() const { return refused; }

private:
    QString folder;
    QStringList written;
    QStringList refused;
};

} // namespace orvelle
