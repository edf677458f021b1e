#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orvelle {

// Turns what the folder dialog answers (a pick, a cancel, nothing, a dialog that never showed)
// into one result, delivered at most once per presentation.
class FolderPickerPresenter : public QObject
{
    Q_OBJECT
public:
    enum class Failure
    {
        NothingToPresent,
        DidNotAppear,
        NotAFolder,
        NoFolder,
        Cancelled
    };
    Q_ENUM(Failure)
    struct Result
    {
        std::optional<QString> folder;
        std::optional<Failure> failure;
    };
    using Completion = std::function<void(const Result&)>;

    using QObject::QObject;

    // The failure's text for the user; empty for a cancel, which shows nothing.
    [[nodiscard]] static QString text(Failure failure);
    // A path ending in "/" is a folder without asking the file system.
    [[nodiscard]] static bool isFolder(const QString& path);

    // A new presentation replaces a pending completion, which is dropped without being called.
    void begin(Completion completion);
    void picked(const QStringList& paths);
    void cancelled();
    void didNotAppear();
    void nothingToPresent();
    [[nodiscard]] bool isPending() const { return static_cast<bool>(completion); }

private:
    void deliver(const Result& result);
    Completion completion;
};

} // namespace orvelle
