// Arbitrary bytes on the card host's socket: frames are taken off the stream until it ends or a
// frame is refused; every request the decoder accepts encodes back to itself.
#include "platform/CardFrame.h"

#include <cstdint>
#include <cstdlib>

using namespace orvelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray buffer(reinterpret_cast<const char*>(data), qsizetype(size));
    for (;;) {
        const qsizetype before = buffer.size();
        QJsonObject message;
        const CardFrame::Status status = CardFrame::take(buffer, message);
        if (status != CardFrame::Status::Message)
            break;
        if (buffer.size() >= before) // every frame taken shortens the stream
            std::abort();
        if (const auto request = CardRequest::decode(message)) {
            const auto again = CardRequest::decode(request->encoded());
            if (!again || again->op != request->op || again->id != request->id || again->attributes != request->attributes ||
                again->content != request->content || again->dismissal.after != request->dismissal.after)
                std::abort();
        }
    }
    return 0;
}
