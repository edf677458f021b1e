#pragma once

#include <QChar>
#include <QStringView>

namespace orvelle {

// Steps through the Unicode scalars of UTF-16 text; a lone surrogate reads as U+FFFD.
class UnicodeScalars
{
public:
    explicit UnicodeScalars(QStringView text) : text(text) {}
    [[nodiscard]] bool hasNext() const { return at < text.size(); }
    char32_t next()
    {
        const char16_t c = text[at++].unicode();
        if (QChar::isHighSurrogate(c) && at < text.size() && QChar::isLowSurrogate(text[at].unicode()))
            return QChar::surrogateToUcs4(c, text[at++].unicode());
        return QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c);
    }

private:
    QStringView text;
    qsizetype at = 0;
};

} // namespace orvelle
