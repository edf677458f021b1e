#pragma once

#include <QString>

#include <optional>

namespace orvelle {

// What a lesson is, as far as where it lands in the library is concerned.
struct DownloadShape
{
    QString kind;
    QString title;
    QString role;
    QString category;
    std::optional<QString> courseTitle;

    friend bool operator==(const DownloadShape&, const DownloadShape&) = default;
};

} // namespace orvelle
