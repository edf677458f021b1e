#include "Translations.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace orvelle {

namespace {

std::unique_ptr<QTranslator>& installed(int which)
{
    static std::unique_ptr<QTranslator> translators[2];
    return translators[which];
}

void replace(int which, std::unique_ptr<QTranslator> translator)
{
    if (installed(which))
        QCoreApplication::removeTranslator(installed(which).get());
    installed(which) = std::move(translator);
    if (installed(which))
        QCoreApplication::installTranslator(installed(which).get());
}

// The catalogue for a language, or for its base language ("de" for "de-AT").
QString catalogueFor(const QString& language)
{
    for (QString name = QString(language).replace(QLatin1Char('-'), QLatin1Char('_')); !name.isEmpty();) {
        const QString path = QStringLiteral(":/i18n/orvelle_%1.qm").arg(name);
        if (QFile::exists(path))
            return name;
        const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
        name = cut > 0 ? name.left(cut) : QString();
    }
    return {};
}

QChar accented(QChar c)
{
    static const QString lower = QStringLiteral("áƀçđéƒĝĥíĵķŀɱñóþǫŕşţúṽŵẋýž");
    static const QString upper = QStringLiteral("ÁƁÇĐÉƑĜĤÍĴĶĿṀÑÓÞǪŔŞŢÚṼŴẊÝŽ");
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return lower.at(c.unicode() - 'a');
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return upper.at(c.unicode() - 'A');
    return c;
}

} // namespace

QString Translations::install(const QString& language)
{
    QStringList wanted;
    if (!language.isEmpty())
        wanted << language;
    else if (const QString chosen = qEnvironmentVariable("ORVELLE_LANGUAGE"); !chosen.isEmpty())
        wanted << chosen;
    else
        wanted = QLocale::system().uiLanguages();
    QString found;
    for (const QString& each : std::as_const(wanted)) {
        // English is the catalogue's own language: a system that prefers it over German gets it.
        if (each == QLatin1String("C") || each.startsWith(QLatin1String("en")))
            break;
        if (found = catalogueFor(each); !found.isEmpty())
            break;
    }
    if (found.isEmpty()) {
        replace(0, nullptr);
        replace(1, nullptr);
        QLocale::setDefault(QLocale::system());
        return {};
    }
    auto own = std::make_unique<QTranslator>();
    if (!own->load(QStringLiteral(":/i18n/orvelle_%1.qm").arg(found))) {
        qCWarning(lcApp) << "the catalogue for" << found << "does not load";
        return {};
    }
    replace(0, std::move(own));
    // Qt's dialogs and key names, where the system has Qt's catalogues.
    auto qt = std::make_unique<QTranslator>();
    if (found != QLatin1String("pseudo") && qt->load(QStringLiteral("qt_") + found, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        replace(1, std::move(qt));
    else
        replace(1, nullptr);
    // Numbers and dates as the language writes them: the system's own way where it speaks it
    // (de_AT, de_CH), else the language's.
    if (found != QLatin1String("pseudo"))
        QLocale::setDefault(QLocale::system().language() == QLocale(found).language() ? QLocale::system() : QLocale(found));
    qCInfo(lcApp) << "words in" << found;
    return found;
}

QString Translations::pseudo(QStringView text)
{
    QString out = QStringLiteral("[");
    qsizetype shown = 0; // what the reader sees of it: not its placeholders, tags or entities
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A placeholder, a tag or an entity is copied whole: it must still work.
        qsizetype end = i;
        if (c == QLatin1Char('%')) {
            end = i + 1;
            if (end < text.size() && text.at(end) == QLatin1Char('L'))
                ++end;
            if (end < text.size() && text.at(end) == QLatin1Char('n'))
                ++end;
            else
                while (end < text.size() && text.at(end).isDigit())
                    ++end;
            if (end == i + 1)
                end = i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('&')) {
            const QChar close = c == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char(';');
            const qsizetype at = text.indexOf(close, i);
            if (at > i && (c == QLatin1Char('<') || text.mid(i, at - i).indexOf(QLatin1Char(' ')) < 0))
                end = at + 1;
        }
        if (end > i) {
            out += text.mid(i, end - i);
            i = end - 1;
            continue;
        }
        ++shown;
        out += accented(c);
    }
    const qsizetype padding = std::max<qsizetype>(2, (shown * 2 + 4) / 5);
    return out + QLatin1Char(' ') + QString(padding, QLatin1Char('~')) + QLatin1Char(']');
}

bool Translations::holdsPseudo(QStringView text)
{
    return text.contains(u"~]");
}

} // namespace orvelle
