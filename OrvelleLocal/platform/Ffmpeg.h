/*
 * Declares a table of FFmpeg function pointers, generated from a single list of names. The list is
 * expanded here into the fields and in Ffmpeg.cpp into the symbols to look up, so a new function
 * needs just one new X line, plus an include if the headers above don't declare it. Callers first
 * get the table from load(), which may refuse, and can then reach it through api(). Calls must go
 * through the table: naming the global function directly would make the program need the library
 * at link time again.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include <QString>

namespace orvelle {

// The FFmpeg functions this program calls, from the libraries loaded when they are first needed:
// linked in, they and the hundred-odd libraries they bring would be loaded at every start of the
// command line, which mostly never writes an MP4 or decodes a frame. Types come from the headers
// the build found; the libraries loaded are those headers' major versions.
#define ORVELLE_FFMPEG_FUNCTIONS(X)                                                                                                        \
    X(av_channel_layout_default)                                                                                                           \
    X(av_dict_free)                                                                                                                        \
    X(av_dict_set)                                                                                                                         \
    X(av_find_best_stream)                                                                                                                 \
    X(av_frame_alloc)                                                                                                                      \
    X(av_frame_free)                                                                                                                       \
    X(av_frame_unref)                                                                                                                      \
    X(av_interleaved_write_frame)                                                                                                          \
    X(av_log_set_level)                                                                                                                    \
    X(av_mallocz)                                                                                                                          \
    X(av_new_packet)                                                                                                                       \
    X(av_packet_alloc)                                                                                                                     \
    X(av_packet_free)                                                                                                                      \
    X(av_packet_unref)                                                                                                                     \
    X(av_read_frame)                                                                                                                       \
    X(av_rescale_q)                                                                                                                        \
    X(av_seek_frame)                                                                                                                       \
    X(av_strerror)                                                                                                                         \
    X(av_write_trailer)                                                                                                                    \
    X(avcodec_alloc_context3)                                                                                                              \
    X(avcodec_flush_buffers)                                                                                                               \
    X(avcodec_free_context)                                                                                                                \
    X(avcodec_open2)                                                                                                                       \
    X(avcodec_parameters_to_context)                                                                                                       \
    X(avcodec_receive_frame)                                                                                                               \
    X(avcodec_send_packet)                                                                                                                 \
    X(avformat_alloc_context)                                                                                                              \
    X(avformat_alloc_output_context2)                                                                                                      \
    X(avformat_close_input)                                                                                                                \
    X(avformat_find_stream_info)                                                                                                           \
    X(avformat_free_context)                                                                                                               \
    X(avformat_new_stream)                                                                                                                 \
    X(avformat_open_input)                                                                                                                 \
    X(avformat_write_header)                                                                                                               \
    X(avio_closep)                                                                                                                         \
    X(avio_open)                                                                                                                           \
    X(sws_freeContext)                                                                                                                     \
    X(sws_getContext)                                                                                                                      \
    X(sws_scale)

// A plain set of pointers with no ownership of its own: copying it copies addresses, and a
// default-constructed one holds nothing but null. Use the instance that load() or api() returns.
// FFmpeg's own rules still apply to what the functions return: a frame from av_frame_alloc, for
// instance, must go back through av_frame_free, and a context from avcodec_alloc_context3 through
// avcodec_free_context, both called from this table. Inline helpers in the FFmpeg headers don't
// know the table; av_make_error_string, for example, calls the global av_strerror, so use the
// pointer here.
struct Ffmpeg
{
// Each field takes its type from the header's declaration, so calls are checked against the real
// signature and a name the headers lack fails to compile. The leading `::` picks the global C
// function, not the field of the same name being declared. For av_frame_alloc the line becomes
// `AVFrame* (*av_frame_alloc)() = nullptr;`, and a call reads like the ordinary one with the table
// in front.
#define ORVELLE_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    // The helper macro is defined just for this expansion and removed after it. Field order
    // follows the list, but nothing depends on it: the loader pairs each name with its field's
    // address, so entries can be reordered freely. Every line of the list except the last must end
    // in a backslash, or the names after it fall out of the macro.
    ORVELLE_FFMPEG_FUNCTIONS(ORVELLE_FFMPEG_POINTER)
#undef ORVELLE_FFMPEG_POINTER

    // Loads the libraries once; nullptr when one of them or one of the functions is missing,
    // with why in `error`.
    static const Ffmpeg* load(QString* error = nullptr);
    // The loaded functions; only after load() succeeded.
    static const Ffmpeg& api();
};

} // namespace orvelle
