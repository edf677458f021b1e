#include "DownloadPlan.h"

#include "platform/Graphemes.h"

#include "platform/UnicodeScalars.h"
#include <QSet>

namespace orvelle {

namespace {

bool isAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Dots and spaces go from both ends: a trailing dot is lost by some file systems, and a leading
// one hides the file or folder (the scanner and the library move skip hidden names).
QString stripOuterDotsAndSpaces(QString text)
{
    auto dotOrSpace = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); };
    qsizetype end = text.size(), begin = 0;
    while (end > 0 && dotOrSpace(text[end - 1]))
        --end;
    while (begin < end && dotOrSpace(text[begin]))
        ++begin;
    text = text.mid(begin, end - begin);
    if (text.isEmpty())
        return QStringLiteral("untitled");
    return text;
}

} // namespace

bool DownloadPlan::isIllegal(char32_t scalar)
{
    switch (scalar) {
    case '<':
    case '>':
    case ':':
    case '"':
    case '/':
    case '\\':
    case '|':
    case '?':
    case '*':
        return true;
    default:
        break;
    }
    // Control and format scalars count too, so a tab or a zero-width joiner turns into a space in
    // sanitize.
    const auto category = QChar::category(scalar);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

bool DownloadPlan::isReserved(const QString& lowercased)
{
    static const QSet<QString> reserved = [] {
        QSet<QString> set{QStringLiteral("con"), QStringLiteral("prn"), QStringLiteral("aux"), QStringLiteral("nul")};
        for (int i = 1; i <= 9; ++i) {
            set.insert(QStringLiteral("com%1").arg(i));
            set.insert(QStringLiteral("lpt%1").arg(i));
        }
        return set;
    }();
    // These are Windows device names of three or four characters, so longer text skips the lookup.
    // The whole name must match: "com1" is reserved, "com10" is not.
    return lowercased.size() <= 4 && reserved.contains(lowercased);
}

QString DownloadPlan::sanitize(const QString& text, qsizetype maxLength)
{
    const QString composed = isAscii(text) ? text : text.normalized(QString::NormalizationForm_C);

    // Illegal scalars become spaces and runs of white space fold into one, in a single pass.
    QString folded;
    folded.reserve(composed.size());
    bool inSpace = false;
    UnicodeScalars it(composed);
    while (it.hasNext()) {
        const char32_t scalar = it.next();
        const bool space = isIllegal(scalar) || QChar::isSpace(scalar);
        if (space) {
            if (!inSpace)
                folded.append(QLatin1Char(' '));
            inSpace = true;
            continue;
        }
        inSpace = false;
        if (QChar::requiresSurrogates(scalar)) {
            folded.append(QChar(QChar::highSurrogate(scalar)));
            folded.append(QChar(QChar::lowSurrogate(scalar)));
        } else {
            folded.append(QChar(char16_t(scalar)));
        }
    }

    QString result = stripOuterDotsAndSpaces(folded.trimmed());
    if (isReserved(result.toLower()))
        result.append(QLatin1Char('_'));
    if (Graphemes::count(result) > maxLength)
        result = stripOuterDotsAndSpaces(Graphemes::prefix(result, maxLength).trimmed());
    return result;
}

QString DownloadPlan::numberPrefix(const std::optional<FileNumber>& number)
{
    if (!number)
        return {};
    // Zeros pad the index to the digits of the total: 7 of 120 gives "007 - ". A total below 1
    // counts as 1.
    const qsizetype width = QString::number(std::max<qint64>(number->total, 1)).size();
    const QString digits = QString::number(number->index);
    return QString(std::max<qsizetype>(width - digits.size(), 0), QLatin1Char('0')) + digits + QStringLiteral(" - ");
}

QString DownloadPlan::lessonFileName(const std::optional<FileNumber>& number, const QString& title, const QString& qualityLabel,
                                     const QString& destinationRootPath, const QStringList& folder)
{
    const QString prefix = numberPrefix(number);
    const QString suffix = QLatin1Char(' ') + qualityLabel + QStringLiteral(".ts");
    QString root = destinationRootPath;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);

    const qsizetype p = Graphemes::count(prefix);
    const qsizetype s = Graphemes::count(suffix);
    const qsizetype r = Graphemes::count(root);
    qsizetype f = 0;
    for (const QString& component : folder)
        f += Graphemes::count(component) + 1;
    // With root 40, folder 30, prefix 5 and suffix 9, 156 is left and clamps to 90, so the title
    // gets 76. With root 170, 26 is left and the title gets 12. The floor wins over the budget, so
    // a very deep root can still exceed it.
    const qsizetype n = std::clamp(pathBudget - r - f - p - s, shortestTitle, nameLimit);
    // The prefix and suffix come off a second time: the title limit is what is left of N.
    const qsizetype t = std::max(n - p - s, shortestTitle);
    return prefix + sanitize(title, t) + suffix;
}

QStringList DownloadPlan::folder(const DownloadShape& shape)
{
    const QString role = shape.role.isEmpty() ? QStringLiteral("all") : sanitize(shape.role, nameLimit);
    if (shape.kind == QLatin1String("commentary"))
        return {QStringLiteral("Commentaries"), role};
    if (shape.kind == QLatin1String("course"))
        return {QStringLiteral("Courses"), role, sanitize(shape.title, nameLimit)};
    // A lesson with a course title lands in the folder of the course itself when role and title
    // agree, because both branches build the path the same way.
    if (shape.courseTitle && !shape.courseTitle->isEmpty())
        return {QStringLiteral("Courses"), role, sanitize(*shape.courseTitle, nameLimit)};
    const QString category = shape.category.isEmpty() ? QStringLiteral("General") : sanitize(shape.category, nameLimit);
    return {QStringLiteral("Videos"), role, category};
}

} // namespace orvelle
