// Reads a translation catalogue (.ts) and either writes its pseudo-language twin or checks it.
//   catalogue-tool pseudo IN.ts OUT.ts   every message translated into the pseudo language
//   catalogue-tool check IN.ts           fails on a message left untranslated, or translated with
//                                        other placeholders than its source has
#include "platform/Translations.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using orvelle::Translations;

namespace {

struct Message
{
    QString source;
    QString comment;
    bool numerus = false;
    QStringList translations;
    bool unfinished = false;
};

struct Context
{
    QString name;
    QList<Message> messages;
};

struct Catalogue
{
    QString language;
    QList<Context> contexts;
};

std::optional<Catalogue> read(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    Catalogue catalogue;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement()) {
            // Qt's reader reports the end of a file past its root as premature: stop at the root's end.
            if (xml.isEndElement() && xml.name() == u"TS")
                break;
            continue;
        }
        if (xml.name() == u"TS") {
            catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (xml.name() == u"context") {
            catalogue.contexts.append(Context{});
        } else if (xml.name() == u"name" && !catalogue.contexts.isEmpty()) {
            catalogue.contexts.last().name = xml.readElementText();
        } else if (xml.name() == u"message" && !catalogue.contexts.isEmpty()) {
            Message message;
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"comment") {
                    message.comment = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QStringView type = attributes.value(QLatin1String("type"));
                    message.unfinished = type == u"unfinished";
                    if (type == u"obsolete" || type == u"vanished") {
                        xml.skipCurrentElement();
                        message.source.clear();
                        continue;
                    }
                    if (message.numerus) {
                        while (xml.readNextStartElement())
                            message.translations << xml.readElementText();
                    } else {
                        message.translations << xml.readElementText();
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (!message.source.isNull())
                catalogue.contexts.last().messages.append(message);
        }
    }
    if (xml.hasError()) {
        error = xml.errorString();
        return std::nullopt;
    }
    return catalogue;
}

bool writePseudo(const Catalogue& catalogue, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    // English's plural rule: one form for one, another for the rest.
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("en"));
    for (const Context& context : catalogue.contexts) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), context.name);
        for (const Message& message : context.messages) {
            xml.writeStartElement(QStringLiteral("message"));
            if (message.numerus)
                xml.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
            xml.writeTextElement(QStringLiteral("source"), message.source);
            if (!message.comment.isEmpty())
                xml.writeTextElement(QStringLiteral("comment"), message.comment);
            xml.writeStartElement(QStringLiteral("translation"));
            // A format for QLocale (its letters are fields, not words) stays as it is.
            if (message.comment == QLatin1String("date format")) {
                xml.writeCharacters(message.source);
            } else if (message.numerus) {
                xml.writeTextElement(QStringLiteral("numerusform"), Translations::pseudo(message.source));
                xml.writeTextElement(QStringLiteral("numerusform"), Translations::pseudo(message.source));
            } else {
                xml.writeCharacters(Translations::pseudo(message.source));
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return file.flush();
}

// The placeholders of a text, as a sorted list: a translation may reorder them, not lose or add one.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?(\\d+|n)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    found.sort();
    found.removeDuplicates();
    return found;
}

int check(const Catalogue& catalogue, QTextStream& err)
{
    int faults = 0;
    for (const Context& context : catalogue.contexts) {
        for (const Message& message : context.messages) {
            const QString where = context.name + QStringLiteral(": \u201c") + message.source + QStringLiteral("\u201d");
            const bool empty = message.translations.isEmpty() || std::any_of(message.translations.begin(), message.translations.end(),
                                                                             [](const QString& t) { return t.isEmpty(); });
            if (message.unfinished || empty) {
                err << "not translated: " << where << '\n';
                ++faults;
                continue;
            }
            for (const QString& translation : message.translations) {
                // A plural form may leave the count out ("eine Lektion" for one).
                QStringList wanted = placeholders(message.source);
                QStringList got = placeholders(translation);
                if (message.numerus) {
                    wanted.removeAll(QStringLiteral("n"));
                    got.removeAll(QStringLiteral("n"));
                }
                if (wanted != got) {
                    err << "placeholders differ: " << where << " \u2192 \u201c" << translation << "\u201d\n";
                    ++faults;
                }
            }
        }
    }
    return faults;
}

} // namespace

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (args.size() < 2 || (args[0] == QLatin1String("pseudo") && args.size() != 3) ||
        (args[0] == QLatin1String("check") && args.size() != 2)) {
        err << "usage: catalogue-tool pseudo IN.ts OUT.ts | check IN.ts\n";
        return 2;
    }
    QString error;
    const std::optional<Catalogue> catalogue = read(args[1], error);
    if (!catalogue) {
        err << args[1] << ": " << error << '\n';
        return 1;
    }
    if (args[0] == QLatin1String("pseudo"))
        return writePseudo(*catalogue, args[2]) ? 0 : 1;
    if (args[0] == QLatin1String("check")) {
        const int faults = check(*catalogue, err);
        if (faults > 0)
            err << args[1] << ": " << faults << " message(s) to mend\n";
        return faults > 0 ? 1 : 0;
    }
    err << "unknown mode " << args[0] << '\n';
    return 2;
}
