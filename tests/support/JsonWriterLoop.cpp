// Helper for the atomic-write test: rewrites one JSON file as fast as it can until killed.
#include "platform/JSONFile.h"

#include <QByteArray>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = QCoreApplication::arguments().value(1);
    const QByteArray padding(256 * 1024, 'x');
    for (qint64 i = 0;; ++i) {
        // Sizes vary so a torn file could not pass for a whole one.
        const QByteArray body = "{\"i\":" + QByteArray::number(i) + ",\"pad\":\"" + padding.left(1024 * (1 + i % 200)) + "\"}";
        orvelle::JSONFile::save(body, path);
    }
}
