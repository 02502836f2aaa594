/*
 * Turns an open QIODevice into a duration and a first picture. The describe call wraps the device
 * in a libav reader whose callbacks are readPacket and seekTo, opens the container on it, picks a
 * video stream and hands that to durationOf and firstFrame, which passes the decoded frame to
 * pictureOf. Calls into libav go through the one function table that libav() returns, so describe
 * checks it for null before anything else. The libav objects are held by unique_ptr with the
 * deleters below, and their order of declaration decides the order of release.
 */
#include "platform/linux/LibavVideoProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "core/support/Log.h"
#include "platform/linux/SharedLibrary.h"

#include <QTransform>

#include <cmath>
#include <memory>

namespace vanto {

namespace {

// The functions used here, from the libraries of the major versions these headers belong to.
struct Libav {
    // Taking each type from the header's own declaration makes a changed signature a compile error
    // at the call instead of a bad call at run time. The leading :: is needed because the member
    // has the same name as the function.
    decltype(&::avformat_alloc_context) avformat_alloc_context;
    decltype(&::avformat_open_input) avformat_open_input;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info;
    decltype(&::avformat_close_input) avformat_close_input;
    decltype(&::avio_alloc_context) avio_alloc_context;
    decltype(&::avio_context_free) avio_context_free;
    decltype(&::av_find_best_stream) av_find_best_stream;
    decltype(&::av_read_frame) av_read_frame;
    decltype(&::av_guess_sample_aspect_ratio) av_guess_sample_aspect_ratio;
    decltype(&::av_stream_get_side_data) av_stream_get_side_data;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_send_packet) avcodec_send_packet;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_unref) av_packet_unref;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_malloc) av_malloc;
    decltype(&::av_free) av_free;
    decltype(&::av_freep) av_freep;
    decltype(&::av_frame_alloc) av_frame_alloc;
    decltype(&::av_frame_free) av_frame_free;
    decltype(&::av_display_rotation_get) av_display_rotation_get;
    decltype(&::av_log_set_level) av_log_set_level;
    decltype(&::sws_getContext) sws_getContext;
    decltype(&::sws_scale) sws_scale;
    decltype(&::sws_freeContext) sws_freeContext;
};

// Loaded on the first description (most starts never need one), once; null when a library or function is missing.
const Libav* libav() {
    // A local static is initialised once even when threads race here. A failure is kept too: null
    // is returned from then on without a new attempt or a second log line.
    static const Libav* const loaded = []() -> const Libav* {
        static SharedLibrary format("libavformat", LIBAVFORMAT_VERSION_MAJOR);
        static SharedLibrary codec("libavcodec", LIBAVCODEC_VERSION_MAJOR);
        static SharedLibrary util("libavutil", LIBAVUTIL_VERSION_MAJOR);
        static SharedLibrary scale("libswscale", LIBSWSCALE_VERSION_MAJOR);
        static Libav av{};
// One name gives both the member and the symbol string, so a pointer cannot end up under another
// function's name.
#define VANTO_RESOLVE(library, function) library.resolve(av.function, #function)
        VANTO_RESOLVE(format, avformat_alloc_context);
        VANTO_RESOLVE(format, avformat_open_input);
        VANTO_RESOLVE(format, avformat_find_stream_info);
        VANTO_RESOLVE(format, avformat_close_input);
        VANTO_RESOLVE(format, avio_alloc_context);
        VANTO_RESOLVE(format, avio_context_free);
        VANTO_RESOLVE(format, av_find_best_stream);
        VANTO_RESOLVE(format, av_read_frame);
        VANTO_RESOLVE(format, av_guess_sample_aspect_ratio);
        VANTO_RESOLVE(format, av_stream_get_side_data);
        VANTO_RESOLVE(codec, avcodec_alloc_context3);
        VANTO_RESOLVE(codec, avcodec_parameters_to_context);
        VANTO_RESOLVE(codec, avcodec_open2);
        VANTO_RESOLVE(codec, avcodec_send_packet);
        VANTO_RESOLVE(codec, avcodec_receive_frame);
        VANTO_RESOLVE(codec, avcodec_free_context);
        VANTO_RESOLVE(codec, av_packet_alloc);
        VANTO_RESOLVE(codec, av_packet_unref);
        VANTO_RESOLVE(codec, av_packet_free);
        VANTO_RESOLVE(util, av_malloc);
        VANTO_RESOLVE(util, av_free);
        VANTO_RESOLVE(util, av_freep);
        VANTO_RESOLVE(util, av_frame_alloc);
        VANTO_RESOLVE(util, av_frame_free);
        VANTO_RESOLVE(util, av_display_rotation_get);
        VANTO_RESOLVE(util, av_log_set_level);
        VANTO_RESOLVE(scale, sws_getContext);
        VANTO_RESOLVE(scale, sws_scale);
        VANTO_RESOLVE(scale, sws_freeContext);
#undef VANTO_RESOLVE
        // Checked after the resolves, so that a missing function counts as well as a missing
        // library. The first unusable library in this order is the one logged.
        for (const SharedLibrary* library : {&format, &codec, &util, &scale}) {
            if (library->isUsable()) continue;
            Log::error(Log::Category::app) << "Video lengths and first frames are off: " << library->problem();
            return nullptr;
        }
        // libav's own logging would write to the application's output.
        av.av_log_set_level(AV_LOG_QUIET);
        return &av;
    }();
    return loaded;
}

