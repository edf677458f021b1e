// Arbitrary request heads against the lesson server's request handling (no sockets involved).
#include "media/LessonServer.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

using namespace orvelle;

namespace {

struct Fixture
{
    LessonServer server;
    QString path;
    Fixture()
    {
        path = QDir::tempPath() + QStringLiteral("/orvelle-fuzz-lesson.ts");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(5000, 'x'));
        file.close();
        (void)server.url(path, 30);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    const QByteArray head(reinterpret_cast<const char*>(data), qsizetype(size));
    const LessonServer::Response response = fixture.server.respond(head);
    // Whatever is asked, a body never runs past the file, and a length is never negative.
    if (response.length < 0 || (!response.file.isEmpty() && response.fileStart + response.length > 5000))
        std::abort();
    // Requests addressed to the real lesson, with whatever follows.
    const QByteArray prefixed = "GET /" + fixture.server.secret().toUtf8() + "/lesson/" + LessonServer::token(fixture.path).toUtf8() +
                                "/segment.ts HTTP/1.1\r\nRange: " + head;
    const LessonServer::Response ranged = fixture.server.respond(prefixed);
    if (ranged.length < 0 || (!ranged.file.isEmpty() && ranged.fileStart + ranged.length > 5000))
        std::abort();
    return 0;
}
