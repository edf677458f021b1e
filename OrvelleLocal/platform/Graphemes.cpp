/*
 * Counts and cuts text by grapheme clusters, what a reader sees as one character, with a shortcut
 * for plain ASCII where clusters equal code units.
 */
#include "Graphemes.h"

#include <QTextBoundaryFinder>

namespace orvelle {

namespace {

// Printable ASCII without CR: every character is its own cluster, no boundary finder needed.
bool isSimple(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x7f || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

qsizetype Graphemes::count(QStringView text)
{
    if (isSimple(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // The finder starts at 0, so each boundary reached closes one cluster.
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

QString Graphemes::prefix(const QString& text, qsizetype n)
{
    if (n <= 0)
        return {};
    if (isSimple(text))
        return text.left(n);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype taken = 0;
    qsizetype end = 0;
    while (taken < n) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        // Keeps the last real boundary: "e" plus a combining accent plus "x" with n = 1 ends at 2.
        // If n exceeds the clusters, the whole text is returned.
        end = next;
        ++taken;
    }
    return text.left(end);
}

} // namespace orvelle