// The deleters call libav() without a null check: the objects they free were made through the
// table, so it exists. Several libav free functions take the address of the pointer to clear it;
// here that clears just the parameter, which is a copy.
struct InputCloser {
    void operator()(AVFormatContext* input) const { libav()->avformat_close_input(&input); }
};
struct ReaderFreer {
    void operator()(AVIOContext* reader) const {
        // avio_context_free leaves the buffer alone, so it goes first. It is taken from the reader
        // because libav may have replaced the buffer that describe allocated.
        libav()->av_freep(&reader->buffer);
        libav()->avio_context_free(&reader);
    }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { libav()->avcodec_free_context(&codec); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { libav()->av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { libav()->av_frame_free(&frame); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { libav()->sws_freeContext(scaler); }
};

std::optional<double> durationOf(const AVFormatContext& input, const AVStream* stream) {
    double seconds = NAN;
    if (input.duration != AV_NOPTS_VALUE) {
        seconds = static_cast<double>(input.duration) / AV_TIME_BASE;
    } else if (stream && stream->duration != AV_NOPTS_VALUE) {
        seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    return std::isfinite(seconds) && seconds >= 0 ? std::optional(seconds) : std::nullopt;
}

// The frame as an upright RGB picture with square pixels.
QImage pictureOf(const AVFrame& frame, const AVStream& stream, AVRational sampleAspect) {
    // Source and target sizes are equal, so this converts just the pixel format. The scaler is
    // null for a format or size that swscale does not accept.
    std::unique_ptr<SwsContext, ScalerFreer> scaler(
        libav()->sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                frame.height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) return {};
    QImage picture(frame.width, frame.height, QImage::Format_RGB888);
    if (picture.isNull()) return {};
    std::uint8_t* planes[1] = {picture.bits()};
    // QImage pads its rows to 4 bytes, so the stride can exceed three bytes a pixel: a width of 2
    // needs 6 bytes and takes 8. Passing width * 3 would skew such pictures.
    const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
    libav()->sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);

    // An unknown aspect has a zero numerator and leaves the picture as it is. Otherwise the width
    // alone changes: 720 x 576 with an aspect of 16:15 becomes 768 x 576. This comes before the
    // rotation because the aspect belongs to the stored frame, whose width may end up as the
    // height.
    if (sampleAspect.num > 0 && sampleAspect.den > 0 && sampleAspect.num != sampleAspect.den) {
        const int width = static_cast<int>(std::lround(frame.width * av_q2d(sampleAspect)));
        picture = picture.scaled(std::max(width, 1), frame.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (const std::uint8_t* matrix = libav()->av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        // libav gives the angle counterclockwise and QTransform turns clockwise on a picture whose
        // y axis points down, hence the minus: -90 becomes a clockwise quarter turn. A matrix that
        // cannot be inverted gives NaN, which is skipped like a full or zero turn.
        const double rotation = -libav()->av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
        if (std::isfinite(rotation) && std::lround(rotation) % 360 != 0)
            picture = picture.transformed(QTransform().rotate(rotation));
    }
    return picture;
}

// Decodes until the stream yields one frame; a null image means that none came or that the decoder
// could not be set up.
QImage firstFrame(AVFormatContext& input, int streamIndex, const AVCodec& decoder) {
    AVStream& stream = *input.streams[streamIndex];
    std::unique_ptr<AVCodecContext, CodecFreer> codec(libav()->avcodec_alloc_context3(&decoder));
    if (!codec || libav()->avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0) return {};
    // Must be set before the codec is opened. Decoding frames on several threads holds back
    // output, so more packets would be needed before the first frame.
    codec->thread_count = 1;
    if (libav()->avcodec_open2(codec.get(), &decoder, nullptr) < 0) return {};
    std::unique_ptr<AVPacket, PacketFreer> packet(libav()->av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(libav()->av_frame_alloc());
    if (!packet || !frame) return {};
    const AVRational sampleAspect = libav()->av_guess_sample_aspect_ratio(&input, &stream, nullptr);

    // The limit counts packets of all streams, so audio read on the way to the video uses it up
    // too.
    for (int read = 0; read < LibavVideoProbe::packetLimit; ++read) {
        // A read error is treated like the end of the file: the decoder is drained once and the
        // search stops.
        const bool atEnd = libav()->av_read_frame(&input, packet.get()) < 0;
        if (!atEnd && packet->stream_index != streamIndex) {
            libav()->av_packet_unref(packet.get());
            continue;
        }
        // At the end, an empty packet drains the frames the decoder still holds.
        libav()->avcodec_send_packet(codec.get(), atEnd ? nullptr : packet.get());
        // The decoder keeps its own reference, so ours is dropped before the packet is reused.
        // After a failed read the packet is blank and this does nothing.
        libav()->av_packet_unref(packet.get());
        // Any other result, such as the decoder wanting more input, leads to the next packet.
        if (libav()->avcodec_receive_frame(codec.get(), frame.get()) == 0)
            return pictureOf(*frame, stream, sampleAspect);
        if (atEnd) break;
    }
    return {};
}

// libav reads the file through the device it was opened as, never by its name.
int readPacket(void* opaque, std::uint8_t* buffer, int size) {
    const qint64 read = static_cast<QIODevice*>(opaque)->read(reinterpret_cast<char*>(buffer), size);
    if (read < 0) return AVERROR(EIO);
    // libav expects an explicit end marker instead of a count of 0. The cast fits because a read
    // returns at most size bytes, itself an int.
    return read == 0 ? AVERROR_EOF : static_cast<int>(read);
}

// Returns the new absolute position or a negative error. In a file of 1000 bytes, an offset of
// -128 from the end becomes 872; a target before the start is refused.
std::int64_t seekTo(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<QIODevice*>(opaque);
    // A question about the length, not a move: the position stays where it is.
    if (whence & AVSEEK_SIZE) return file->size();
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_CUR:
            offset += file->pos();
            break;
        case SEEK_END:
            offset += file->size();
            break;
        case SEEK_SET:
            break;
        default:
            return AVERROR(EINVAL);
    }
    return offset >= 0 && file->seek(offset) ? offset : AVERROR(EIO);
}

constexpr int readerBufferSize = 64 * 1024;

}  // namespace

VideoProbe::Description LibavVideoProbe::describe(QIODevice& file) {
    Description description;
    if (!libav()) return description;
    // Must come from libav's allocator, since libav may free or replace it later.
    auto* buffer = static_cast<std::uint8_t*>(libav()->av_malloc(readerBufferSize));
    if (!buffer) return description;
    // The 0 opens the reader for reading, so there is no write callback. It borrows the device,
    // which has to stay open until this call returns.
    std::unique_ptr<AVIOContext, ReaderFreer> reader(
        libav()->avio_alloc_context(buffer, readerBufferSize, 0, &file, readPacket, nullptr, seekTo));
    if (!reader) {
        // Without a reader nobody else owns the buffer yet.
        libav()->av_free(buffer);
        return description;
    }
    AVFormatContext* opened = libav()->avformat_alloc_context();
    if (!opened) return description;
    opened->pb = reader.get();
    // Marks the reader as ours, so that closing the input does not close it too.
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the context is freed and set to null; the reader is still ours.
    if (libav()->avformat_open_input(&opened, nullptr, nullptr, nullptr) < 0) return description;
    // Declared after the reader, so that the input is closed before the reader goes.
    std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    // Some containers do not describe their streams in a header, so libav reads ahead here. The
    // packets it reads are kept and come back from av_read_frame, so the first frame is not lost.
    if (libav()->avformat_find_stream_info(input.get(), nullptr) < 0) return description;
    const AVCodec* decoder = nullptr;
    const int streamIndex = libav()->av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (streamIndex < 0 || !decoder) return description;
    // Set before the decoding, so a file whose pictures cannot be decoded still reports its
    // length.
    description.durationSeconds = durationOf(*input, input->streams[streamIndex]);
    description.firstFrame = firstFrame(*input, streamIndex, *decoder);
    return description;
}

}  // namespace vanto
