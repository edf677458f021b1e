#include "WidgetManifest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvelle {

WidgetManifest WidgetManifest::read(const QString& folder)
{
    WidgetManifest m;
    const QDir dir(folder);
    // By suffix, not a name filter: a filter compiles a regular expression, whose engine the card
    // host would load for this alone.
    QStringList libraries = dir.entryList(QDir::Files);
    libraries.removeIf([](const QString& name) { return !name.endsWith(QLatin1String(".so")); });
    QFile file(dir.filePath(QStringLiteral("manifest.json")));
    if (libraries.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m.problem = QCoreApplication::translate("orvelle::WidgetManifest", "no widget plug-in in %1").arg(folder);
        return m;
    }
    m.present = true;
    m.plugin = dir.filePath(libraries.first());
    const QJsonObject o = QJsonDocument::fromJson(file.read(1 << 20)).object();
    if (o.value(QLatin1String("identifier")).isString())
        m.identifier = o.value(QLatin1String("identifier")).toString();
    if (o.value(QLatin1String("version")).isString())
        m.version = o.value(QLatin1String("version")).toString();
    const QJsonObject files = o.value(QLatin1String("files")).toObject();
    if (!m.identifier || !m.version || files.isEmpty()) {
        m.problem = QCoreApplication::translate("orvelle::WidgetManifest", "the manifest is incomplete");
        return m;
    }
    // Every file of the folder is listed and matches: a changed, added or missing file fails it.
    const QStringList onDisk = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : onDisk) {
        if (name != QLatin1String("manifest.json") && !files.contains(name)) {
            m.problem = QCoreApplication::translate("orvelle::WidgetManifest", "%1 is not in the manifest").arg(name);
            return m;
        }
    }
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile listed(dir.filePath(it.key()));
        QCryptographicHash sha(QCryptographicHash::Sha256);
        if (it.key().contains(QLatin1Char('/')) || !listed.open(QIODevice::ReadOnly) || !sha.addData(&listed) ||
            QString::fromLatin1(sha.result().toHex()) != it.value().toString().toLower()) {
            m.problem = QCoreApplication::translate("orvelle::WidgetManifest", "%1 does not match the manifest").arg(it.key());
            return m;
        }
    }
    m.valid = true;
    return m;
}

QString WidgetManifest::defaultFolder()
{
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../" ORVELLE_INSTALL_LIBDIR) +
                              QStringLiteral("/orvelle-local/plugins/OrvelleLocalWidget");
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return QStringLiteral(ORVELLE_WIDGET_BUILD_DIR);
}

} // namespace orvelle
