#include "platform/linux/LibavVideoProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QTransform>

#include <cmath>
#include <memory>

namespace vanto {

namespace {

struct InputCloser {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct ReaderFreer {
    void operator()(AVIOContext* reader) const {
        av_freep(&reader->buffer);
        avio_context_free(&reader);
    }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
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
    std::unique_ptr<SwsContext, ScalerFreer> scaler(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                       AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) return {};
    QImage picture(frame.width, frame.height, QImage::Format_RGB888);
    if (picture.isNull()) return {};
    std::uint8_t* planes[1] = {picture.bits()};
    const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);

    if (sampleAspect.num > 0 && sampleAspect.den > 0 && sampleAspect.num != sampleAspect.den) {
        const int width = static_cast<int>(std::lround(frame.width * av_q2d(sampleAspect)));
        picture = picture.scaled(std::max(width, 1), frame.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (const std::uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double rotation = -av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
        if (std::isfinite(rotation) && std::lround(rotation) % 360 != 0)
            picture = picture.transformed(QTransform().rotate(rotation));
    }
    return picture;
}

QImage firstFrame(AVFormatContext& input, int streamIndex, const AVCodec& decoder) {
    AVStream& stream = *input.streams[streamIndex];
    std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(&decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0) return {};
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), &decoder, nullptr) < 0) return {};
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) return {};
    const AVRational sampleAspect = av_guess_sample_aspect_ratio(&input, &stream, nullptr);

    for (int read = 0; read < LibavVideoProbe::packetLimit; ++read) {
        const bool atEnd = av_read_frame(&input, packet.get()) < 0;
        if (!atEnd && packet->stream_index != streamIndex) {
            av_packet_unref(packet.get());
            continue;
        }
        // At the end, an empty packet drains the frames the decoder still holds.
        avcodec_send_packet(codec.get(), atEnd ? nullptr : packet.get());
        av_packet_unref(packet.get());
        if (avcodec_receive_frame(codec.get(), frame.get()) == 0) return pictureOf(*frame, stream, sampleAspect);
        if (atEnd) break;
    }
    return {};
}

// libav reads the file through the device it was opened as, never by its name.
int readPacket(void* opaque, std::uint8_t* buffer, int size) {
    const qint64 read = static_cast<QIODevice*>(opaque)->read(reinterpret_cast<char*>(buffer), size);
    if (read < 0) return AVERROR(EIO);
    return read == 0 ? AVERROR_EOF : static_cast<int>(read);
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<QIODevice*>(opaque);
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

LibavVideoProbe::LibavVideoProbe() {
    av_log_set_level(AV_LOG_QUIET);
}

VideoProbe::Description LibavVideoProbe::describe(QIODevice& file) {
    Description description;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(readerBufferSize));
    if (!buffer) return description;
    std::unique_ptr<AVIOContext, ReaderFreer> reader(
        avio_alloc_context(buffer, readerBufferSize, 0, &file, readPacket, nullptr, seekTo));
    if (!reader) {
        av_free(buffer);
        return description;
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened) return description;
    opened->pb = reader.get();
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure the context is freed and set to null; the reader is still ours.
    if (avformat_open_input(&opened, nullptr, nullptr, nullptr) < 0) return description;
    // Declared after the reader, so that the input is closed before the reader goes.
    std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return description;
    const AVCodec* decoder = nullptr;
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (streamIndex < 0 || !decoder) return description;
    description.durationSeconds = durationOf(*input, input->streams[streamIndex]);
    description.firstFrame = firstFrame(*input, streamIndex, *decoder);
    return description;
}

}  // namespace vanto
